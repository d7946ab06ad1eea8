#include "PercentText.h"

#include <cmath>

namespace PercentText
{
    double scaleFor (const juce::String& unit, double maximum)
    {
        return unit.trim() == "%" && maximum <= 4.0 ? 100.0 : 1.0;
    }

    int decimalsForInterval (double interval)
    {
        if (! (interval > 0.0))
            return 7;
        // The interval's own decimal digits, read at seven places so that a float's 0.0099999998
        // counts as 0.01.
        auto digits = std::llround (interval * 1.0e7);
        int decimals = 7;
        while (decimals > 0 && digits % 10 == 0)
        {
            digits /= 10;
            --decimals;
        }
        return decimals;
    }

    juce::String format (double fraction, double interval)
    {
        // juce::String writes a point in any locale.
        auto text = juce::String (fraction * 100.0, decimalsForInterval (interval * 100.0));
        // No minus sign before a zero ("-0" after rounding a tiny negative value).
        if (text.startsWithChar ('-') && text.substring (1).containsOnly ("0."))
            text = text.substring (1);
        return text + "%";
    }

    double parse (const juce::String& text)
    {
        // JUCE's own number reading takes a point in any locale, and stops at the "%".
        return text.trim().getDoubleValue() / 100.0;
    }
}
