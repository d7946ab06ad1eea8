/*
 * Turns custom-state XML text into a ValueTree only after a hand-written scan accepts it. The scan
 * walks the text once and checks character references, end tags, declarations and start tags,
 * whose names and attributes must read the same way JUCE's parser reads them. Text that passes is
 * then checked for nesting depth and parsed by JUCE. Its text nodes are removed before the
 * conversion.
 */
#include "CustomStateXml.h"

#include "XmlNestingDepth.h"

#include <cstring>

namespace
{
    using Cursor = juce::String::CharPointerType;

    /** The characters JUCE's XML parser takes into one name token. */
    bool isNameTokenCharacter (juce::juce_wchar c)
    {
        // Above ASCII, only letters or digits from code 160 on count, so control characters and
        // Latin-1 punctuation end a name.
        if (c < 128)
            return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
        return c >= 160 && juce::CharacterFunctions::isLetterOrDigit (c);
    }

    void skipWhitespace (Cursor& p)
    {
        while (juce::CharacterFunctions::isWhitespace (*p))
            ++p;
    }

    bool skipPast (Cursor& p, const char* terminator)
    {
        const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));
        if (index < 0)
            return false;
        // Leaves p just past the terminator; when there is none, p does not move.
        p += index + (int) std::strlen (terminator);
        return true;
    }

    /** A name token JUCE's parser would read here, and would accept as a name. */
    bool readName (Cursor& p)
    {
        const auto start = p;
        while (isNameTokenCharacter (*p))
            ++p;
        if (p == start)
            return false;
        const juce::String name (start, p);
        return juce::XmlElement::isValidXmlName (name) && name != "base64:"; // "base64:" would name an empty property
    }

    bool isValidCodePoint (juce::int64 code)
    {
        return code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    }

    /** A character reference at '&': one of the five named ones or a numeric one. */
    bool readReference (Cursor& p)
    {
        ++p;
        const auto semicolon = p.indexOf ((juce::juce_wchar) ';');
        // The name before ';' must be 2 to 9 characters long: "lt" has two, "#x10ffff" has eight.
        if (semicolon < 2 || semicolon > 9)
            return false;
        const juce::String name (p, (size_t) semicolon);
        p += semicolon + 1;

        // The named references match in any case, so "&AMP;" passes too.
        for (const char* named : { "amp", "quot", "apos", "lt", "gt" })
            if (name.equalsIgnoreCase (named))
                return true;

        if (! name.startsWithChar ('#'))
            return false;
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const auto digits = name.substring (hex ? 2 : 1);
        if (digits.isEmpty() || ! digits.containsOnly (hex ? "0123456789abcdefABCDEF" : "0123456789"))
            return false;
        // For example, "&#x41;" gives the digits "41" and code 65, which is accepted. "&#xd800;"
        // is a surrogate and is rejected, and so is "&#0;".
        return isValidCodePoint (hex ? (juce::int64) digits.getHexValue64() : digits.getLargeIntValue());
    }

    bool readQuotedValue (Cursor& p)
    {
        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return false;
        ++p;
        for (;;)
        {
            const auto c = *p;
            // Reaching the end of the text inside a value means the quote never closes, so the
            // value is rejected.
            if (c == 0)
                return false;
            if (c == quote)
            {
                ++p;
                return true;
            }
            // Every '&' inside a value must begin a reference that readReference accepts.
            if (c == '&')
            {
                if (! readReference (p))
                    return false;
                continue;
            }
            ++p;
        }
    }

    /** A start tag after its '<': name, attributes, then '>' or "/>". */
    bool readStartTag (Cursor& p)
    {
        if (! readName (p))
            return false;
        for (;;)
        {
            skipWhitespace (p);
            if (*p == '>')
            {
                ++p;
                return true;
            }
            if (*p == '/')
            {
                ++p;
                if (*p != '>')
                    return false;
                ++p;
                return true;
            }
            // An attribute is a name, '=' and a quoted value, with optional whitespace around the
            // '='. The scan needs no whitespace between one attribute and the next.
            if (! readName (p))
                return false;
            skipWhitespace (p);
            if (*p != '=')
                return false;
            ++p;
            skipWhitespace (p);
            if (! readQuotedValue (p))
                return false;
        }
    }

    void removeTextElements (juce::XmlElement& element)
    {
        element.deleteAllTextElements();
        for (auto* child : element.getChildIterator())
            removeTextElements (*child);
    }
}

bool CustomStateXml::isPlainXml (const juce::String& xmlText)
{
    auto p = xmlText.getCharPointer();
    for (;;)
    {
        const auto c = *p;
        if (c == 0)
            return true;
        // References in text between tags are checked the same way as those in values.
        if (c == '&')
        {
            if (! readReference (p))
                return false;
            continue;
        }
        ++p;
        if (c != '<')
            continue;

        // Any "<!" is rejected, which keeps out comments, CDATA sections and DOCTYPE.
        if (*p == '!')
            return false;
        if (*p == '?' || *p == '/')
        {
            // A declaration or processing instruction is skipped to "?>" and an end tag to ">".
            // Their contents are not checked.
            if (! skipPast (p, *p == '?' ? "?>" : ">"))
                return false;
            continue;
        }
        if (! readStartTag (p))
            return false;
    }
}

juce::ValueTree CustomStateXml::parse (const juce::String& xmlText)
{
    // Both checks run before parseXML, so rejected text never reaches JUCE's parser. Any failure
    // returns an invalid tree.
    if (! isPlainXml (xmlText) || ! XmlNestingDepth::isWithin (xmlText))
        return {};
    const auto xml = juce::parseXML (xmlText);
    if (xml == nullptr)
        return {};
    // The text nodes, including whitespace between elements, are deleted at every depth before the
    // conversion.
    removeTextElements (*xml);
    return juce::ValueTree::fromXml (*xml);
}
