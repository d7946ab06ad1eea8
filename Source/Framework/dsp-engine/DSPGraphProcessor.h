#pragma once

#include "DSPGraph.h"
#include "FaustInterfaces.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace juce { class RangedAudioParameter; }

class LUFSAutoGainAdvancedDSP;
class LUFSMeasureDSP;

/** The signal-graph host the plug-in processor runs all DSP through: a PRE graph at the
    host rate, a MAIN graph at the oversampled rate and a POST graph at the host rate.
    Every unit processes in place on double samples. The PRE and MAIN entries turn
    non-finite input samples into silence before any unit sees them. */
class DSPProcessor
{
public:
    virtual ~DSPProcessor() = default;

    virtual void initialize() = 0;
    virtual void prepareToPlay (double sampleRate, int oversamplingFactor) = 0;
    virtual void processMain (double* left, double* right, int numSamples, int numChannels) = 0;
    virtual void preparePre (double sampleRate) = 0;
    virtual void processPre (double* left, double* right, int numSamples, int numChannels) = 0;
    virtual bool hasPre() const = 0;
    virtual void preparePost (double sampleRate) = 0;
    virtual void processPost (double* left, double* right, int numSamples, int numChannels) = 0;
    virtual bool hasPost() const = 0;
    virtual juce::String getName() const = 0;
    virtual int getLatencySamples() = 0;
    virtual const std::map<std::string, std::unique_ptr<dsp>>& getDSPMap() const = 0;
};

class DSPGraphProcessor : public DSPProcessor
{
public:
    /** Creates a new, uninitialised unit for a registry name, or nullptr when none is registered. */
    using UnitFactory = std::function<std::unique_ptr<dsp> (const std::string& registryName)>;

    /** The three roots a build installs; any of them may be null. */
    struct GraphLayout
    {
        std::unique_ptr<DSPGraph::Node> pre, main, post;
    };

    struct GraphBuildResult
    {
        bool success = false;
        juce::String error;   // one line
        juce::String details;
    };

    struct SwitchRampState
    {
        int currentChild = 0;
        int targetChild = 0;
        int samplesRemaining = 0;
        int rampLength = 0;
        bool ramping = false;
        bool initialised = false;
    };

    struct SwitchParameterInfo
    {
        std::string id;
        double* zone = nullptr;
        int nodeType = 0;
    };

    struct SwitchChildInfo
    {
        std::string switchName;
        std::vector<std::string> childInstanceNames;
    };

    /** One cell of a slot. The unit pointers and the order are read by the audio thread
        while other threads may change them, so they are atomic. */
    struct SlotCell
    {
        /** Who holds the cell's units: a preparation initialising them (audio or host thread)
            or a change replacing them (message thread). The two never overlap: a change
            is refused while the cell is being prepared, and a preparation that finds the
            cell changing leaves it for the next block (needsPrepare). */
        enum Access : int { free = 0, preparing = 1, changing = 2 };

        std::atomic<dsp*> current { nullptr };
        std::atomic<dsp*> previous { nullptr };
        int candidateIndex = -1;
        std::atomic<bool> pendingSwap { false };
        std::atomic<bool> swapFinished { true };
        juce::RangedAudioParameter* bypassParameter = nullptr;
        std::unique_ptr<dsp> ownedCurrent, ownedPrevious;
        int samplesRemaining = 0;
        int rampLength = 0;
        bool ramping = false;
        std::atomic<int> access { free };
        bool needsPrepare = false; // preparation and processing only
        // The audio thread's own copies of current and previous, taken with pendingSwap.
        dsp* playing = nullptr;
        dsp* fading = nullptr;
    };

    struct SlotRuntime
    {
        DSPGraph::Node* node = nullptr;
        std::string name;
        std::vector<std::string> candidates;
        int cellCount = 0;
        std::vector<std::unique_ptr<SlotCell>> cells;
        std::unique_ptr<std::atomic<int>[]> cellOrder; // entry i: the cell that runs i-th
    };

    /** Scratch length of every crossfade; longer calls are crossfaded in pieces of this size. */
    static constexpr int crossfadeBufferSize = 524288;

    DSPGraphProcessor();
    /** A host whose units come from the given factory instead of the product's registry. */
    explicit DSPGraphProcessor (UnitFactory factory);
    ~DSPGraphProcessor() override;

    /** The product's registry: the generated units, then the hand-written ones. */
    static std::unique_ptr<dsp> createRegisteredDSP (const std::string& registryName);

    // DSPProcessor
    void initialize() override;
    void prepareToPlay (double sampleRate, int oversamplingFactor) override;
    void processMain (double* left, double* right, int numSamples, int numChannels) override;
    void preparePre (double sampleRate) override;
    void processPre (double* left, double* right, int numSamples, int numChannels) override;
    bool hasPre() const override { return preGraph != nullptr; }
    void preparePost (double sampleRate) override;
    void processPost (double* left, double* right, int numSamples, int numChannels) override;
    bool hasPost() const override { return postGraph != nullptr; }
    juce::String getName() const override;
    int getLatencySamples() override;
    const std::map<std::string, std::unique_ptr<dsp>>& getDSPMap() const override { return dspInstances; }

    /** Builds the product's fixed PRE, MAIN and POST graphs and their units. */
    GraphBuildResult buildGraphs();
    /** Builds a given layout instead, the same way (custom graphs, tests). */
    GraphBuildResult buildGraphs (GraphLayout layout);

    GraphBuildResult instantiateMainDSPs();
    GraphBuildResult instantiateDSPs (const DSPGraph::Node* root);
    void updateNameFromMetadata();

    /** A new unit for a registry name, initialised at the MAIN rate (44100 before any
        preparation); nullptr when the name is not registered. The name is used unchanged. */
    std::unique_ptr<dsp> createDSPInstance (const std::string& registryName);

    void processNode (DSPGraph::Node* node, double* left, double* right, int numSamples, int numChannels, int& switchIndex);
    int getNodeLatency (const DSPGraph::Node* node);

    // Switches
    std::vector<SwitchParameterInfo> getSwitchParameterZones() const;
    std::vector<SwitchChildInfo> getSwitchChildrenInfo() const;
    void processSwitchNode (DSPGraph::Node* node, double* left, double* right, int numSamples, int numChannels, int switchIndex);

    // Slots
    int getNumSlots() const { return (int) slotRuntimes.size(); }
    SlotRuntime* getSlotRuntime (int slot);
    void setSlotCellBypassParameter (int slot, int cell, juce::RangedAudioParameter* parameter);
    void setSlotCellDSPCreatedCallback (std::function<void (int, int, int, dsp*)> callback);
    void setSlotCellDSPRemovedCallback (std::function<void (int, int, int)> callback);
    int findSlotIndex (const DSPGraph::Node* node) const;
    void processSlotNode (double* left, double* right, int numSamples, int numChannels, int slot);

    /** Puts a new unit of the given candidate (-1 empties the cell) into a slot cell and starts
        the crossfade from the unit it held. Not for the audio thread: it allocates. Refused
        (false) for a bad slot, cell or candidate, while the cell's last crossfade runs and
        while a preparation runs; the caller tries again later. */
    bool setSlotCellCandidate (int slot, int cell, int candidateIndex);

    std::map<std::string, std::unique_ptr<dsp>> dspInstances;
    std::unique_ptr<DSPGraph::Node> mainGraph, preGraph, postGraph;
    std::deque<double> switchZones;
    std::vector<double*> inputChannelPointers, outputChannelPointers;
    std::vector<double> crossfadeBufferLeft, crossfadeBufferRight;
    juce::String processorName;
    std::vector<SwitchRampState> switchRampStates;
    int preSwitchCount = 0, preMainSwitchCount = 0;
    double currentSampleRate = 44100.0;
    int oversamplingFactor = 1;
    std::vector<SlotRuntime> slotRuntimes;
    std::function<void (int slot, int cell, int dspIndex, dsp* unit)> onSlotCellDSPCreated;
    std::function<void (int slot, int cell, int dspIndex)> onSlotCellDSPRemoved;
    std::function<void()> onSlotsChanged;
    std::vector<std::vector<double>> slotCrossfadeLeft, slotCrossfadeRight;
    LUFSAutoGainAdvancedDSP* lufsAutoGainDSP = nullptr;
    LUFSMeasureDSP* lufsMeasureDSP = nullptr;

private:
    GraphBuildResult instantiateGraphDSPs (const DSPGraph::Node* root, const juce::String& errorSuffix);
    void setupSwitchParameters();
    void collectUnitsByRate();
    static void initUnits (const std::vector<dsp*>& units, double sampleRate);
    void prepareSwitchRampStates (double sampleRate);
    void initializeSlotsRuntimes();
    void prepareSlots();
    /** Resets the cell's crossfade and initialises its published units at the MAIN rate;
        when a change holds the cell, marks it to be prepared at its next block instead. */
    void prepareSlotCell (SlotCell& cell);
    void findAndLinkLoudnessUnits();
    void setChannelPointers (double* left, double* right, int numChannels);
    void runUnit (dsp& unit, double* left, double* right, int numSamples, int numChannels);
    void runGraph (DSPGraph::Node* root, double* left, double* right, int numSamples, int numChannels, int firstSwitchIndex);
    bool isCellBypassed (const SlotCell& cell) const;

    UnitFactory unitFactory;

    // The map's units by the rate they run at, resolved once per build: the processor
    // re-prepares between two blocks on the audio thread, where no list may be built.
    std::vector<dsp*> preUnits, mainUnits, postUnits;

    // For the message thread: the MAIN rate new slot units start at, and whether a
    // preparation is running (slot changes are refused meanwhile).
    std::atomic<double> unitRate { 44100.0 };
    std::atomic<bool> preparingMain { false };

    JUCE_DECLARE_NON_COPYABLE (DSPGraphProcessor)
};
