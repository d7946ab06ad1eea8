#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** The host's tempo, position and play state, shared by every plug-in instance in the
    process. Written by each instance's audio thread, read by the LFOs of any instance; the
    last writer wins. Atomics, so a reader never sees a torn value. */
struct HostTransportState
{
    static inline std::atomic<double> tempo { 120.0 };      // beats per minute
    static inline std::atomic<double> ppqPosition { 0.0 };  // quarter notes
    static inline std::atomic<bool> isPlaying { false };

    /** Takes what the host's play head reports for this block; no-op without a position. */
    static void updateFrom (juce::AudioPlayHead* playHead);
};
