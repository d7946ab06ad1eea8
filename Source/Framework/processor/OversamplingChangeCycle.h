#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

/** The phases of a realtime change of oversampling factor or filter. */
enum class OversamplingFadeState : int
{
    Idle = 0,
    FadingOut = 1,
    Reconfigure = 2,
    FlushingLatency = 3,
    FadingIn = 4
};

/** What the oversampling engine and the MAIN graph are prepared for. */
struct OversamplingConfig
{
    int factor = -1;
    int filterType = -1;
    bool nonRealtime = false;

    bool operator== (const OversamplingConfig& o) const
    {
        return factor == o.factor && filterType == o.filterType && nonRealtime == o.nonRealtime;
    }
    bool operator!= (const OversamplingConfig& o) const { return ! operator== (o); }
};

/** Applies a realtime oversampling change without clicks: the running output fades out, one
    silent block rebuilds the engine, the output stays silent until the new configuration's
    latency has been flushed, then fades in from the very sample where the flush ends (within
    a block), so that the ramp shapes the first real signal. Pure block bookkeeping: the
    processor supplies the processing and the rebuild. */
class OversamplingChangeCycle
{
public:
    /** trunc(2 ms of samples), at least 1. */
    static int fadeLengthFor (double sampleRate)
    {
        const int length = (int) (sampleRate * 2.0 * 0.001);
        return length < 1 ? 1 : length;
    }

    OversamplingFadeState getState() const { return fadeState; }
    bool isIdle() const { return fadeState == OversamplingFadeState::Idle; }
    const OversamplingConfig& getPending() const { return pending; }

    void reset() { fadeState = OversamplingFadeState::Idle; fadeSamplesRemaining = 0; }

    /** Stages a change; the fade-out starts in the current block. */
    void begin (const OversamplingConfig& newConfig, int fadeSamples)
    {
        pending = newConfig;
        rampLength = fadeSamples;
        startPhase (OversamplingFadeState::FadingOut, fadeSamples);
    }

    /** One block. process() runs the graphs on the block in place; reconfigure() applies
        getPending() and returns how many samples of the rebuilt chain's output are silence
        (its whole latency). Only the first numChannels channels are processed and faded. */
    template <typename Sample, typename Process, typename Reconfigure>
    void runBlock (juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples,
                   Process&& process, Reconfigure&& reconfigure)
    {
        switch (fadeState)
        {
            case OversamplingFadeState::Idle:
                process();
                return;

            case OversamplingFadeState::FadingOut:
                process();
                applyRamp (buffer, numChannels, 0, numSamples, false);
                if (advance (numSamples))
                    fadeState = OversamplingFadeState::Reconfigure;
                return;

            case OversamplingFadeState::Reconfigure:
                buffer.clear();
                flushLength = reconfigure();
                inputRampDone = 0;
                if (flushLength < 1)
                    startPhase (OversamplingFadeState::FadingIn, rampLength);
                else
                    startPhase (OversamplingFadeState::FlushingLatency, flushLength);
                return;

            case OversamplingFadeState::FlushingLatency:
            {
                rampInput (buffer, numChannels, numSamples);
                process();
                const int silent = std::min (numSamples, fadeSamplesRemaining);
                buffer.clear (0, silent);
                if (advance (numSamples))
                {
                    // The real signal starts inside this block: the fade-in starts with it.
                    startPhase (OversamplingFadeState::FadingIn, rampLength);
                    fadeIn (buffer, numChannels, silent, numSamples - silent);
                }
                return;
            }

            case OversamplingFadeState::FadingIn:
                process();
                fadeIn (buffer, numChannels, 0, numSamples);
                return;
        }
    }

private:
    void startPhase (OversamplingFadeState state, int length)
    {
        fadeState = state;
        if (state == OversamplingFadeState::FadingOut || state == OversamplingFadeState::FadingIn)
            fadeLength = length;
        fadeSamplesRemaining = length;
    }

    bool advance (int numSamples)
    {
        fadeSamplesRemaining -= numSamples;
        return fadeSamplesRemaining <= 0;
    }

    template <typename Sample>
    void fadeIn (juce::AudioBuffer<Sample>& buffer, int numChannels, int start, int count)
    {
        if (count <= 0)
            return;
        applyRamp (buffer, numChannels, start, count, true);
        if (advance (count))
            fadeState = OversamplingFadeState::Idle;
    }

    /** The signal entering the rebuilt chain rises over the fade length too: the output ramp
        starts where the reported latency ends, and a chain that delays by a few samples more
        than it reports (a minimum-phase resampler) would otherwise let the signal's onset
        through as a step. */
    template <typename Sample>
    void rampInput (juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples)
    {
        for (int j = 0; j < numSamples && inputRampDone < rampLength; ++j, ++inputRampDone)
        {
            const float gain = (float) inputRampDone / (float) rampLength;
            for (int ch = 0; ch < numChannels; ++ch)
                buffer.getWritePointer (ch)[j] *= (Sample) gain;
        }
    }

    /** Ramps samples start .. start + count - 1 of the block, continuing the current fade. */
    template <typename Sample>
    void applyRamp (juce::AudioBuffer<Sample>& buffer, int numChannels, int start, int count, bool rising) const
    {
        const int done = fadeLength - fadeSamplesRemaining;
        for (int j = 0; j < count; ++j)
        {
            const int i = done + j;
            float gain;
            if (i < fadeLength)
            {
                const float ratio = (float) i / (float) fadeLength;
                gain = rising ? ratio : 1.0f - ratio;
            }
            else
            {
                gain = rising ? 1.0f : 0.0f;
            }

            for (int ch = 0; ch < numChannels; ++ch)
                buffer.getWritePointer (ch)[start + j] *= (Sample) gain;
        }
    }

    OversamplingFadeState fadeState = OversamplingFadeState::Idle;
    int fadeSamplesRemaining = 0;
    int fadeLength = 0;
    int flushLength = 0;
    int rampLength = 0;
    int inputRampDone = 0; // samples of the rebuilt chain's input ramped so far
    OversamplingConfig pending;
};
