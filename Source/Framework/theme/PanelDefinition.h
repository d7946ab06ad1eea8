#pragma once

#include "ColourValue.h"

#include <juce_core/juce_core.h>

#include <map>
#include <optional>

namespace Theme
{
    /** The "header" object of a panel: its title strip. */
    struct PanelHeaderDefinition
    {
        std::optional<juce::String> text;
        std::optional<float> height;
    };

    /** One entry of the theme's "panels" section. Every field is optional; sizes and
        positions the theme leaves out are filled in by computePanelSizes. */
    struct PanelDefinition
    {
        std::optional<float> x;
        std::optional<float> y;
        std::optional<float> width;
        std::optional<float> height;
        std::optional<juce::String> lookAndFeel;
        std::optional<PanelHeaderDefinition> header;
        std::optional<float> padding;
        std::optional<int> columns;
        std::optional<int> spacing;
        std::optional<int> zOrder;
        std::optional<bool> visible;
        std::optional<bool> collapsible;
        std::optional<juce::String> collapseAnchor;
        std::optional<float> collapsedWidth;
        std::optional<float> dividerX;
        std::optional<bool> glass;
        std::optional<int> glassDownsample;
        std::optional<float> glassBlurRadius;
        std::optional<ColourValue> glassTint;
        std::optional<float> glassUpdateHz;

        /** Where a header exists and sets no height, painters and content areas use this. */
        static constexpr float defaultHeaderHeight = 30.0f;

        bool hasHeader() const noexcept { return header.has_value(); }

        /** The header's drawn height in whole pixels (30 when unset); 0 without a header. */
        int drawnHeaderHeight() const noexcept
        {
            return hasHeader() ? (int) header->height.value_or (defaultHeaderHeight) : 0;
        }

        /** The look-and-feel name, "Default" when unset. */
        juce::String lookAndFeelName() const { return lookAndFeel.value_or ("Default"); }

        bool isTopLeftAnchored() const { return collapseAnchor.has_value() && *collapseAnchor == "topLeft"; }
    };

    using PanelDefinitions = std::map<juce::String, PanelDefinition>;
}
