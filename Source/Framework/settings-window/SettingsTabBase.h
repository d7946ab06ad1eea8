#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One page of the global settings window. A tab reports what the user does through public
    std::function members, each called only when set; it never touches the settings itself. */
class SettingsTabBase : public juce::Component
{
public:
    /** The name on the tab's sidebar button. */
    virtual juce::String getTabName() const = 0;
};
