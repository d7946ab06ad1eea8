#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Lays a settings tab out in rows from the top: every row and gap takes at most what is left
    of the height; a labelled row has a label column, a 10 px gap and a control whose width
    is limited to what is left. */
class SettingsTabLayout
{
public:
    explicit SettingsTabLayout (juce::Rectangle<int> bounds) : area (bounds) {}

    void gap (int height) { area.removeFromTop (juce::jmin (height, area.getHeight())); }

    juce::Rectangle<int> row (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); }

    void fullWidth (juce::Component& c, int height) { c.setBounds (row (height)); }

    /** Label at the left (labelWidth, limited to the row), control from labelWidth + 10. */
    void labelled (juce::Component& label, juce::Component& control, int height, int maxControlWidth,
                   int labelWidth = 120)
    {
        auto r = row (height);
        label.setBounds (r.removeFromLeft (juce::jmin (r.getWidth(), labelWidth)));
        r.removeFromLeft (juce::jmin (r.getWidth(), 10));
        control.setBounds (r.withWidth (juce::jmin (r.getWidth(), maxControlWidth)));
    }

    juce::Rectangle<int> remaining() const { return area; }

private:
    juce::Rectangle<int> area;
};
