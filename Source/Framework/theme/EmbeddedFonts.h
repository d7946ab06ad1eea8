#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Theme
{
    /** The embedded Inter faces, each made once from its resource on first use and shared by
        every font function afterwards (making one costs a parse of a 340 KB font file), and the
        visible last resort when even they are missing. */
    struct EmbeddedFonts
    {
        static constexpr const char* interRegularResource = "Inter_18ptRegular_ttf";
        static constexpr const char* interBoldResource = "Inter_18ptBold_ttf";

        /** Null when the resource is missing or no typeface can be made from it. */
        static juce::Typeface::Ptr interRegular();
        static juce::Typeface::Ptr interBold();

        /** "Comic Sans MS" where it is installed; where it is not (Debian ships no such face, and
            JUCE draws nothing in a missing family) the platform's default sans-serif face. */
        static juce::Font lastResort (float height, int styleFlags);
        static juce::String lastResortFamily();
    };
}
