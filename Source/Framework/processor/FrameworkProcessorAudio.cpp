#include "FrameworkProcessor.h"

#include "HostTransportState.h"

#include <algorithm>

namespace
{
    // Fixed delay of the tape-degradation stage, which the unit does not report itself.
    int degradationDelaySamples (double sampleRate)
    {
        return (int) (sampleRate * 0.02);
    }

    /** The factor the resamplers and the MAIN graph can both run at: the stored offline factor
        (1 to 64) rounded down to a power of two and capped at 16, the largest factor of the
        "oversampling" choice. Otherwise a factor such as 3 or 32 would prepare the MAIN graph
        for a rate the resampler does not produce (it runs 2x or 16x), detuning every unit. */
    int runnableFactor (int factor)
    {
        int runnable = 1;
        while (runnable * 2 <= factor && runnable < 16)
            runnable *= 2;
        return runnable;
    }

    template <typename Sample>
    void toDoubles (const Sample* source, double* destination, int numSamples)
    {
        std::copy (source, source + numSamples, destination);
    }

    template <typename Sample>
    void fromDoubles (const double* source, Sample* destination, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            destination[i] = (Sample) source[i];
    }
}

int FrameworkProcessor::getTotalLatencySamples()
{
    const int graphLatency = dspProcessor != nullptr ? dspProcessor->getLatencySamples() : 0;
    return oversamplingEngine.getLatencySamples() + degradationDelaySamples (getSampleRate()) + graphLatency;
}

OversamplingConfig FrameworkProcessor::configInForce() const
{
    OversamplingConfig config;
    config.nonRealtime = isNonRealtime();
    config.factor = getOversamplingFactor();

    if (config.nonRealtime && settingsStore != nullptr)
    {
        const int offlineFactor = settingsStore->offlineRenderFactor.load (std::memory_order_relaxed);
        if (offlineFactor >= 1)
            config.factor = runnableFactor (offlineFactor);
    }

    config.filterType = getOversamplingFilterType();
    return config;
}

bool FrameworkProcessor::applyOversamplingConfig (const OversamplingConfig& config, int maxBlock)
{
    const double rate = getSampleRate();
    oversamplingEngine.prepare (rate, maxBlock, getTotalNumOutputChannels(), config.factor, config.filterType);
    publishLatency (getTotalLatencySamples());

    // PRE and POST run at the host's rate, which a change of oversampling leaves as it is:
    // they keep their state (the loudness measurement, the auto-gain, the meters). MAIN
    // keeps its state too unless its rate changes (a filter change keeps the factor).
    const bool mainRebuilt = prepareMain (rate, config.factor, false);

    // Preparing re-initialises every unit, controls included: the block being processed must
    // still run with the user's values, not the units' defaults.
    parameterBridge.pushParametersToZones();
    return mainRebuilt;
}

bool FrameworkProcessor::prepareMain (double rate, int factor, bool always)
{
    // An engine whose resampler failed to prepare runs MAIN at the base rate (runMain): its
    // units must be prepared for that rate, or every delay and modulation is off by the factor.
    const int mainFactor = oversamplingEngine.isOversampling() ? factor : 1;
    const double mainRate = rate * mainFactor;
    if (! always && mainRate == preparedMainRate)
        return false;

    dspProcessor->prepareToPlay (rate, mainFactor);
    preparedMainRate = mainRate;
    return true;
}

void FrameworkProcessor::presettleMain()
{
    // The units' control smoothing restarts from zero when they are re-initialised (the
    // degradation stage's make-up gain glides in over about 23 ms times a few). Running
    // MAIN on silence meanwhile lets it settle before the real signal arrives; silence in
    // gives silence out, so the delay lines stay as empty as the preparation left them.
    int remaining = (int) (preparedMainRate * mainPresettleSeconds);
    const int chunk = (int) std::min (workBufferLeft.size(), workBufferRight.size());
    while (remaining > 0 && chunk > 0)
    {
        const int n = std::min (remaining, chunk);
        std::fill_n (workBufferLeft.data(), n, 0.0);
        std::fill_n (workBufferRight.data(), n, 0.0);
        dspProcessor->processMain (workBufferLeft.data(), workBufferRight.data(), n, 2);
        remaining -= n;
    }
}

void FrameworkProcessor::publishLatency (int latency)
{
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void FrameworkProcessor::announceLatencyChange()
{
    updateHostDisplay (ChangeDetails().withLatencyChanged (true));
}

void FrameworkProcessor::checkLatency()
{
    const int latency = getTotalLatencySamples();
    if (latency == lastComputedLatency)
        return;

    lastComputedLatency = latency;
    publishLatency (latency);
    announceLatencyChange();
}

void FrameworkProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Hosts set these before preparing; a caller that only prepares must not leave the
    // latency and the fades computed for a rate of 0.
    setRateAndBufferSizeDetails (sampleRate, maximumExpectedSamplesPerBlock);

    const auto config = configInForce();

    // Room for blocks up to 64 times the announced maximum without allocating on the audio thread.
    const auto workSize = (size_t) std::max (0, maximumExpectedSamplesPerBlock) * 64;
    workBufferLeft.reserve (workSize);
    workBufferRight.reserve (workSize);
    workBufferLeft.resize (workSize);
    workBufferRight.resize (workSize);

    oversamplingEngine.prepare (sampleRate, maximumExpectedSamplesPerBlock, getTotalNumOutputChannels(),
                                config.factor, config.filterType);
    active = config;
    changeCycle.reset();

    publishLatency (getTotalLatencySamples());
    announceLatencyChange();

    dspProcessor->preparePre (sampleRate);
    prepareMain (sampleRate, config.factor, true);
    dspProcessor->preparePost (sampleRate);
    parameterBridge.prepareModulationSources (sampleRate);
}

template <typename Sample>
void FrameworkProcessor::copyMonoInputToRight (juce::AudioBuffer<Sample>& buffer) const
{
    const auto* inputBus = getBus (true, 0);
    const auto* outputBus = getBus (false, 0);
    if (inputBus == nullptr || outputBus == nullptr)
        return;

    if (inputBus->getNumberOfChannels() == 1 && outputBus->getNumberOfChannels() == 2
        && buffer.getNumChannels() >= 2 && buffer.getNumSamples() > 0 && ! buffer.hasBeenCleared())
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
}

template <typename Sample>
void FrameworkProcessor::beginBlock (juce::AudioBuffer<Sample>& buffer)
{
    copyMonoInputToRight (buffer);
    HostTransportState::updateFrom (getPlayHead());

    // Modulation sources advance, then every bound value reaches its zones before any graph runs.
    parameterBridge.processEnvelopeFollowers (buffer);
    parameterBridge.processLFOs (buffer.getNumSamples());
    parameterBridge.pushParametersToZones();

    checkLatency();
}

template <typename Sample, typename Slice>
void FrameworkProcessor::forEachSlice (juce::AudioBuffer<Sample>& buffer, Slice&& slice)
{
    // Hosts do send longer blocks than announced (offline bounces, some renderers); the
    // resamplers refuse them, so such a block runs as blocks of the prepared size.
    const int sliceLength = getBlockSize();
    const int total = buffer.getNumSamples();
    if (sliceLength < 1 || total <= sliceLength)
    {
        slice (buffer);
        return;
    }

    Sample* const* channels = buffer.getArrayOfWritePointers();
    for (int start = 0; start < total; start += sliceLength)
    {
        // Refers to the block's own memory: no allocation for the usual channel counts.
        juce::AudioBuffer<Sample> part (channels, buffer.getNumChannels(), start, std::min (sliceLength, total - start));
        slice (part);
    }
}

void FrameworkProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    if (buffer.getNumChannels() == 0)
        return;

    forEachSlice (buffer, [this] (juce::AudioBuffer<float>& slice) { processSlice (slice); });
}

void FrameworkProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    if (buffer.getNumChannels() == 0)
        return;

    forEachSlice (buffer, [this] (juce::AudioBuffer<double>& slice) { processSlice (slice); });
}

void FrameworkProcessor::processSlice (juce::AudioBuffer<float>& buffer)
{
    beginBlock (buffer);

    const auto config = configInForce();
    const int fadeLength = OversamplingChangeCycle::fadeLengthFor (getSampleRate());

    if (changeCycle.isIdle() && config != active)
    {
        if (config.nonRealtime)
        {
            active = config;
            applyOversamplingConfig (config, getBlockSize());
            announceLatencyChange();
        }
        else
        {
            changeCycle.begin (config, fadeLength);
        }
    }

    const int numChannels = std::min (buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();

    changeCycle.runBlock (
        buffer, numChannels, numSamples,
        [&] { processCore (buffer, numChannels, numSamples); },
        [&]
        {
            active = changeCycle.getPending();
            if (applyOversamplingConfig (active, getBlockSize()))
                presettleMain(); // this block is silent anyway
            // The rebuilt chain gives silence for its whole latency (the degradation stage's
            // delay included): the fade-in must wait for the first real signal.
            return getTotalLatencySamples();
        });
}

void FrameworkProcessor::processSlice (juce::AudioBuffer<double>& buffer)
{
    beginBlock (buffer);

    // The double-precision path applies a change at once, without fade or silence.
    auto config = configInForce();
    if (config.factor != active.factor || config.filterType != active.filterType)
    {
        config.nonRealtime = active.nonRealtime;
        active = config;
        applyOversamplingConfig (config, getBlockSize());
        announceLatencyChange();
    }

    processCoreDouble (buffer, std::min (buffer.getNumChannels(), 2), buffer.getNumSamples());
}

void FrameworkProcessor::runGraphOnWorkBuffers (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples,
                                                void (DSPProcessor::*graph) (double*, double*, int, int))
{
    if (workBufferLeft.size() < (size_t) numSamples)
    {
        // Blocks run in slices of the prepared size; only a caller that never prepared gets here.
        workBufferLeft.resize ((size_t) numSamples);
        workBufferRight.resize ((size_t) numSamples);
    }

    const float* left = buffer.getReadPointer (0);
    const float* right = buffer.getReadPointer (numChannels == 2 ? 1 : 0);
    toDoubles (left, workBufferLeft.data(), numSamples);
    toDoubles (right, workBufferRight.data(), numSamples);

    (dspProcessor.get()->*graph) (workBufferLeft.data(), workBufferRight.data(), numSamples, numChannels);

    fromDoubles (workBufferLeft.data(), buffer.getWritePointer (0), numSamples);
    if (numChannels == 2)
        fromDoubles (workBufferRight.data(), buffer.getWritePointer (1), numSamples);
}

template <typename Sample>
void FrameworkProcessor::runMain (juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples)
{
    // An engine left without a resampler (a failed preparation) runs like factor 1.
    if (active.factor > 1 && oversamplingEngine.isOversampling() && oversamplingEngine.isUsingOversimple())
    {
        oversamplingEngine.upsampleChannels (buffer, numChannels);
        double* const* channels = oversamplingEngine.getOversimpleChannels();
        const int count = oversamplingEngine.getOversimpleNumSamples();
        if (channels != nullptr && channels[0] != nullptr && count > 0)
            dspProcessor->processMain (channels[0], numChannels == 2 ? channels[1] : channels[0], count, numChannels);
        oversamplingEngine.downsampleChannels (buffer, numChannels);
    }
    else if (active.factor > 1 && oversamplingEngine.isOversampling())
    {
        oversamplingEngine.upsample (buffer);
        const auto& block = oversamplingEngine.getOversampledBlock();
        if (block.channels != nullptr && block.numChannels > 0 && block.numSamples > 0)
        {
            double* left = block.channels[0] + block.startSample;
            double* right = block.numChannels > 1 && numChannels == 2 ? block.channels[1] + block.startSample : left;
            dspProcessor->processMain (left, right, (int) block.numSamples, numChannels);
        }
        oversamplingEngine.downsample (buffer);
    }
    else if constexpr (std::is_same_v<Sample, float>)
    {
        // The base rate: the MAIN graph works on double copies of the block.
        workBufferLeft.resize ((size_t) numSamples);
        workBufferRight.resize ((size_t) numSamples);
        runGraphOnWorkBuffers (buffer, numChannels, numSamples, &DSPProcessor::processMain);
    }
    else
    {
        double* left = buffer.getWritePointer (0);
        double* right = buffer.getWritePointer (numChannels == 2 ? 1 : 0);
        dspProcessor->processMain (left, right, numSamples, numChannels);
    }
}

void FrameworkProcessor::processCore (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    if (dspProcessor->hasPre())
        runGraphOnWorkBuffers (buffer, numChannels, numSamples, &DSPProcessor::processPre);

    runMain (buffer, numChannels, numSamples);

    if (dspProcessor->hasPost())
        runGraphOnWorkBuffers (buffer, numChannels, numSamples, &DSPProcessor::processPost);
}

void FrameworkProcessor::processCoreDouble (juce::AudioBuffer<double>& buffer, int numChannels, int numSamples)
{
    double* left = buffer.getWritePointer (0);
    double* right = buffer.getWritePointer (numChannels == 2 ? 1 : 0);

    if (dspProcessor->hasPre())
        dspProcessor->processPre (left, right, numSamples, numChannels);

    runMain (buffer, numChannels, numSamples);

    if (dspProcessor->hasPost())
        dspProcessor->processPost (left, right, numSamples, numChannels);
}

template <typename Sample>
void FrameworkProcessor::bypass (juce::AudioBuffer<Sample>& buffer) const
{
    const auto* inputBus = getBus (true, 0);
    const auto* outputBus = getBus (false, 0);
    const int inputChannels = inputBus != nullptr ? inputBus->getNumberOfChannels() : 0;
    const int numSamples = buffer.getNumSamples();

    if (inputChannels == 1 && outputBus != nullptr && outputBus->getNumberOfChannels() == 2 && buffer.getNumChannels() > 1)
    {
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
        return;
    }

    if (buffer.hasBeenCleared())
        return;

    const int lastChannel = std::min (getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int ch = inputChannels; ch < lastChannel; ++ch)
        buffer.clear (ch, 0, numSamples);
}

void FrameworkProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    bypass (buffer);
}

void FrameworkProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    bypass (buffer);
}
