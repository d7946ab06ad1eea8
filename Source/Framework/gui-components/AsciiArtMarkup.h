#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace GUIComponents
{
    /** The colours a line of the background's text art can switch between. */
    enum class MarkupColour
    {
        text,            // "{/}" and the start of every line
        accentSecondary, // "{a}" / "{A}"
        backgroundBottom,// "{b}" / "{B}"
        accentPrimary    // "{c}" / "{C}"
    };

    struct MarkupRun
    {
        juce::String text;
        MarkupColour colour = MarkupColour::text;

        bool operator== (const MarkupRun& other) const { return text == other.text && colour == other.colour; }
    };

    /** Splits one line of text art into runs of one colour each. A "{" that does not open one
        of the tags above is kept as text, and so is whatever follows it. */
    std::vector<MarkupRun> parseMarkupLine (const juce::String& line);
}
