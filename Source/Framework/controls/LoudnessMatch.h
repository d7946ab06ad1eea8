#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the loudness popup shows for an input loudness I, an output loudness O (LUFS) and the
    current correction K (dB): whether the readings can be matched, the correction that
    would make O equal I (limited to ±20 dB), and the texts of the match and correction rows. */
struct LoudnessMatch
{
    static constexpr float correctionLimitDb = 20.0f;

    static LoudnessMatch compute (float inputLufs, float outputLufs, float correctionDb);

    /** Both readings finite and within (-70, +3] LUFS. */
    bool valid = false;
    /** I − O lay beyond ±20 dB. */
    bool clamped = false;
    /** I − O limited to ±20 dB. */
    float matchedCorrectionDb = 0.0f;
    /** Not valid, or the match would lift the output above 0 LUFS. */
    bool matchDisabled = true;
    juce::String matchText;
    juce::String correctionText;

    /** "  Input: -14.0 LUFS", or "-inf" at -100 LUFS and below. */
    static juce::String readoutText (const juce::String& label, float lufs);
    /** Critical above -6 LUFS, warning above -10, else normal (the theme's level colours). */
    static juce::Colour readoutColour (float lufs);
};
