#pragma once

#include "ThemeLookups.h"

#include <functional>

namespace Theme
{
    /** Base of every look-and-feel that takes its appearance from the theme. It listens to
        the theme manager for its whole life, receives the text settings the theme gives a
        styled slider, and answers which option of a text selector lies under a click. */
    class ThemedLookAndFeel : public juce::LookAndFeel_V4,
                              public ThemeManager::Listener
    {
    public:
        ThemedLookAndFeel();
        ~ThemedLookAndFeel() override;

        virtual void setFontSize (float height);
        virtual void setTextColour (juce::Colour colour);
        virtual void setTypeface (juce::Typeface::Ptr typeface);

        /** The option under a click at x on a text-selector slider, or -1 for none. */
        virtual int getOptionIndexAt (float x, juce::Slider& slider);

        void themeChanged() override {}

    protected:
        /** Runs the work now on the message thread, or posts it there from any other thread
            (a theme committed elsewhere); posted work is dropped if this look is gone. */
        void onMessageThread (std::function<void()> work);
    };
}
