#include "ValueText.h"

#include <cmath>
#include <cstdio>

juce::String stripNegativeZero (const juce::String& text)
{
    if (! text.startsWithChar ('-'))
        return text;

    bool sawZero = false;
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

    return sawZero ? text.substring (1) : text;
}

juce::String formatFixedDecimals (double value, int decimals)
{
    char buffer[400];
    std::snprintf (buffer, sizeof (buffer), "%.*f", juce::jlimit (0, 20, decimals), value);
    return juce::String (buffer);
}

juce::String formatValueText (double value, double interval)
{
    const int decimals = interval == 0.0 ? 7
                                         : juce::jmax (0, (int) -std::floor (std::log10 (std::abs (interval))));
    auto text = formatFixedDecimals (value, decimals);

    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return stripNegativeZero (text);
}
