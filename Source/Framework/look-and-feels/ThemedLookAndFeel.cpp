/*
 * Registers each themed look with the theme manager for the look's whole life. It gives empty
 * defaults for the text setters and the option hit test, and runs theme reactions on the message
 * thread.
 */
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

    // These setters do nothing in the base, so looks that have no text drop the theme's text
    // settings.
    void ThemedLookAndFeel::setFontSize (float) {}
    void ThemedLookAndFeel::setTextColour (juce::Colour) {}
    void ThemedLookAndFeel::setTypeface (juce::Typeface::Ptr) {}

    void ThemedLookAndFeel::onMessageThread (std::function<void()> work)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            work();
            return;
        }

        // The weak reference goes null once this look is destroyed, so posted work that captures
        // this is skipped.
        juce::MessageManager::callAsync ([weakThis = juce::WeakReference<juce::LookAndFeel> (this), work = std::move (work)]
                                         {
                                             if (weakThis != nullptr)
                                                 work();
                                         });
    }

    int ThemedLookAndFeel::getOptionIndexAt (float, juce::Slider&)
    {
        // -1 means no option; looks with text selectors override this.
        return -1;
    }
}
