#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>

class FrameworkProcessor;

/** The A/B comparison's stored values: a snapshot of the automatable parameters, the values
    captured when the user starts blending, and the blend between them. Lives as long as the
    editor content; nothing of it is saved with the plug-in state. Message thread. */
class ABCompareManager
{
public:
    using ValueMap = std::map<juce::String, float>;

    explicit ABCompareManager (FrameworkProcessor& processor);

    /** Fills the map with the normalised value of every automatable parameter, by ID. */
    void captureValues (ValueMap& values) const;

    /** True when a snapshot exists and some parameter in it has moved by more than
        differenceThreshold (normalised) since. */
    bool differsFromSnapshot() const;

    /** Sets every parameter of `from` to from + (to - from) * x (normalised, host notified);
        x = 0 gives `from`, 1 gives `to`. */
    void applyBlend (const ValueMap& from, const ValueMap& to, float x);

    static constexpr float differenceThreshold = 1.0e-4f;

    std::function<void (bool)> onStateChanged;
    std::function<void (float)> onBlendChanged;
    FrameworkProcessor& processor;
    ValueMap snapshot;
    ValueMap capturedCurrent;
    bool hasSnapshot = false;
    bool currentCaptured = false;
    bool blendActive = false;
    /** 0 is the snapshot, 1 the captured current values. */
    float blendAmount = 0.0f;

private:
    juce::RangedAudioParameter* findParameter (const juce::String& parameterID) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ABCompareManager)
};
