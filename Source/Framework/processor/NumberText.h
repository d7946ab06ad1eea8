#pragma once

// Numbers in text from outside the plug-in (preset values, settings.xml attributes). JUCE 7's
// own conversions go wrong on some texts: getDoubleValue overflows an int on an exponent
// beyond int's range ("1e2147483648" as a preset value; undefined behaviour, and it reads as
// 0), getIntValue wraps a number beyond int's range around ("4294967300" reads as 4).

#include <juce_core/juce_core.h>

namespace NumberText
{
    /** juce::String::getDoubleValue, with an exponent too large for JUCE's reading taken as
        the infinity or zero it stands for. */
    double toDouble (const juce::String& text);

    /** juce::String::getIntValue, which reads as atoi does (leading white space, an optional
        sign, the leading digits; anything else reads as 0), held at the limits of int instead
        of wrapping around. */
    int toInt (const juce::String& text);
}
