/*
 * Draws the default panel look. The background is two cached images per size: the outline first,
 * then the background over it. The header is drawn live on each call, with the palette's title
 * colour, a fixed font and an engraved two-row line under the title. The content area is the
 * shared header-and-padding reduction.
 */
#include "PanelLookAndFeel_Default.h"

#include "PanelImageCache.h"
#include "ThemeManager.h"

namespace Theme
{
    juce::Colour getPanelHeaderTextColour (const std::map<juce::String, juce::Colour>& palette)
    {
        const auto found = palette.find ("panelHeaderText");
        // A fully transparent entry counts as missing, so a theme cannot hide titles by zeroing
        // the alpha; it falls back to white at alpha 0xcc instead.
        if (found == palette.end() || found->second.getAlpha() == 0)
            return juce::Colour (0xccffffff);
        return found->second;
    }

    juce::Font getPanelHeaderFont()
    {
        return juce::Font ("Inter", 14.0f, juce::Font::plain);
    }

    void PanelLookAndFeel_Default::drawPanelBackground (juce::Graphics& g, const juce::Rectangle<int>& bounds,
                                                        const PanelDefinition& definition, bool headerOnly, bool useHeaderHeight)
    {
        // The order matters: the outline goes down first, so the background image is painted over
        // it.
        drawPanelOutlineImage (g, bounds);
        drawPanelBackgroundImage (g, bounds, definition, headerOnly, useHeaderHeight);
    }

    void PanelLookAndFeel_Default::drawPanelHeader (juce::Graphics& g, const juce::Rectangle<int>& headerArea,
                                                    const juce::String& title, const PanelDefinition&)
    {
        const auto x = headerArea.getX(), y = headerArea.getY(), w = headerArea.getWidth(), h = headerArea.getHeight();

        g.setColour (getPanelHeaderTextColour (ThemeManager::getInstance().global.palette));
        g.setFont (getPanelHeaderFont());
        // The title is inset 20 pixels from the left and given 40 pixels less than the header's
        // width, clamped at zero. A 100-wide header gives 60 pixels of text, cut with an ellipsis
        // when it runs over.
        g.drawText (title, juce::Rectangle<float> ((float) x + 20.0f, (float) y, (float) std::max (w - 40, 0), (float) std::max (h, 0)),
                    juce::Justification::centredLeft, true);

        // An engraved line: dark along the header's last row, light just below it.
        if (x + 2 < x + w - 2)
        {
            g.setColour (juce::Colour (0x99000000));
            g.fillRect (x + 2, y + h - 1, w - 4, 1);
            g.setColour (juce::Colour (0x1affffff));
            g.fillRect (x + 2, y + h, w - 4, 1);
        }
    }

    juce::Rectangle<int> PanelLookAndFeel_Default::getContentArea (juce::Rectangle<int> bounds, const PanelDefinition& definition)
    {
        return reducePanelToContentArea (bounds, definition);
    }
}
