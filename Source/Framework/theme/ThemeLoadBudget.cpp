#include "ThemeLoadBudget.h"

#include <vector>

namespace Theme
{
    bool ThemeLoadBudget::spendIncludes (int count)
    {
        includes += juce::jmax (0, count);
        return includes <= maxIncludes;
    }

    bool ThemeLoadBudget::spendBytes (juce::int64 count)
    {
        bytes += juce::jmax<juce::int64> (0, count);
        return bytes <= maxTotalBytes;
    }

    bool ThemeLoadBudget::isCancelled() const noexcept
    {
        return cancelFlag != nullptr && cancelFlag->load();
    }

    bool ThemeLoadBudget::entriesWithinBounds (const juce::String& jsonText)
    {
        // One counter per open bracket: the keys seen so far in an object (every ':' outside a
        // string belongs to the innermost open object), -1 for an array.
        // Byte by byte: every character that counts is ASCII, and no byte of a multi-byte UTF-8
        // sequence is, so a sequence cut short (a theme need not be valid UTF-8) is passed over
        // safely instead of stepped through.
        std::vector<int> open;
        char quote = 0;
        bool escaped = false;

        for (const char* p = jsonText.toRawUTF8(); *p != 0; ++p)
        {
            const char c = *p;

            if (quote != 0)
            {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == quote)
                    quote = 0;
                continue;
            }

            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '{')
                open.push_back (0);
            else if (c == '[')
                open.push_back (-1);
            else if ((c == '}' || c == ']') && ! open.empty())
                open.pop_back();
            else if (c == ':' && ! open.empty() && open.back() >= 0 && ++open.back() > maxEntriesPerObject)
                return false;
        }
        return true;
    }
}
