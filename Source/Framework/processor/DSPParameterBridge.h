#pragma once

#include "ModulationSources.h"
#include "dsp-engine/BargraphZone.h"
#include "ParameterExtractor.h"
#include "dsp-engine/DSPGraphProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

/** One DSP output (bargraph) as meters find it by ID. */
struct DSPOutput
{
    juce::String id;
    juce::String label;
    double* zone = nullptr;
    float min = 0.0f, max = 0.0f;
    juce::String kind;
    juce::String unit;
    int slotIndex = -1, cellIndex = -1, candidateIndex = -1;
    juce::String dspName;
    double** runtimeZone = nullptr;

    /** The value a meter shows: the zone, else the zone the runtime cell points to. */
    double read() const noexcept
    {
        if (zone != nullptr)
            return BargraphZone::load (*zone);
        if (runtimeZone != nullptr)
            if (auto* current = BargraphZone::loadPointer (*runtimeZone))
                return BargraphZone::load (*current);
        return 0.0;
    }
};

/** IDs of the selector, position and bypass parameters of one slot, one per cell in cell order. */
struct SlotParameterSet
{
    std::string slotName;
    std::vector<juce::String> selectorIDs, positionIDs, bypassIDs;
};

/** What a slot-generic parameter needs of one candidate unit's controls, in declaration order. */
struct SlotCandidateInfo
{
    int controlCount = 0;
    std::vector<juce::NormalisableRange<float>> ranges;
    std::vector<float> defaults;
    std::vector<juce::String> labels;
    std::vector<juce::String> units;
    std::vector<juce::String> kinds;
    std::vector<std::vector<juce::String>> menuItems;
    std::vector<juce::String> themeIDs;
};

/** Turns the controls the DSP units declare into host parameters, keeps the DSP outputs
    meters read, and every block writes each parameter's value (after modulation) into the
    zones it feeds. Filled once while the processor is constructed; afterwards only the
    modulation assignments and the slot cells it owns change. */
class DSPParameterBridge
{
public:
    using ZoneCell = std::unique_ptr<double*>;
    using RangeCell = std::unique_ptr<const juce::NormalisableRange<float>*>;
    using SlotCandidateKey = std::tuple<int, int>;       // (slot, candidate)
    using SlotCellKey = std::tuple<int, int>;            // (slot, cell)
    using SlotCellCandidateKey = std::tuple<int, int, int>; // (slot, cell, candidate)
    using SlotGenericLocation = std::tuple<int, int, int>;  // (slot, cell, generic index)
    /** Where the LFOs read tempo, song position and play state; called on the audio thread. */
    using TransportReader = std::function<TransportSnapshot()>;

    struct ParameterBinding
    {
        juce::AudioParameterFloat* parameter = nullptr;
        const std::vector<double*>* zones = nullptr;
        double** runtimeZone = nullptr;
        const juce::NormalisableRange<float>* const* runtimeRange = nullptr;
        const ModulationAssignment* assignment = nullptr;
    };

    explicit DSPParameterBridge (juce::AudioProcessor& owner);

    /** Creates every parameter and output of the graph's units, then its switch and slot
        parameters, then the block table. Called once, before audio starts. */
    void createParameters (DSPProcessor& graph);

    /** Creates the parameters and outputs of every unit, in the map's key order, then the
        block table. DSPMap is an ordered map from instance name to an owned dsp. */
    template <typename DSPMap>
    void createParametersForUnits (const DSPMap& units)
    {
        createUnitParameters (units);
        buildBlockTable();
    }

    void createParameterForControl (const ControlInfo& control, const std::string& instanceName);
    void registerOutput (const BargraphInfo& bargraph, const std::string& instanceName);
    juce::String makeUniqueParameterID (const juce::String& base) const;
    juce::String makeUniqueOutputID (const juce::String& base) const;
    void buildBlockTable();

    /** Audio thread, once per block before any graph runs. Neither locks nor allocates. */
    void pushParametersToZones() noexcept;

    static std::vector<juce::String> parseMenuItems (const juce::String& style);

    // Switch and slot parameters
    void createSwitchParameters (const std::vector<DSPGraphProcessor::SwitchParameterInfo>& switches);
    void createSlotsParameters (DSPGraphProcessor& graph);
    void onSlotCellDSPCreated (int slot, int cell, int candidate, dsp* newDSP);
    void onSlotCellDSPRemoved (int slot, int cell, int candidate);
    /** The default, in the driven control's units, of the control a slot-generic parameter
        currently drives; empty when the ID is not generic, the cell is empty or the unit has
        no control at that index. */
    std::optional<float> getSlotCellParameterIndex (const juce::String& parameterID) const;

    // Modulation: sources advance on the audio thread, links are made on the message thread.
    void prepareModulationSources (double sampleRate);
    void processEnvelopeFollowers (const juce::AudioBuffer<float>& buffer) noexcept;
    void processEnvelopeFollowers (const juce::AudioBuffer<double>& buffer) noexcept;
    void processLFOs (int numSamples) noexcept;
    float getLFOValue (int index) const noexcept;
    void setModulationSource (const juce::String& parameterID, int sourceType, int sourceIndex);
    void setModulationDepth (const juce::String& parameterID, float depth);
    void clearModulation (const juce::String& parameterID);
    ModulationAssignment getModulationAssignment (const juce::String& parameterID) const;
    /** Replaces the LFOs' tempo source, the process-wide host transport (tests, custom hosts). */
    void setTransportReader (TransportReader reader);
    /** The process-wide host transport that every instance's block routine publishes. */
    static TransportSnapshot processTransport() noexcept;

    // Look-ups for the editor.
    const DSPOutput* findOutput (const juce::String& id) const;
    juce::AudioParameterFloat* findParameter (const juce::String& id) const;
    /** Any parameter the bridge created (float, choice, int or bool), by ID. */
    juce::RangedAudioParameter* findAnyParameter (const juce::String& id) const;
    /** The parameter a theme ID (with its instance suffix) names. */
    std::optional<juce::String> findParameterIDByThemeID (const juce::String& themeID) const;
    /** The DSP control's default in plain units; empty for parameters that are no DSP control. */
    std::optional<float> findDefaultValue (const juce::String& parameterID) const;
    /** The control's "enabledWhen": the theme ID (with suffix) of the control that enables it. */
    std::optional<juce::String> findEnabledWhen (const juce::String& parameterID) const;
    /** The menu items of a control with a menu style, in index order. */
    std::optional<std::vector<juce::String>> findMenuItems (const juce::String& parameterID) const;
    std::optional<juce::String> findUnit (const juce::String& parameterID) const;

    // Read access for the editor (filled once, never changed afterwards).
    const std::map<juce::String, std::vector<double*>>& getParameterZones() const { return parameterZones; }
    const std::map<juce::String, juce::String>& getParameterUnits() const { return parameterUnits; }
    const std::map<juce::String, float>& getParameterDefaults() const { return parameterDefaults; }
    const std::map<juce::String, juce::String>& getThemeIDToParameterID() const { return themeIDToParameterID; }
    const std::map<juce::String, juce::String>& getThemeKeyToParameterID() const { return themeKeyToParameterID; }
    const std::map<juce::String, juce::String>& getParameterThemeKeys() const { return parameterThemeKeys; }
    const std::map<juce::String, juce::String>& getParameterKinds() const { return parameterKinds; }
    const std::map<juce::String, juce::String>& getParameterInstances() const { return parameterInstances; }
    const std::map<juce::String, std::vector<juce::String>>& getParameterMenuItems() const { return parameterMenuItems; }
    const std::map<juce::String, juce::String>& getParameterEnabledWhen() const { return parameterEnabledWhen; }
    const std::vector<DSPOutput>& getOutputs() const { return outputs; }
    const std::vector<SlotParameterSet>& getSlotParameterSets() const { return slotParameterSets; }
    const std::map<SlotCellCandidateKey, std::vector<juce::String>>& getSlotGenericIDs() const { return slotGenericIDs; }
    const std::map<SlotCandidateKey, SlotCandidateInfo>& getSlotCandidateInfo() const { return slotCandidateInfo; }
    const std::map<SlotCellKey, int>& getSlotCellCurrentDSP() const { return slotCellCurrentDSP; }
    const std::map<juce::String, SlotGenericLocation>& getSlotGenericLocations() const { return slotGenericLocations; }
    const std::map<SlotCellCandidateKey, std::vector<juce::String>>& getSlotOutputIDs() const { return slotOutputIDs; }

    // Slot cells: what a slot-generic parameter and a slot output currently reach.
    std::map<juce::String, ZoneCell> slotGenericZoneCells;
    std::map<SlotCellCandidateKey, std::vector<juce::String>> slotGenericIDs;
    std::map<SlotCandidateKey, SlotCandidateInfo> slotCandidateInfo;
    std::map<juce::String, RangeCell> slotGenericRangeCells;
    std::map<SlotCellKey, int> slotCellCurrentDSP;
    std::map<juce::String, SlotGenericLocation> slotGenericLocations;

    /** Above 0 while a state restore runs: slot changes then keep restored values and links. */
    std::atomic<int> stateRestoreCount { 0 };

    // Modulation sources and links. The source lists never change once audio runs.
    std::vector<juce::AudioParameterFloat*> macros;
    std::vector<std::unique_ptr<LFO>> lfos;
    double lfoSampleRate = 44100.0;
    std::vector<std::unique_ptr<EnvelopeFollower>> envelopeFollowers;
    double envelopeSampleRate = 44100.0;
    std::vector<ModulationSourceDefinition> modulationSourceDefinitions;
    std::vector<NamedModulationSource> namedModulationSources;
    std::map<juce::String, ModulationAssignment> modulationAssignments;
    std::map<juce::String, std::unique_ptr<ModulationAssignment>> runtimeAssignments;

    std::map<juce::String, ZoneCell> slotOutputCells;
    std::map<SlotCellCandidateKey, std::vector<juce::String>> slotOutputIDs;
    std::vector<SlotParameterSet> slotParameterSets;

private:
    static constexpr int maxMacroSources = ModulationSnapshot::maxMacros;

    template <typename DSPMap>
    void createUnitParameters (const DSPMap& units)
    {
        for (const auto& [instanceName, unit] : units)
        {
            if (unit == nullptr)
                continue;
            ParameterExtractor extractor;
            unit->buildUserInterface (&extractor);
            for (const auto& control : extractor.controls)
                createParameterForControl (control, instanceName);
            for (const auto& bargraph : extractor.bargraphs)
                registerOutput (bargraph, instanceName);
        }
    }

    float modulate (float value, const ModulationAssignment&, const float* macroValues, int macroCount) const noexcept;
    ModulationSnapshot takeSnapshot() const noexcept;
    template <typename Sample>
    void followEnvelopes (const juce::AudioBuffer<Sample>& buffer) noexcept;
    void recordSlotParameter (juce::RangedAudioParameter* parameter, const juce::String& themeKey, const char* kind, float defaultValue);

    juce::AudioProcessor& processor;
    std::map<juce::String, std::vector<double*>> parameterZones;
    std::vector<ParameterBinding> blockTable;
    std::map<juce::String, juce::String> parameterUnits;
    std::map<juce::String, float> parameterDefaults;
    std::map<juce::String, juce::String> themeIDToParameterID;
    std::map<juce::String, juce::String> themeKeyToParameterID;
    std::map<juce::String, juce::String> parameterThemeKeys;
    std::map<juce::String, juce::String> parameterKinds;
    std::map<juce::String, juce::String> parameterInstances;
    std::map<juce::String, std::vector<juce::String>> parameterMenuItems;
    std::map<juce::String, juce::String> parameterEnabledWhen;
    std::vector<DSPOutput> outputs;
    std::map<juce::String, juce::AudioParameterFloat*> parametersByID;
    std::map<juce::String, juce::RangedAudioParameter*> otherParametersByID;
    TransportReader transportReader;

    JUCE_DECLARE_NON_COPYABLE (DSPParameterBridge)
};
