/*
 * Measures how deeply elements nest in XML text with one forward scan over its UTF-8 bytes,
 * without parsing it. isWithin finds each '<' and uses skipPast to step over comments, CDATA
 * sections, processing instructions and declarations. It lowers the depth at an end tag and raises
 * it at a start tag that skipTag finds is not self-closing. It returns false as soon as the count
 * passes the limit, so a refused text is scanned no further than its first too-deep tag.
 */
#include "XmlNestingDepth.h"

#include <cstring>

namespace
{
    /** The position just after the first terminator at or after p, or end when there is none. */
    const char* skipPast (const char* p, const char* end, const char* terminator)
    {
        const auto length = std::strlen (terminator);
        // The bound p + length <= end keeps memcmp inside the text; an unterminated construct
        // consumes the rest, so the whole scan ends.
        for (; p + length <= end; ++p)
            if (std::memcmp (p, terminator, length) == 0)
                return p + length;
        return end;
    }

    /** p is just after a tag's '<': the position after its '>', skipping quoted values.
        selfClosing tells whether the tag ended in "/>". */
    const char* skipTag (const char* p, const char* end, bool& selfClosing)
    {
        // quote holds the opening quote while inside an attribute value, so a '>' there does not
        // end the tag.
        char quote = 0;
        char previous = 0;
        for (; p < end; ++p)
        {
            const char c = *p;
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                // previous is the character just before '>', so "<a b=\"x\"/>" counts as
                // self-closing and "<a b=\"/\">" does not.
                selfClosing = previous == '/';
                return p + 1;
            }
            previous = c;
        }
        selfClosing = false;
        return end;
    }
}

bool XmlNestingDepth::isWithin (const juce::String& xmlText, int maxDepth)
{
    const char* p = xmlText.toRawUTF8();
    // The scan stops at the first zero byte of the UTF-8 text.
    const char* const end = p + std::strlen (p);
    int depth = 0;

    while ((p = static_cast<const char*> (std::memchr (p, '<', (size_t) (end - p)))) != nullptr)
    {
        ++p;
        if (p >= end)
            break;

        // "!--" and "![CDATA[" are tested before the general '!', so their own terminators end
        // them; otherwise "<!-- a > b -->" would end at the first '>' and " b -->" would be
        // scanned as text.
        if (end - p >= 3 && std::memcmp (p, "!--", 3) == 0)
            p = skipPast (p + 3, end, "-->");
        else if (end - p >= 8 && std::memcmp (p, "![CDATA[", 8) == 0)
            p = skipPast (p + 8, end, "]]>");
        else if (*p == '?')
            p = skipPast (p + 1, end, "?>");
        else if (*p == '!')
            p = skipPast (p + 1, end, ">");
        else if (*p == '/')
        {
            // Clamped at zero so stray end tags cannot bank depth: without it, two leading "</a>"
            // would let 130 later start tags pass a limit of 128.
            depth = std::max (0, depth - 1);
            p = skipPast (p + 1, end, ">");
        }
        else
        {
            bool selfClosing = false;
            p = skipTag (p, end, selfClosing);
            // With the default limit of 128, the 129th unclosed start tag fails; self-closing tags
            // never open a level.
            if (! selfClosing && ++depth > maxDepth)
                return false;
        }
    }
    // Running out of text counts as success even with tags left open; only depth is judged here.
    return true;
}
