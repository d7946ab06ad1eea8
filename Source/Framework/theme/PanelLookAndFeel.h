#pragma once

#include "PanelDefinition.h"

#include <juce_graphics/juce_graphics.h>

namespace Theme
{
    /** How a theme panel draws its frame, shading and title. Separate from the controls'
        juce::LookAndFeel classes: panels pick one by the definition's "lookAndFeel" name. */
    class PanelLookAndFeel
    {
    public:
        virtual ~PanelLookAndFeel() = default;

        virtual void drawPanelBackground (juce::Graphics& g, const juce::Rectangle<int>& bounds,
                                          const PanelDefinition& definition, bool headerOnly, bool useHeaderHeight) = 0;

        virtual void drawPanelBackground (juce::Graphics& g, const juce::Rectangle<int>& bounds, const PanelDefinition& definition)
        {
            drawPanelBackground (g, bounds, definition, false, true);
        }

        /** Drawn after the background; nothing by default. */
        virtual void drawPanelOverlay (juce::Graphics&, const juce::Rectangle<int>&, const PanelDefinition&) {}

        virtual void drawPanelHeader (juce::Graphics& g, const juce::Rectangle<int>& headerArea,
                                      const juce::String& title, const PanelDefinition& definition) = 0;

        /** The part of the panel's local bounds in which its controls go: below the header,
            inset by the padding. */
        virtual juce::Rectangle<int> getContentArea (juce::Rectangle<int> bounds, const PanelDefinition& definition) = 0;
    };

    /** The registered panel look-and-feel of that name; the "Default" one for any name that
        is not registered. Never null. The registry lives until the process ends. */
    PanelLookAndFeel* getPanelLookAndFeel (const juce::String& name);

    /** The content area every panel look-and-feel computes unless it knows better. */
    juce::Rectangle<int> reducePanelToContentArea (juce::Rectangle<int> bounds, const PanelDefinition& definition);
}
