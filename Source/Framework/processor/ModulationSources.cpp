/*
 * Computes modulated parameter values and runs two modulation sources. getModulatedValue applies
 * an optional assignment whose source value is read from a ModulationSnapshot of macro, LFO and
 * envelope-follower values. LFO::tick advances a free or tempo-synced phase, shapes it, scales it
 * around a bias and optionally smooths it. EnvelopeFollower follows the peak of up to two channels
 * and delays its result by whole blocks. Each source publishes a 0..1 value through a relaxed
 * atomic, and its prepare resets its running state.
 */
#include "ModulationSources.h"

#include <algorithm>
#include <cmath>

namespace
{
    /** The value of an assignment's source in this snapshot, or -1 when there is none. */
    float sourceValue (const ModulationAssignment& a, const ModulationSnapshot& snapshot) noexcept
    {
        // A negative index means unassigned, and an index beyond the snapshot's count also yields
        // -1; callers read -1 as no modulation.
        if (a.sourceIndex < 0)
            return -1.0f;
        switch (a.sourceType)
        {
            case ModulationSourceType::macro:
                return a.sourceIndex < snapshot.macroCount ? snapshot.macroValues[(size_t) a.sourceIndex] : -1.0f;
            case ModulationSourceType::lfo:
                return a.sourceIndex < snapshot.lfoCount ? snapshot.lfoOutputs[(size_t) a.sourceIndex] : -1.0f;
            case ModulationSourceType::envelopeFollower:
                return a.sourceIndex < snapshot.followerCount ? snapshot.followerOutputs[(size_t) a.sourceIndex] : -1.0f;
            default:
                return -1.0f;
        }
    }

    /** A source parameter's modulated value, or the fallback when the source has no such parameter. */
    double valueOf (const juce::AudioParameterFloat* p, const ModulationAssignment* a,
                    const ModulationSnapshot& snapshot, double fallback) noexcept
    {
        return p != nullptr ? (double) getModulatedValue (*p, a, snapshot) : fallback;
    }

    double clamp01 (double v) noexcept { return std::clamp (v, 0.0, 1.0); }

    // Wraps into [0, 1): for example -0.25 becomes 0.75 and 1.3 becomes 0.3.
    double fraction (double v) noexcept { return v - std::floor (v); }

    /** Rounds halves away from zero; not-a-number counts as 0. */
    long roundedIndex (double v) noexcept
    {
        return std::isfinite (v) ? std::lround (v) : 0;
    }
}

float getModulatedValue (const juce::AudioParameterFloat& parameter, const ModulationAssignment* a,
                         const ModulationSnapshot& snapshot) noexcept
{
    const float v = parameter.get();
    if (a == nullptr)
        return v;
    const float s = sourceValue (*a, snapshot);
    // Written as a negated comparison so that a NaN source value also falls back to the
    // unmodulated value.
    if (! (s >= 0.0f))
        return v;

    const auto& range = parameter.range;
    float x;
    if (a->bipolar)
    {
        // Bipolar: the source swings around a centre (0.5 for LFOs, 0 otherwise) and offsets the
        // parameter's own normalised value. For example, with the value at 0.4 normalised, min 0,
        // max 1, depth 0.5 and an LFO at 0.9, the result is 0.4 + 1 * 0.4 * 0.5 = 0.6.
        const float centre = a->sourceType == ModulationSourceType::lfo ? 0.5f : 0.0f;
        x = range.convertTo0to1 (range.getRange().clipValue (v)) + (a->max - a->min) * (s - centre) * a->depth;
    }
    else
    {
        // Unipolar: the source picks a point between min and max in normalised units, ignoring
        // both the parameter's own value and depth.
        x = a->min + (a->max - a->min) * s;
    }
    return range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, x));
}

// ---------------------------------------------------------------------------------------------
// LFO

void LFO::prepare() noexcept
{
    phaseAccumulator = 0.0;
    resetPending = true;
    fast = 0.5;
    output.store (0.5f, std::memory_order_relaxed);
}

float LFO::nextRandom (uint32_t& state) noexcept
{
    // Xorshift32 step. The state is then scaled by 2^-31 and shifted, mapping it to roughly -1..1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (float) ((double) state * (1.0 / 2147483648.0) - 1.0);
}

double LFO::shapeAt (int shape, double x) noexcept
{
    switch (shape)
    {
        case sine:     return std::sin (juce::MathConstants<double>::twoPi * x);
        case triangle: return x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
        case sawUp:    return 2.0 * x - 1.0;
        case sawDown:  return 1.0 - 2.0 * x;
        case square:   return x < 0.5 ? 1.0 : -1.0;
        default:       return 0.0;
    }
}

void LFO::tick (double dt, const TransportSnapshot& transport, const ModulationSnapshot& snapshot) noexcept
{
    if (wave == nullptr)
        return;
    // A disabled LFO sits at 0.5, the value bipolar assignments treat as no offset.
    if (! enabled)
    {
        output.store (0.5f, std::memory_order_relaxed);
        return;
    }

    const int shape = (int) std::clamp (roundedIndex (valueOf (wave, waveAssignment, snapshot, 0.0)), 0L, 5L);
    const bool synced = valueOf (sync, syncAssignment, snapshot, 0.0) >= 0.5;
    const double depthAmount = clamp01 (valueOf (depth, depthAssignment, snapshot, 1.0));
    const double centre = clamp01 (valueOf (bias, biasAssignment, snapshot, 0.5));
    const double smoothAmount = clamp01 (valueOf (smooth, smoothAssignment, snapshot, 0.0));
    const double phaseOffset = valueOf (phase, phaseAssignment, snapshot, 0.0);
    // Captured before the reset flag is cleared below, so the smoother can reseed on this tick.
    const bool wasReset = resetPending;

    // NaN never passes the clamp: it counts as the slowest tempo.
    const double tempo = transport.bpm >= minTempo ? std::min (transport.bpm, maxTempo) : minTempo;
    const double previous = phaseAccumulator;
    double beats = 1.0;
    double next;
    if (synced)
    {
        const long index = roundedIndex (valueOf (division, divisionAssignment, snapshot, 0.0));
        beats = index >= 0 && index < (long) syncBeats.size() ? syncBeats[(size_t) index] : 1.0;
        // Free-running synced phase: the cycles per second are tempo / 60 / beats. For example,
        // 120 bpm with a 2-beat division gives 1 Hz.
        next = previous + dt * (tempo / 60.0 / beats);
        // While the host plays, the phase is taken directly from the song position, overriding the
        // free-running estimate.
        if (transport.isPlaying && std::isfinite (transport.ppqPosition))
            next = transport.ppqPosition / beats; // the phase follows the song position
    }
    else
    {
        const double hz = rate != nullptr ? (double) getModulatedValue (*rate, rateAssignment, snapshot) : 1.0;
        next = previous + dt * (std::isfinite (hz) ? std::clamp (hz, 0.001, 100.0) : 1.0);
    }
    if (std::isfinite (next))
        phaseAccumulator = fraction (next);

    double value;
    if (shape == random)
    {
        // Sample-and-hold: a new value is drawn on reset, on each new sync cycle of the song
        // position, or when the free phase wraps.
        bool draw = resetPending;
        if (synced && transport.isPlaying && std::isfinite (transport.ppqPosition))
        {
            const double cycle = std::floor (transport.ppqPosition / beats);
            draw = draw || cycle != lastSyncCycle;
            lastSyncCycle = cycle;
        }
        else
        {
            draw = draw || phaseAccumulator < previous;
        }
        if (draw)
            heldRandom = nextRandom (randomState);
        value = heldRandom;
    }
    else
    {
        value = shapeAt (shape, fraction (phaseAccumulator + phaseOffset));
    }
    resetPending = false;

    // A shape value in -1..1 becomes centre ± depth/2; for example, depth 1 with bias 0.5 spans
    // the full 0..1.
    const double raw = clamp01 (depthAmount * 0.5 * value + centre);
    output.store ((float) clamp01 (smoothedOutput (raw, smoothAmount, dt, wasReset)), std::memory_order_relaxed);
}

double LFO::smoothedOutput (double raw, double smoothAmount, double dt, bool wasReset) noexcept
{
    if (wasReset)
    {
        // On reset, the smoothing state starts at the current raw value, so nothing glides in from
        // stale state.
        fast = slow = raw;
        rawPeak = smoothedPeak = 0.0;
        gain = 1.0;
    }
    // Negated so that NaN also bypasses smoothing. The state is kept equal to raw, so switching
    // smoothing on later starts from the current value.
    if (! (smoothAmount > 0.0))
    {
        fast = slow = raw;
        rawPeak = smoothedPeak = 0.0;
        gain = 1.0;
        return raw;
    }

    // A lowpass around a slow centre, with up to 4x of the amplitude the lowpass took restored.
    const double tau = std::sqrt (smoothAmount) * 0.4;
    // The time constant grows with the square root of smooth, up to 0.4 s at smooth 1. For
    // example, smooth 0.25 gives 0.2 s.
    const double alpha = tau > 1e-6 ? 1.0 - std::exp (-dt / tau) : 1.0;
    fast += (raw - fast) * alpha;
    // slow is a 0.5 s one-pole lowpass that serves as the centre the fast signal's swing is
    // measured around.
    slow += (1.0 - std::exp (-2.0 * dt)) * (raw - slow);
    const double decay = std::exp (-2.5 * dt);
    // Both peaks decay with a 0.4 s time constant; their ratio measures how much amplitude the
    // lowpass removed.
    rawPeak = std::max (std::abs (raw - slow), decay * rawPeak);
    smoothedPeak = std::max (std::abs (fast - slow), decay * smoothedPeak);
    double target = 1.0;
    if (smoothedPeak > 1e-4)
    {
        const double ratio = rawPeak / smoothedPeak;
        if (ratio >= 1.0)
            target = std::min (ratio, 4.0);
    }
    // gain glides toward the target with a 0.15 s time constant, so the restored amplitude changes
    // without jumps.
    gain += (1.0 - std::exp (-6.666666666666667 * dt)) * (target - gain);
    return clamp01 (gain * (fast - slow) + slow);
}

// ---------------------------------------------------------------------------------------------
// Envelope follower

void EnvelopeFollower::prepare() noexcept
{
    envelope = 0.0;
    smoothed = 0.0;
    holdCounter = 0;
    history.fill (0.0f);
    historyWriteIndex = 0;
    output.store (0.0f, std::memory_order_relaxed);
}

void EnvelopeFollower::tick (const float* const* channels, int numChannels, int numSamples, double sampleRate, const ModulationSnapshot& snapshot) noexcept
{
    follow (channels, numChannels, numSamples, sampleRate, snapshot);
}

void EnvelopeFollower::tick (const double* const* channels, int numChannels, int numSamples, double sampleRate, const ModulationSnapshot& snapshot) noexcept
{
    follow (channels, numChannels, numSamples, sampleRate, snapshot);
}

template <typename Sample>
void EnvelopeFollower::follow (const Sample* const* channels, int numChannels, int n, double r, const ModulationSnapshot& snapshot) noexcept
{
    if (! enabled)
    {
        output.store (0.0f, std::memory_order_relaxed);
        return;
    }
    // An invalid rate, an empty block or missing channel pointers leave the previous output in
    // place.
    if (! (r > 0.0) || n <= 0 || numChannels <= 0 || channels == nullptr)
        return;
    numChannels = std::min (numChannels, 2);
    for (int c = 0; c < numChannels; ++c)
        if (channels[c] == nullptr)
            return;

    const double attackMs = std::max (valueOf (attack, attackAssignment, snapshot, 0.0), 0.01);
    const double releaseMs = std::max (valueOf (release, releaseAssignment, snapshot, 0.0), 0.01);
    // One-pole coefficients are derived from times in ms; the 0.01 ms floor keeps the exponent
    // finite.
    const double attackCoef = std::exp (-1.0 / (attackMs * 0.001 * r));
    const double releaseCoef = std::exp (-1.0 / (releaseMs * 0.001 * r));
    const double g = std::pow (10.0, valueOf (gain, gainAssignment, snapshot, 0.0) * 0.05);
    const auto holdSamples = (int32_t) (std::max (valueOf (hold, holdAssignment, snapshot, 0.0), 0.0) * 0.001 * r);
    const double smoothing = clamp01 (valueOf (smooth, smoothAssignment, snapshot, 0.0));
    // Smoothing 1 gives a 0.25 s one-pole on the envelope; smoothing 0 passes the envelope
    // straight through (k = 1).
    const double k = smoothing * 0.25 > 1e-6 ? 1.0 - std::exp (-1.0 / (r * smoothing * 0.25)) : 1.0;

    for (int i = 0; i < n; ++i)
    {
        float in = 0.0f;
        for (int c = 0; c < numChannels; ++c)
            in = std::max (in, (float) std::abs (channels[c][i]));
        const double target = (double) in * g;
        // Rising input attacks and rearms the hold; falling input waits out the hold counter
        // before it releases.
        if (envelope < target)
        {
            holdCounter = holdSamples;
            envelope += (target - envelope) * (1.0 - attackCoef);
        }
        else if (holdCounter <= 0)
        {
            envelope += (target - envelope) * (1.0 - releaseCoef);
        }
        else
        {
            --holdCounter;
        }
        smoothed += (envelope - smoothed) * k;
    }

    // The output delay is whole blocks of the current length, through a ring of block values.
    const double blockMs = (double) n / r * 1000.0;
    int delayBlocks = 0;
    if (blockMs > 1e-6)
    {
        const double blocks = std::max (valueOf (delay, delayAssignment, snapshot, 0.0), 0.0) / blockMs;
        // The delay in ms is divided by the block length, rounded, and capped at historySize - 1.
        // For example, a 100 ms delay with 10 ms blocks reads the value from 10 blocks ago.
        delayBlocks = std::isfinite (blocks) ? (int) std::clamp (std::lround (std::min (blocks, 4096.0)), 0L, (long) historySize - 1) : 0;
    }
    history[(size_t) historyWriteIndex] = (float) clamp01 (smoothed);
    // Adding historySize keeps the index non-negative before the modulo.
    output.store (history[(size_t) ((historyWriteIndex - delayBlocks + historySize) % historySize)], std::memory_order_relaxed);
    historyWriteIndex = (historyWriteIndex + 1) % historySize;
}
