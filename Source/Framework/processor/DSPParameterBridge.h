#pragma once

#include "ParameterExtractor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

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

/** A modulation source with one current output in 0..1, advanced by the block routine. */
struct ModulationSourceOutput
{
    float output = 0.0f;
};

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
            return *zone;
        if (runtimeZone != nullptr && *runtimeZone != nullptr)
            return **runtimeZone;
        return 0.0;
    }
};

/** Turns the controls the DSP units declare into host parameters, keeps the DSP outputs
    meters read, and every block writes each parameter's value (after modulation) into the
    zones it feeds. Filled once while the processor is constructed; read-only afterwards
    except for the modulation and slot cells it owns. */
class DSPParameterBridge
{
public:
    using ZoneCell = std::unique_ptr<double*>;
    using RangeCell = std::unique_ptr<const juce::NormalisableRange<float>*>;

    struct ParameterBinding
    {
        juce::AudioParameterFloat* parameter = nullptr;
        const std::vector<double*>* zones = nullptr;
        double** runtimeZone = nullptr;
        const juce::NormalisableRange<float>* const* runtimeRange = nullptr;
        const ModulationAssignment* assignment = nullptr;
    };

    explicit DSPParameterBridge (juce::AudioProcessor& owner);

    /** Creates the parameters and outputs of every unit, in the map's key order, then the
        block table. DSPMap is an ordered map from instance name to an owned dsp. */
    template <typename DSPMap>
    void createParametersForUnits (const DSPMap& units)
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

    // Look-ups for the editor.
    const DSPOutput* findOutput (const juce::String& id) const;
    juce::AudioParameterFloat* findParameter (const juce::String& id) const;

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

    // Modulation sources; the sources' own behaviour lives with the modulation code.
    std::vector<juce::AudioParameterFloat*> macros;
    std::vector<std::unique_ptr<ModulationSourceOutput>> lfos;
    std::vector<std::unique_ptr<ModulationSourceOutput>> envelopeFollowers;
    std::map<juce::String, ModulationAssignment> modulationAssignments;
    std::map<juce::String, std::unique_ptr<ModulationAssignment>> runtimeAssignments;

    // Cells through which slot-generic parameters reach the unit currently in a slot cell.
    std::map<juce::String, ZoneCell> slotGenericZoneCells;
    std::map<juce::String, RangeCell> slotGenericRangeCells;

    std::atomic<int> stateRestoreCount { 0 };

private:
    static constexpr int maxMacroSources = 16;
    float modulate (float value, const ModulationAssignment&, const float* macroValues, int macroCount) const noexcept;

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

    JUCE_DECLARE_NON_COPYABLE (DSPParameterBridge)
};
