#include "ThemedLookAndFeel.h"

namespace Theme
{
    ThemedLookAndFeel::ThemedLookAndFeel()
    {
        ThemeManager::getInstance().addListener (this);
    }

    ThemedLookAndFeel::~ThemedLookAndFeel()
    {
        ThemeManager::getInstance().removeListener (this);
    }

    void ThemedLookAndFeel::setFontSize (float) {}
    void ThemedLookAndFeel::setTextColour (juce::Colour) {}
    void ThemedLookAndFeel::setTypeface (juce::Typeface::Ptr) {}

    int ThemedLookAndFeel::getOptionIndexAt (float, juce::Slider&)
    {
        return -1;
    }
}
