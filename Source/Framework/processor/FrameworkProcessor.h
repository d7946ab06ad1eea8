#pragma once

#include "CustomStateProvider.h"
#include "DSPParameterBridge.h"
#include "GlobalSettingsStore.h"
#include "LUFSAutoGainParamSync.h"
#include "OversamplingChangeCycle.h"
#include "PresetManager.h"
#include "StateRestoreBracket.h"
#include "dsp-engine/DSPGraphProcessor.h"
#include "oversampling/OversamplingEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

/** The plug-in's audio processor: owns the DSP graph, the parameter bridge, the oversampling
    engine, the undo manager, the preset manager and the settings store, and runs the PRE,
    MAIN (oversampled) and POST graphs per block. */
class FrameworkProcessor : public juce::AudioProcessor,
                           public CustomStateProvider
{
public:
    FrameworkProcessor();
    ~FrameworkProcessor() override;

    static BusesProperties createBusesProperties();

    // Identity and host answers
    const juce::String getName() const override;
    double getTailLengthSeconds() const override { return 2.0; }
    bool supportsDoublePrecisionProcessing() const override { return true; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Audio
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;

    // State
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Custom state (CustomStateProvider), shared by the state blob and the preset files.
    void saveCustomState (juce::ValueTree& parent) override;
    void restoreCustomState (const juce::ValueTree& parent) override;
    void beginStateRestore() override;
    void endStateRestore() override;

    /** Oversampling latency + 20 ms (the degradation stage's fixed delay) + graph latency. */
    int getTotalLatencySamples();

    /** 1, 2, 4, 8 or 16 from the "oversampling" choice. */
    int getOversamplingFactor() const;

    /** The engine filter type in force: the offline override while rendering offline, else
        the "oversamplingFilterType" index. */
    int getOversamplingFilterType() const;

    std::optional<juce::String> findParameterMetadata (const juce::String& parameterID) const;
    std::optional<juce::String> findParameterStyle (const juce::String& parameterID) const;

    // Members the editor, meters, controls and settings window reach.
    DSPProcessor* getDSPProcessor() { return dspProcessor.get(); }
    DSPParameterBridge& getParameterBridge() { return parameterBridge; }
    OversamplingEngine& getOversamplingEngine() { return oversamplingEngine; }
    juce::UndoManager& getUndoManager() { return undoManager; }
    PresetManager* getPresetManager() { return presetManager.get(); }
    GlobalSettingsStore* getSettingsStore() { return settingsStore.get(); }
    juce::AudioParameterChoice* getOversamplingParameter() { return oversamplingParameter; }
    juce::AudioParameterChoice* getOversamplingFilterParameter() { return oversamplingFilterParameter; }
    juce::AudioParameterFloat* getManualGainParameter() { return manualGainParameter; }
    juce::AudioParameterFloat* getAutoGainParameter() { return autoGainParameter; }
    juce::AudioParameterChoice* getAutoGainSpeedParameter() { return autoGainSpeedParameter; }
    /** A copy of the custom layout tree; a preset load may replace the tree meanwhile. */
    juce::ValueTree getNodeLayout() const;
    /** Replaces the custom layout tree with a copy of the given one. */
    void setNodeLayout (const juce::ValueTree& layout);

    /** The custom filter's phase the settings window sets (the transition band lives in the
        oversampling engine). */
    bool customMinimumPhase = false;

    float getEditorZoom() const { return editorZoom.load(); }
    void setEditorZoom (float zoom) { editorZoom.store (zoom); }

    OversamplingFadeState getOversamplingFadeState() const { return changeCycle.getState(); }

    /** The "oversamplingFilterType" texts; the index is the engine's filter type. */
    static juce::StringArray oversamplingFilterNames();

    /** Engine filter type of one of the five real filter names, or -1. */
    static int filterTypeForName (const juce::String& name);

private:
    void addOwnOversamplingParameters();
    void addAutoGainParameters();
    void applyStoredOversamplingSettings();
    void bindAutoGainSync();
    void handlePresetLoaded();

    /** The zoom the blob stores: the editor's, else the settings' default, else 1. */
    float zoomToSave() const;
    void restoreCustomStateFromXml (const juce::String& xmlText);
    void restorePreset (const juce::String& name, const juce::String& path);
    void requestAutoGainSnap();

    /** Factor, filter and offline flag that should be in force now. */
    OversamplingConfig configInForce() const;

    /** Prepares the engine and the three graphs for config (allocates). */
    /** Prepares the engine for the configuration and MAIN for the rate it then runs at;
        returns true when MAIN was re-initialised (its rate changed). */
    bool applyOversamplingConfig (const OversamplingConfig& config, int maxBlock);
    /** Prepares MAIN at the rate the engine really runs it at, unless `always` is false and
        MAIN is already prepared for that rate; returns true when it prepared. */
    bool prepareMain (double rate, int factor, bool always);

    void publishLatency (int latency);
    void announceLatencyChange();
    void checkLatency();

    /** Runs slice() on the block, or on consecutive slices of at most the prepared block size
        when the host sends a longer block than it announced. */
    template <typename Sample, typename Slice> void forEachSlice (juce::AudioBuffer<Sample>& buffer, Slice&& slice);
    void processSlice (juce::AudioBuffer<float>& buffer);
    void processSlice (juce::AudioBuffer<double>& buffer);
    /** Runs the re-initialised MAIN graph on mainPresettleSeconds of silence, so that its
        units' control smoothing settles before the first real signal reaches them. */
    void presettleMain();
    void processCore (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples);
    void processCoreDouble (juce::AudioBuffer<double>& buffer, int numChannels, int numSamples);
    template <typename Sample> void runMain (juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples);
    template <typename Sample> void copyMonoInputToRight (juce::AudioBuffer<Sample>& buffer) const;
    /** The work every block does before its audio: mono input, transport, modulation, parameter writes, latency. */
    template <typename Sample> void beginBlock (juce::AudioBuffer<Sample>& buffer);
    template <typename Sample> void bypass (juce::AudioBuffer<Sample>& buffer) const;
    void runGraphOnWorkBuffers (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples,
                                void (DSPProcessor::*graph) (double*, double*, int, int));

    std::unique_ptr<DSPProcessor> dspProcessor;
    DSPParameterBridge parameterBridge;
    // Replaced by preset loads on the message thread while the host may save the state on
    // another: read and written only under this lock, which the audio thread never takes.
    mutable std::mutex nodeLayoutLock;
    juce::ValueTree nodeLayout { "NodeLayout" };
    OversamplingEngine oversamplingEngine;
    juce::UndoManager undoManager;
    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<GlobalSettingsStore> settingsStore;

    juce::AudioParameterChoice* oversamplingParameter = nullptr;
    juce::AudioParameterChoice* oversamplingFilterParameter = nullptr;
    juce::AudioParameterFloat* manualGainParameter = nullptr;
    juce::AudioParameterFloat* autoGainParameter = nullptr;
    juce::AudioParameterChoice* autoGainSpeedParameter = nullptr;
    LUFSAutoGainParamSync autoGainParamSync;

    OversamplingConfig active;          // what engine and MAIN graph are prepared for
    OversamplingChangeCycle changeCycle;
    int lastComputedLatency = 0;
    double preparedMainRate = 0.0; // the rate MAIN's units were last prepared for
    // Silence run through a re-initialised MAIN during the change cycle's silent block: its
    // cost is that of as much processing, so it stays well below the smoothing's settling.
    static constexpr double mainPresettleSeconds = 0.03;
    std::vector<double> workBufferLeft, workBufferRight;

    std::atomic<float> editorZoom { 0.0f }; // 0 = not set

    // Last member: destroyed first, so a restore's pending end never reaches the bridge.
    StateRestoreBracket restoreBracket { parameterBridge.stateRestoreCount };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameworkProcessor)
};
