#pragma once

#include "PanelLookAndFeel.h"

#include <map>

namespace Theme
{
    /** A soft dark panel: a shadowed outline and a vignetted background, each rendered once
        per size into the process-wide panel image caches, and an engraved title strip. */
    class PanelLookAndFeel_Default : public PanelLookAndFeel
    {
    public:
        using PanelLookAndFeel::drawPanelBackground;

        void drawPanelBackground (juce::Graphics& g, const juce::Rectangle<int>& bounds,
                                  const PanelDefinition& definition, bool headerOnly, bool useHeaderHeight) override;

        void drawPanelHeader (juce::Graphics& g, const juce::Rectangle<int>& headerArea,
                              const juce::String& title, const PanelDefinition& definition) override;

        juce::Rectangle<int> getContentArea (juce::Rectangle<int> bounds, const PanelDefinition& definition) override;
    };

    /** The panel title colour: the palette's "panelHeaderText", or white at alpha 204 when the
        palette has no such entry or it is fully transparent. */
    juce::Colour getPanelHeaderTextColour (const std::map<juce::String, juce::Colour>& palette);

    /** The title font of panel headers. */
    juce::Font getPanelHeaderFont();
}
