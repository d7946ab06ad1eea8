/*
 * Works out what a loudness-matching popup shows from an input loudness, an output loudness and
 * the current correction. compute checks that both readings are usable and limits the
 * input-minus-output difference to ±20 dB. It disables matching when that would push the output
 * above 0, and builds the texts for the match and correction rows. readoutText and readoutColour
 * format and colour a single reading.
 */
#include "LoudnessMatch.h"

#include "look-and-feels/ValueText.h"
#include "theme/ThemeAccessors.h"

#include <cmath>

namespace
{
    bool isUsableReading (float lufs)
    {
        return std::isfinite (lufs) && lufs > -70.0f && lufs <= 3.0f;
    }
}

LoudnessMatch LoudnessMatch::compute (float inputLufs, float outputLufs, float correctionDb)
{
    LoudnessMatch m;
    m.valid = isUsableReading (inputLufs) && isUsableReading (outputLufs);
    const float difference = inputLufs - outputLufs;
    // Clamping only applies to valid readings: input -10 and output -40 differ by 30, so the match
    // becomes 20 and the text gains " Max".
    m.clamped = m.valid && (difference < -correctionLimitDb || difference > correctionLimitDb);
    m.matchedCorrectionDb = m.valid ? juce::jlimit (-correctionLimitDb, correctionLimitDb, difference) : 0.0f;
    // With input -14 and output -20 the match is +6, which lifts the output to -14, so matching is
    // enabled. With input 2 and output -2, a match of +4 would reach +2, so matching is disabled.
    m.matchDisabled = ! m.valid || outputLufs + m.matchedCorrectionDb > 0.0f;

    if (m.matchDisabled)
    {
        m.matchText = "Match Input Gain";
    }
    else
    {
        // The amount shown is how far the correction would move: a match of 6 with a current
        // correction of 2 shows a change of 4.
        const float change = m.matchedCorrectionDb - correctionDb;
        auto amount = (change >= 0.0f ? "+" : "") + formatFixedDecimals (change, 2) + "dB";
        if (m.clamped)
            amount << " Max";
        m.matchText = "Match Input Gain (" + amount + ")";
    }

    m.correctionText = "Correction: " + juce::String (correctionDb >= 0.0f ? "+" : "") + formatFixedDecimals (correctionDb, 1) + "dB";
    return m;
}

juce::String LoudnessMatch::readoutText (const juce::String& label, float lufs)
{
    // Anything at -100 or below is shown as silence rather than as a number.
    if (lufs > -100.0f)
        return "  " + label + ": " + formatFixedDecimals (lufs, 1) + " LUFS";
    return "  " + label + ": -inf LUFS";
}

juce::Colour LoudnessMatch::readoutColour (float lufs)
{
    if (lufs > -6.0f)
        return Theme::getLevelCriticalColour();
    if (lufs > -10.0f)
        return Theme::getLevelWarningColour();
    return Theme::getLevelNormalColour();
}
