#include "ThemeText.h"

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

            if (quote != 0)
            {
                if (escaped)
                    escaped = false;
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
