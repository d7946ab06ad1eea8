#pragma once

#include <juce_core/juce_core.h>

namespace GUIComponents
{
    /** Alpha byte of element i of a trail of n elements (i = 0 the oldest) fading from fadeEnd
        (oldest) to fadeStart (newest); "exponential" squares the position. A trail of one
        element has no position to fade along and is drawn at fadeStart. */
    inline juce::uint8 trailFadeAlpha (int i, int n, float fadeStart, float fadeEnd, const juce::String& fadeCurve)
    {
        float t = n > 1 ? (float) i / (float) (n - 1) : 1.0f;
        if (fadeCurve == "exponential")
            t *= t;
        const float a = fadeEnd + (fadeStart - fadeEnd) * t;
        if (a <= 0.0f)
            return 0;
        if (a >= 1.0f)
            return 255;
        return (juce::uint8) std::lround (a * 255.0f);
    }

    /** A refresh rate from the theme, held to what a display timer can sensibly run at. */
    inline float clampRefreshRate (float hz) { return juce::jlimit (10.0f, 120.0f, hz); }
}
