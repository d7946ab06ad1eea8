#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Actions
{
    /** Hides the content's children that blend with what lies beneath them (theme images with a
        blend mode, sliders and buttons with a filmstrip blend mode), which would otherwise take
        a snapshot of the editor on every paint while a window covers it. */
    void hideImageComponentsForDialog (juce::Component* content);

    /** Shows the same children again. */
    void showImageComponentsAfterDialog (juce::Component* content);
}
