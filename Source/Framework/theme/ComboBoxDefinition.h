/*
 * Lists what a theme may set for a combo box, each as an optional. A member still unset after
 * parsing had no key in the entry and no default from defaultComboBoxDefinition.
 */
#pragma once

#include "Anchors.h"
#include "ColourValue.h"
#include "FontSpec.h"

#include <optional>
#include <vector>

namespace Theme
{
    /** The theme's style and placement of a combo box. */
    struct ComboBoxDefinition
    {
        std::optional<juce::String> lookAndFeel;
        std::optional<float> width;
        std::optional<float> height;
        std::optional<float> x;
        std::optional<float> y;
        std::optional<ColourValue> backgroundColor;
        std::optional<ColourValue> textColor;
        std::optional<FontSpec> font;
        std::optional<std::vector<juce::String>> options;
        std::optional<Anchors> anchors;
    };
}
