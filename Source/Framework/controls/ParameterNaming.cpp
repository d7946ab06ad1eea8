/*
 * Tests an ID for a prefix, at least one digit, then "_": "lfo2_rate" passes, while "lfo_rate" and
 * "lfo2" fail.
 */
#include "ParameterNaming.h"

bool hasNumberedPrefix (const juce::String& text, const juce::String& prefix)
{
    if (! text.startsWith (prefix))
        return false;
    int i = prefix.length();
    const int firstDigit = i;
    while (i < text.length() && juce::CharacterFunctions::isDigit (text[i]))
        ++i;
    return i > firstDigit && i < text.length() && text[i] == '_';
}
