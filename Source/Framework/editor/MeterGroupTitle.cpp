/*
 * Turns a meter group's identifier into its display title in one pass. Each character is decided
 * from itself and the character before it.
 */
#include "MeterGroupTitle.h"

juce::String meterGroupTitle (const juce::String& groupName)
{
    juce::String title;
    // Because previous starts as 0, which is not a digit, a leading digit falls under the i == 0
    // rule alone. "a12" gives "A 12": no space is put inside a run of digits.
    juce::juce_wchar previous = 0;
    for (int i = 0; i < groupName.length(); ++i)
    {
        const auto c = groupName[i];
        if (i == 0)
            title << juce::String::charToString (juce::CharacterFunctions::toUpperCase (c));
        else if (juce::CharacterFunctions::isUpperCase (c))
            title << ' ' << juce::String::charToString (c);
        else if (c == '_')
            title << ' ';
        else if (juce::CharacterFunctions::isDigit (c) && ! juce::CharacterFunctions::isDigit (previous))
            title << ' ' << juce::String::charToString (c);
        else
            title << juce::String::charToString (c);
        previous = c;
    }
    return title;
}
