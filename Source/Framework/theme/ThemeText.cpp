#include "ThemeText.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Theme::ThemeText
{
    bool loadRegularFile (const juce::File& file, juce::String& text)
    {
        if (file.getFullPathName().isEmpty())
            return false;

        // Non-blocking, so that opening a FIFO never waits for a writer; the type is checked
        // on the opened descriptor, so the file cannot be swapped after the check.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return false;

        struct stat info {};
        const bool readable = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxFileBytes;

        juce::MemoryBlock bytes;
        bool ok = readable;
        if (ok)
        {
            // Read at most one byte past the cap, in case the file grew since fstat.
            bytes.setSize (static_cast<size_t> (maxFileBytes) + 1);
            size_t filled = 0;
            while (filled < bytes.getSize())
            {
                const auto got = ::read (fd, static_cast<char*> (bytes.getData()) + filled, bytes.getSize() - filled);
                if (got < 0)
                {
                    if (errno == EINTR)
                        continue;
                    ok = false;
                    break;
                }
                if (got == 0)
                    break;
                filled += static_cast<size_t> (got);
            }
            ok = ok && filled <= static_cast<size_t> (maxFileBytes);
            bytes.setSize (filled);
        }
        ::close (fd);

        if (! ok)
            return false;

        text = juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize()));
        return true;
    }

    namespace
    {
        using Cursor = juce::String::CharPointerType;

        bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

        /** p is at the first digit of a number outside strings. JUCE's parser reads its
            integer part into a signed 64-bit value, before any fraction or exponent, and an
            exponent into an int, to which it adds the integer digits beyond the eighteenth:
            false when either would overflow. Otherwise p moves to the number's last character. */
        bool readsNumberSafely (Cursor& p)
        {
            constexpr auto largest = static_cast<juce::uint64> (std::numeric_limits<juce::int64>::max());
            juce::uint64 integer = 0;
            juce::int64 integerDigits = 0;
            auto last = p;
            for (; isDigit (*p); last = p, ++p, ++integerDigits)
            {
                const auto digit = static_cast<juce::uint64> (*p - '0');
                if (integer > (largest - digit) / 10)
                    return false;
                integer = integer * 10 + digit;
            }

            if (*p == '.')
                for (last = p, ++p; isDigit (*p); last = p, ++p) {}

            if (*p == 'e' || *p == 'E')
            {
                auto digits = p + 1;
                if (*digits == '+' || *digits == '-')
                    ++digits;
                juce::int64 exponent = 0;
                for (; isDigit (*digits); last = digits, ++digits)
                    exponent = std::min<juce::int64> (exponent * 10 + (*digits - '0'), std::numeric_limits<int>::max() + (juce::int64) 1);
                if (exponent + integerDigits > std::numeric_limits<int>::max())
                    return false;
            }

            p = last;
            return true;
        }

        bool isSurrogate (juce::juce_wchar c) { return c >= 0xd800 && c <= 0xdfff; }

        /** p is at the 'u' of a \u escape inside a string. JUCE's parser decodes each escape on
            its own, so half of a surrogate pair, even beside its other half, becomes a lone
            surrogate in the text: false for those. */
        bool readsUnicodeEscapeSafely (Cursor p)
        {
            juce::juce_wchar code = 0;
            for (int i = 0; i < 4; ++i)
            {
                const auto digit = juce::CharacterFunctions::getHexDigitValue (*++p);
                if (digit < 0)
                    return true; // the parser refuses the escape itself
                code = code * 16 + (juce::juce_wchar) digit;
            }
            return ! isSurrogate (code);
        }
    }

    bool passesJsonScreen (const juce::String& jsonText, int maxDepth)
    {
        // Which bracket each open level started with: a string right after "{", or after ","
        // inside an object, is a property name.
        std::vector<char> open;
        juce::juce_wchar quote = 0;
        bool escaped = false;
        bool stringIsEmpty = false;
        bool stringIsName = false;
        juce::juce_wchar previous = 0;

        for (auto p = jsonText.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (isSurrogate (c)) // text that was not valid UTF-8 to begin with
                return false;

            if (quote != 0)
            {
                if (escaped)
                {
                    escaped = false;
                    if (c == 'u' && ! readsUnicodeEscapeSafely (p))
                        return false;
                }
                else if (c == quote)
                {
                    quote = 0;
                    if (stringIsEmpty && stringIsName)
                        return false;
                    previous = c;
                    continue;
                }
                else if (c == '\\')
                    escaped = true;
                stringIsEmpty = false;
                continue;
            }

            if (juce::CharacterFunctions::isWhitespace (c))
                continue;

            if (c == '"' || c == '\'')
            {
                quote = c;
                stringIsEmpty = true;
                stringIsName = previous == '{' || (previous == ',' && ! open.empty() && open.back() == '{');
            }
            else if (c == '{' || c == '[')
            {
                if (static_cast<int> (open.size()) >= maxDepth)
                    return false;
                open.push_back (static_cast<char> (c));
            }
            else if ((c == '}' || c == ']') && ! open.empty())
                open.pop_back();
            else if (c == '-')
            {
                auto next = (p + 1).findEndOfWhitespace();
                if (! juce::CharacterFunctions::isDigit (*next))
                    return false;
            }
            else if (isDigit (c) && ! readsNumberSafely (p))
                return false;
            previous = c;
        }
        return true;
    }

    juce::var parseJson (const juce::String& jsonText)
    {
        if (! passesJsonScreen (jsonText))
            return {};
        return juce::JSON::parse (jsonText);
    }
}
