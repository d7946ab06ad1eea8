#include "LoudnessMatch.h"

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
    m.clamped = m.valid && (difference < -correctionLimitDb || difference > correctionLimitDb);
    m.matchedCorrectionDb = m.valid ? juce::jlimit (-correctionLimitDb, correctionLimitDb, difference) : 0.0f;
    m.matchDisabled = ! m.valid || outputLufs + m.matchedCorrectionDb > 0.0f;

    if (m.matchDisabled)
    {
        m.matchText = "Match Input Gain";
    }
    else
    {
        const float change = m.matchedCorrectionDb - correctionDb;
        auto amount = juce::String::formatted (change >= 0.0f ? "+%.2fdB" : "%.2fdB", (double) change);
        if (m.clamped)
            amount << " Max";
        m.matchText = "Match Input Gain (" + amount + ")";
    }

    m.correctionText = "Correction: " + juce::String::formatted (correctionDb >= 0.0f ? "+%.1fdB" : "%.1fdB", (double) correctionDb);
    return m;
}

juce::String LoudnessMatch::readoutText (const juce::String& label, float lufs)
{
    if (lufs > -100.0f)
        return "  " + label + ": " + juce::String::formatted ("%.1f", (double) lufs) + " LUFS";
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
