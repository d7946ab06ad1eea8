#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

class FrameworkProcessor;

namespace GUIComponents
{
    /** Base of the display components a theme places on the editor (background, analyser,
        scopes, range slider). The editor content drives them only through these operations:
        it creates them by type name, sorts them by z-order, hands them the processor,
        initialises them, themes them and lays out those that fill it. */
    class GUIComponentBase : public juce::Component
    {
    public:
        /** The factory's name of the component's class. */
        virtual std::string getTypeName() const = 0;
        virtual void initialise() {}
        /** Reads the component's style from the theme; runs again on every theme change. */
        virtual void applyTheme() {}
        virtual int getZOrder() const { return 50; }
        /** True when the editor gives the component its whole area. */
        virtual bool fillsParent() const { return false; }
        virtual void setProcessor (FrameworkProcessor*) {}
        virtual int getDefaultWidth() const { return 200; }
        virtual int getDefaultHeight() const { return 150; }

        /** The theme panel the component belongs to; empty for none. */
        juce::String panelName;
    };
}
