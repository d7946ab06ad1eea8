#include "UntrustedXml.h"

#include "XmlNestingDepth.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

// What JUCE 7.0.5's XML code does with text it was never meant to see, and an input for each:
// - XmlDocument loops without end on a processing instruction before text inside an element:
//   <a><?x?>b</a>
// - it reads past the end of the text on a character reference cut off there: <a b="&#x
// - it expands the entities a document type declares, recursively and without limit, and may
//   read a file the declaration names: <!DOCTYPE a [<!ENTITY e "&e;">]><a b="&e;"/>
// - it recurses once per nested element, as do ValueTree::fromXml and every tree walk: a few
//   hundred thousand nested tags overflow the stack (XmlNestingDepth)
// - XmlElement asserts on element and attribute names it reads but does not accept: <.a/>,
//   <a 0="1"/>
// - ValueTree::fromXml decodes a "base64:" attribute trusting the size before the dot:
//   <a base64:b="1500000000."/> allocates 1.5 GB, <a base64:b="-1."/> asks for SIZE_MAX and
//   throws std::bad_alloc; <a base64:="0."/> names an empty property, on which it asserts
// - ValueTree::fromXml asserts on text beside child elements: <a>text<b/></a> (toTree)
// - it takes what is not well-formed as something else: <a b=1/> ends the element at the
//   value, <a><b></a></b> closes b with a's end tag
// - invalid UTF-8 in a string reaches it from the clipboard: <a b="\xff"/>
namespace
{
    bool isStrictUtf8 (const unsigned char* p, const unsigned char* end)
    {
        while (p < end)
        {
            const unsigned lead = *p++;
            if (lead < 0x80)
                continue;

            int extra;
            juce::uint32 code;
            if (lead >= 0xc2 && lead <= 0xdf)      { extra = 1; code = lead & 0x1f; }
            else if (lead >= 0xe0 && lead <= 0xef) { extra = 2; code = lead & 0x0f; }
            else if (lead >= 0xf0 && lead <= 0xf4) { extra = 3; code = lead & 0x07; }
            else return false;

            if (end - p < extra)
                return false;
            for (int i = 0; i < extra; ++i, ++p)
            {
                if ((*p & 0xc0) != 0x80)
                    return false;
                code = (code << 6) | (*p & 0x3f);
            }

            const juce::uint32 smallest[] = { 0, 0x80, 0x800, 0x10000 };
            if (code < smallest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;
        }
        return true;
    }

    void appendUtf8 (std::string& out, juce::juce_wchar c)
    {
        char bytes[4];
        const auto length = juce::CharPointer_UTF8 (bytes).getBytesRequiredFor (c);
        juce::CharPointer_UTF8 (bytes).write (c);
        out.append (bytes, length);
    }

    bool isNameStart (char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
    bool isNameBody (char c) { return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
    bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    bool isXmlName (const std::string& name)
    {
        if (name.empty() || ! isNameStart (name[0]))
            return false;
        for (const char c : name)
            if (! isNameBody (c))
                return false;
        return true;
    }

    bool isValidCharacter (juce::int64 code)
    {
        return code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    }

    /** JUCE decodes "base64:<name>" as <size>.<data>: each character from '+' to 'z' in the
        data gives six bits, and it allocates the size it reads before looking at the data. */
    bool isSafeBase64Value (const std::string& value)
    {
        const auto dot = value.find ('.');
        if (dot == 0 || dot == std::string::npos)
            return false;

        constexpr juce::int64 beyondAnyData = (juce::int64) 1 << 40;
        juce::int64 size = 0;
        for (size_t i = 0; i < dot; ++i)
        {
            if (value[i] < '0' || value[i] > '9')
                return false;
            size = std::min (size * 10 + (value[i] - '0'), beyondAnyData);
        }

        juce::int64 dataCharacters = 0;
        for (size_t i = dot + 1; i < value.size(); ++i)
            if (value[i] >= '+' && value[i] <= 'z')
                ++dataCharacters;

        return size <= dataCharacters * 6 / 8;
    }

    /** Walks the text by the grammar passesScreen documents. Every position is a byte of
        valid UTF-8; everything the grammar looks at is ASCII. */
    class Screen
    {
    public:
        Screen (const char* start, const char* endToUse) : p (start), end (endToUse) {}

        bool document()
        {
            for (;;)
            {
                skipSpace();
                if (startsWith ("<!--"))
                {
                    if (! skipPast (4, "-->"))
                        return false;
                }
                else if (startsWith ("<?"))
                {
                    if (! skipPast (2, "?>"))
                        return false;
                }
                else
                    break;
            }

            if (! element())
                return false;

            for (;;)
            {
                skipSpace();
                if (p == end)
                    return true;
                if (! startsWith ("<!--") || ! skipPast (4, "-->"))
                    return false;
            }
        }

    private:
        bool startsWith (const char* text) const
        {
            const auto length = std::strlen (text);
            return (size_t) (end - p) >= length && std::memcmp (p, text, length) == 0;
        }

        /** As JUCE matches the named entities: ASCII letters in either case. */
        bool startsWithIgnoringCase (const char* text) const
        {
            const auto length = std::strlen (text);
            if ((size_t) (end - p) < length)
                return false;
            for (size_t i = 0; i < length; ++i)
                if ((p[i] >= 'A' && p[i] <= 'Z' ? (char) (p[i] - 'A' + 'a') : p[i]) != text[i])
                    return false;
            return true;
        }

        /** Skips the opening of the given length, then everything up to and including the
            terminator: the same terminator JUCE's parser looks for. */
        bool skipPast (size_t opening, const char* terminator)
        {
            p += opening;
            const auto length = std::strlen (terminator);
            for (; (size_t) (end - p) >= length; ++p)
            {
                if (std::memcmp (p, terminator, length) == 0)
                {
                    p += length;
                    return true;
                }
            }
            return false;
        }

        bool skipSpace()
        {
            const auto start = p;
            while (p < end && isSpace (*p))
                ++p;
            return p != start;
        }

        /** A name that JUCE's parser reads as one token and accepts: nothing that JUCE would
            read as part of the name may follow it. */
        bool readName (std::string& name)
        {
            const auto start = p;
            if (p == end || ! isNameStart (*p))
                return false;
            while (p < end && isNameBody (*p))
                ++p;
            name.assign (start, p);
            return p == end || static_cast<unsigned char> (*p) < 0x80;
        }

        /** A reference at '&', appended to value when it is one of the five named entities or
            a character of at most as many digits as JUCE's parser reads. */
        bool readReference (std::string& value)
        {
            ++p;
            for (const auto& [name, character] : { std::pair<const char*, char> { "amp;", '&' }, { "quot;", '"' },
                                                    { "apos;", '\'' }, { "lt;", '<' }, { "gt;", '>' } })
            {
                if (startsWithIgnoringCase (name))
                {
                    p += std::strlen (name);
                    value += character;
                    return true;
                }
            }

            if (p == end || *p != '#')
                return false;
            ++p;
            const bool hex = p < end && (*p == 'x' || *p == 'X');
            if (hex)
                ++p;

            const auto digitsStart = p;
            juce::int64 code = 0;
            while (p < end && *p != ';')
            {
                const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) *p)
                                      : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
                if (digit < 0 || p - digitsStart >= (hex ? 8 : 12))
                    return false;
                code = code * (hex ? 16 : 10) + digit;
                ++p;
            }
            if (p == end || p == digitsStart || ! isValidCharacter (code))
                return false;
            ++p;
            appendUtf8 (value, (juce::juce_wchar) code);
            return true;
        }

        /** A quoted attribute value, with its references decoded into value. */
        bool readValue (std::string& value)
        {
            if (p == end || (*p != '"' && *p != '\''))
                return false;
            const char quote = *p++;
            while (p < end && *p != quote)
            {
                if (*p == '<')
                    return false;
                if (*p == '&')
                {
                    if (! readReference (value))
                        return false;
                }
                else
                    value += *p++;
            }
            if (p == end)
                return false;
            ++p;
            return true;
        }

        bool attribute (std::set<std::string>& names)
        {
            std::string name, value;
            if (! readName (name))
                return false;
            skipSpace();
            if (p == end || *p != '=')
                return false;
            ++p;
            skipSpace();
            if (! readValue (value))
                return false;

            // A "base64:" attribute becomes the property after the prefix.
            static const std::string base64Prefix = "base64:";
            if (name.compare (0, base64Prefix.size(), base64Prefix) == 0)
            {
                name.erase (0, base64Prefix.size());
                if (! isXmlName (name) || ! isSafeBase64Value (value))
                    return false;
            }
            return names.insert (name).second;
        }

        /** An element at its '<', with everything up to its end tag. */
        bool element()
        {
            if (p == end || *p != '<')
                return false;
            ++p;
            std::string name;
            if (! readName (name))
                return false;

            std::set<std::string> attributeNames;
            for (;;)
            {
                const bool spaced = skipSpace();
                if (startsWith ("/>"))
                {
                    p += 2;
                    return true;
                }
                if (startsWith (">"))
                {
                    ++p;
                    if (++depth > XmlNestingDepth::safeLimit) // never reached past XmlNestingDepth's own check
                        return false;
                    const bool closed = content (name);
                    --depth;
                    return closed;
                }
                if (! spaced || ! attribute (attributeNames))
                    return false;
            }
        }

        bool content (const std::string& elementName)
        {
            std::string ignoredText;
            while (p < end)
            {
                if (*p == '&')
                {
                    if (! readReference (ignoredText))
                        return false;
                    ignoredText.clear();
                }
                else if (*p != '<')
                {
                    ++p;
                }
                else if (startsWith ("</"))
                {
                    p += 2;
                    std::string name;
                    if (! readName (name) || name != elementName)
                        return false;
                    skipSpace();
                    if (p == end || *p != '>')
                        return false;
                    ++p;
                    return true;
                }
                else if (startsWith ("<!--"))
                {
                    if (! skipPast (4, "-->"))
                        return false;
                }
                else if (startsWith ("<![CDATA["))
                {
                    if (! skipPast (9, "]]>"))
                        return false;
                }
                else if (! element())
                {
                    return false;
                }
            }
            return false;
        }

        const char* p;
        const char* const end;
        int depth = 0;
    };

    void removeTextElements (juce::XmlElement& element)
    {
        element.deleteAllTextElements();
        for (auto* child : element.getChildIterator())
            removeTextElements (*child);
    }
}

bool UntrustedXml::passesScreen (const juce::String& xmlText)
{
    const char* const text = xmlText.toRawUTF8();
    const auto length = std::strlen (text);
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);

    // The nesting is measured first, without recursion: the screen itself recurses per element.
    return isStrictUtf8 (bytes, bytes + length)
           && XmlNestingDepth::isWithin (xmlText)
           && Screen (text, text + length).document();
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parse (const juce::String& xmlText)
{
    if (! passesScreen (xmlText))
        return nullptr;
    return juce::XmlDocument (xmlText).getDocumentElement();
}

juce::ValueTree UntrustedXml::toTree (juce::XmlElement& element)
{
    removeTextElements (element);
    return juce::ValueTree::fromXml (element);
}

juce::ValueTree UntrustedXml::parseTree (const juce::String& xmlText)
{
    if (auto element = parse (xmlText))
        return toTree (*element);
    return {};
}
