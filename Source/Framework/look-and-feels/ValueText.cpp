/*
 * Turns numbers into display text: fixed decimals with a point in any locale, trailing zeros
 * trimmed, negative zero dropped, and a percentage scale read from the slider's unit.
 */
#include "ValueText.h"

#include "processor/PercentText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <charconv>
#include <cmath>

juce::String stripNegativeZero (const juce::String& text)
{
    if (! text.startsWithChar ('-'))
        return text;

    bool sawZero = false;
    // The loop starts after the sign and skips points. A nonzero digit means a real negative, and
    // the first other character ends the number, so in "-0 %" the suffix is never scanned.
    for (auto p = text.getCharPointer() + 1; ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '.')
            continue;
        if (! juce::CharacterFunctions::isDigit (c))
            break;
        if (c != '0')
            return text;
        sawZero = true;
    }

    // sawZero keeps text with no digits, such as "-" or "-.", unchanged.
    return sawZero ? text.substring (1) : text;
}

juce::String formatFixedDecimals (double value, int decimals)
{
    // Not printf: it writes the decimal separator of the C locale, which a host may have set
    // to a comma ("2,50"); std::to_chars always writes a point and rounds as printf would.
    char buffer[400];
    // The 400-byte buffer holds the 309 integer digits of the largest double plus at most 20
    // decimals and a sign.
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed,
                                       juce::jlimit (0, 20, decimals));
    // On failure the result is an empty string.
    if (result.ec != std::errc())
        return {};
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

juce::String formatValueText (double value, double interval)
{
    // Example: interval 0.01 gives log10 -2 and so 2 decimals. Interval 5 gives floor(0.7) = 0
    // decimals. A negative interval counts by its size.
    const int decimals = interval == 0.0 ? 7
                                         : juce::jmax (0, (int) -std::floor (std::log10 (std::abs (interval))));
    auto text = formatFixedDecimals (value, decimals);

    // Trimming happens only when there is a point, so "100" keeps its zeros. "2.500" becomes
    // "2.5", and "3.000" becomes "3".
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return stripNegativeZero (text);
}

double percentTextScale (const juce::Slider& slider)
{
    auto unit = slider.getTextValueSuffix().trim();
    if (unit.isEmpty())
        unit = slider.getProperties().getWithDefault ("unit", juce::String()).toString();
    return PercentText::scaleFor (unit, slider.getMaximum());
}
