/*
 * Splits a line of text art into colour runs. A scan copies characters into a pending buffer; each
 * recognised three-character tag flushes that buffer under the current colour and then switches to
 * the tag's colour.
 */
#include "AsciiArtMarkup.h"

namespace GUIComponents
{
    namespace
    {
        // Any other letter leaves colour untouched and returns false, so the "{" and the letters
        // after it stay as text.
        bool tagColour (juce::juce_wchar letter, MarkupColour& colour)
        {
            switch (letter)
            {
                case 'a': case 'A': colour = MarkupColour::accentSecondary; return true;
                case 'b': case 'B': colour = MarkupColour::backgroundBottom; return true;
                case 'c': case 'C': colour = MarkupColour::accentPrimary; return true;
                case '/':           colour = MarkupColour::text; return true;
                default:            return false;
            }
        }
    }

    std::vector<MarkupRun> parseMarkupLine (const juce::String& line)
    {
        std::vector<MarkupRun> runs;
        auto current = MarkupColour::text;
        juce::String pending;

        // Empty text is never pushed, and text in the same colour as the last run is appended to
        // it, so "ab{/}cd" gives one text run "abcd".
        auto flush = [&]
        {
            if (pending.isEmpty())
                return;
            if (! runs.empty() && runs.back().colour == current)
                runs.back().text += pending;
            else
                runs.push_back ({ pending, current });
            pending.clear();
        };

        const int length = line.length();
        for (int i = 0; i < length; ++i)
        {
            const auto c = line[i];
            MarkupColour next;
            // A tag is tried only when two more characters follow, so "{a" at a line's end stays
            // text. The i += 2 and the loop's increment together skip all three tag characters.
            if (c == '{' && i + 2 < length && line[i + 2] == '}' && tagColour (line[i + 1], next))
            {
                flush();
                current = next;
                i += 2;
                continue;
            }
            pending += juce::String::charToString (c);
        }
        flush();
        return runs;
    }
}
