#pragma once

#include <juce_core/juce_core.h>

/** Amounts with the unit "%" whose maximum is 4 or less hold fractions: 0.5 is half, 4 is
    400 %. Wherever such a value is shown as text it reads a hundred times its value ("50%"),
    and a typed percentage is read back divided by a hundred; the stored value and the range
    stay fractions. Any other value reads as it is. */
namespace PercentText
{
    /** 100 for a fraction shown as a percentage, 1 otherwise. */
    double scaleFor (const juce::String& unit, double maximum);

    /** Decimals that show every step of the interval (7 for a free value), as a host's text of
        a parameter shows them. */
    int decimalsForInterval (double interval);

    /** A fraction's text: the percentage with the interval's decimals, no minus sign before
        zero, and "%" ("50%"). */
    juce::String format (double fraction, double interval);

    /** A typed percentage ("50%", "50 %", "50") back to its fraction (0.5). */
    double parse (const juce::String& text);
}
