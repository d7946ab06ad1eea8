#pragma once

// The generic modulation sources a parameter can follow: macros (plain parameters), LFOs and
// envelope followers, and the assignment that links a parameter to one of them. The sources
// advance once per audio block; nothing here locks or allocates after construction.

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

/** The kinds of source an assignment can name. */
namespace ModulationSourceType
{
    enum : int { none = 0, macro = 1, lfo = 2, envelopeFollower = 3 };
}

/** A modulation source assigned to a parameter. sourceType: 0 none, 1 macro, 2 LFO, 3 envelope follower. */
struct ModulationAssignment
{
    int sourceType = 0;
    int sourceIndex = -1;
    float min = 0.0f;
    float max = 1.0f;
    bool bipolar = false;
    float depth = 1.0f;
};

/** A source as the editor's link menu lists it. */
struct NamedModulationSource
{
    int type = ModulationSourceType::none;
    int index = -1;
    juce::String name;
};

/** A source definition for the editor's link menu. */
struct ModulationSourceDefinition
{
    juce::String id;
    juce::String name;
    juce::String kind;
};

/** Tempo, song position and play state as the LFOs see them. */
struct TransportSnapshot
{
    double bpm = 120.0;
    double ppqPosition = 0.0;
    bool isPlaying = false;
};

/** The source values of one block, taken before any source advances, on the stack. Only the
    first 16 macros, 64 LFOs and 64 followers are usable by the sources' own parameters. */
struct ModulationSnapshot
{
    static constexpr int maxMacros = 16;
    static constexpr int maxLFOs = 64;
    static constexpr int maxFollowers = 64;

    std::array<float, maxMacros> macroValues {};
    int macroCount = 0;
    std::array<float, maxLFOs> lfoOutputs {};
    int lfoCount = 0;
    std::array<float, maxFollowers> followerOutputs {};
    int followerCount = 0;
};

/** The plain value of a source's own parameter after its assignment (if any) moved it. */
float getModulatedValue (const juce::AudioParameterFloat& parameter,
                         const ModulationAssignment* assignment,
                         const ModulationSnapshot& snapshot) noexcept;

/** A low-frequency oscillator with an output in 0..1, free-running or synced to the host tempo. */
struct LFO
{
    enum Shape { sine = 0, triangle, sawUp, sawDown, square, random };

    /** Beats per cycle of the sync divisions, "8 bar" to "1/8T". */
    static constexpr std::array<double, 13> syncBeats { 32.0, 16.0, 8.0, 4.0, 2.0, 1.0, 0.5, 0.25, 0.125,
                                                        1.5, 0.75, 2.0 / 3.0, 1.0 / 3.0 };
    static constexpr double minTempo = 20.0, maxTempo = 999.0;

    juce::AudioParameterFloat* wave = nullptr;
    juce::AudioParameterFloat* sync = nullptr;
    juce::AudioParameterFloat* rate = nullptr;
    juce::AudioParameterFloat* division = nullptr;
    juce::AudioParameterFloat* depth = nullptr;
    juce::AudioParameterFloat* phase = nullptr;
    juce::AudioParameterFloat* bias = nullptr;
    juce::AudioParameterFloat* smooth = nullptr;

    const ModulationAssignment* waveAssignment = nullptr;
    const ModulationAssignment* syncAssignment = nullptr;
    const ModulationAssignment* rateAssignment = nullptr;
    const ModulationAssignment* divisionAssignment = nullptr;
    const ModulationAssignment* depthAssignment = nullptr;
    const ModulationAssignment* phaseAssignment = nullptr;
    const ModulationAssignment* biasAssignment = nullptr;
    const ModulationAssignment* smoothAssignment = nullptr;

    double phaseAccumulator = 0.0;
    double heldRandom = 0.0;
    double lastSyncCycle = -1.0;
    double fast = 0.5, slow = 0.5;
    double rawPeak = 0.0, smoothedPeak = 0.0;
    double gain = 1.0;
    bool resetPending = true;
    uint32_t randomState = 0x9E3779B9u; // any non-zero seed
    bool enabled = true;
    std::atomic<float> output { 0.5f }; // read by the editor's timer

    /** Back to the start of a cycle; the random state and sync cycle carry on. */
    void prepare() noexcept;

    /** Advances by one block of dt seconds. */
    void tick (double dt, const TransportSnapshot& transport, const ModulationSnapshot& snapshot) noexcept;

    /** One step of Marsaglia's 32-bit xorshift (13, 17, 5) mapped to -1 <= v < 1. */
    static float nextRandom (uint32_t& state) noexcept;

    /** The raw shape in -1..1 at phase x (0 <= x < 1); the random shape is held elsewhere. */
    static double shapeAt (int shape, double x) noexcept;

private:
    double smoothedOutput (double raw, double smoothAmount, double dt, bool wasReset) noexcept;
};

/** A peak envelope follower with hold, smoothing and a delay quantised to whole blocks. */
struct EnvelopeFollower
{
    static constexpr int historySize = 2048;

    juce::AudioParameterFloat* attack = nullptr;  // ms
    juce::AudioParameterFloat* hold = nullptr;    // ms
    juce::AudioParameterFloat* release = nullptr; // ms
    juce::AudioParameterFloat* delay = nullptr;   // ms
    juce::AudioParameterFloat* gain = nullptr;    // dB
    juce::AudioParameterFloat* smooth = nullptr;  // 0..1

    const ModulationAssignment* attackAssignment = nullptr;
    const ModulationAssignment* holdAssignment = nullptr;
    const ModulationAssignment* releaseAssignment = nullptr;
    const ModulationAssignment* delayAssignment = nullptr;
    const ModulationAssignment* gainAssignment = nullptr;
    const ModulationAssignment* smoothAssignment = nullptr;

    double envelope = 0.0;
    double smoothed = 0.0;
    int32_t holdCounter = 0;
    std::array<float, historySize> history {};
    int32_t historyWriteIndex = 0;
    bool enabled = true;
    std::atomic<float> output { 0.0f };

    void prepare() noexcept;

    /** Follows one block of up to two channels at the given rate. */
    void tick (const float* const* channels, int numChannels, int numSamples, double sampleRate, const ModulationSnapshot&) noexcept;
    void tick (const double* const* channels, int numChannels, int numSamples, double sampleRate, const ModulationSnapshot&) noexcept;

private:
    template <typename Sample>
    void follow (const Sample* const* channels, int numChannels, int numSamples, double sampleRate, const ModulationSnapshot&) noexcept;
};
