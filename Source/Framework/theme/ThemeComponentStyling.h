#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Theme
{
    /** Gives a slider its themed look-and-feel by name, then pushes the definition's text font
        (size and registered typeface) and text colour into that look when it is a themed one.
        With an empty id the theme's "slider" entry is used as written; without one, false. A
        definition without a look-and-feel clears the component's own. False when the look is
        unknown (nothing else is touched then). Message thread. */
    bool applySliderTheme (juce::Component* component, const juce::String& themeLookupID);

    /** The same for a button, from the button definitions (no font step). */
    bool applyButtonTheme (juce::Component* component, const juce::String& themeLookupID);

    /** The part of applySliderTheme and applyButtonTheme that a palette change renews: the
        definition's text colour, resolved again, into the look the component already has.
        Neither look nor font is touched. Message thread. */
    void applySliderColours (juce::Component* component, const juce::String& themeLookupID);
    void applyButtonColours (juce::Component* component, const juce::String& themeLookupID);
}
