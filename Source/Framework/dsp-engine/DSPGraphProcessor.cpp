/*
 * Runs three node trees per block over one map of units keyed by instance name: pre and post at
 * the host rate, and main at the oversampled rate. buildGraphs installs the trees, creates each
 * leaf's unit once, gives every switch a zone, builds the slot records and links the loudness
 * units. prepareToPlay, preparePre and preparePost then initialise each group at its own rate.
 * Switch ramp states are one array numbered depth first across pre, main and post. Slot cells take
 * new units published by the message thread through atomics, and the audio thread crossfades to
 * them.
 */
#include "DSPGraphProcessor.h"

#include "DSPRegistry.h"
#include "LUFSAutoGainAdvancedDSP.h"
#include "LUFSMeasureDSP.h"
#include "LevelMeterDSP.h"
#include "MetadataExtractor.h"
#include "Product/AllFaustDSPs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

using DSPGraph::Node;
using DSPGraph::NodeType;

namespace
{
    bool isSwitchKind (NodeType type)
    {
        return type == NodeType::Switch || type == NodeType::Toggle || type == NodeType::SliderToggle;
    }

    /** Visits node and its whole subtree depth first, children in order, entering every node. */
    template <typename NodeT, typename Visitor>
    void forEachNode (NodeT* node, Visitor&& visit)
    {
        if (node == nullptr)
            return;
        visit (*node);
        for (const auto& child : node->children)
            forEachNode (child.get(), visit);
    }

    /** Switch nodes in a subtree, the node itself included; walks the tree without allocating. */
    int countSwitchNodes (const Node* node)
    {
        int count = 0;
        forEachNode (node, [&] (const Node& n) { count += isSwitchKind (n.type) ? 1 : 0; });
        return count;
    }

    int rampLengthFor (double sampleRate)
    {
        // Example: 48000 Hz gives 240 samples; any rate below 200 Hz still gives 1, so the ramp
        // divisor is never zero.
        return std::max (1, (int) (sampleRate * 0.005)); // 5 ms
    }

    /** Blends n samples of the faded-out signal (the copies) into the block, which holds the
        faded-in signal; the new signal's share at sample i is (fadePosition + i) / rampLength. */
    void mixCrossfade (double* left, double* right, const double* oldLeft, const double* oldRight,
                       int n, int fadePosition, int rampLength, bool stereo)
    {
        for (int i = 0; i < n; ++i)
        {
            // Example: with rampLength 240 and fadePosition 120, the first sample is half of each
            // signal, and the last sample of a full ramp is 239/240 new.
            const double g = (double) (fadePosition + i) / (double) rampLength;
            left[i] = (1.0 - g) * oldLeft[i] + g * left[i];
            if (stereo)
                right[i] = (1.0 - g) * oldRight[i] + g * right[i];
        }
    }

    /** Non-finite samples become silence. A single NaN or infinity from the host would
        otherwise settle in the recursive state of the tape units (and the resamplers
        between the graphs) and leave the output NaN until the plug-in is reloaded. */
    void silenceNonFinite (double* left, double* right, int numSamples, int numChannels)
    {
        // The right channel is scanned only for stereo; in mono its null entry is skipped.
        for (double* channel : { left, numChannels >= 2 ? right : nullptr })
            if (channel != nullptr)
                for (int i = 0; i < numSamples; ++i)
                    if (! std::isfinite (channel[i]))
                        channel[i] = 0.0;
    }

    juce::String fromStd (const std::string& text)
    {
        // The conversion is bounded by the string's length, not by a terminator.
        return juce::String::fromUTF8 (text.data(), (int) text.size());
    }

    /** Restarts the process-wide level-meter numbering so the build's first meter is number 1. */
    void resetLevelMeterNumbering()
    {
        LevelMeterDSP::resetInstanceCounter();
    }
}

/** Finds the loudness measurement and auto-gain units in the map (the last of each kind in
    map order wins) and points the auto-gain engine's references at the measured readings. */
void DSPGraphProcessor::findAndLinkLoudnessUnits()
{
    for (auto& entry : dspInstances)
    {
        if (auto* measure = dynamic_cast<LUFSMeasureDSP*> (entry.second.get()))
            lufsMeasureDSP = measure;
        if (auto* autoGain = dynamic_cast<LUFSAutoGainAdvancedDSP*> (entry.second.get()))
            lufsAutoGainDSP = autoGain;
    }

    // PRE writes the readings and POST reads them, on the audio thread within one block.
    if (lufsMeasureDSP != nullptr && lufsAutoGainDSP != nullptr)
        lufsAutoGainDSP->linkReferencesTo (*lufsMeasureDSP);
}

// ---------------------------------------------------------------------------------------------

DSPGraphProcessor::DSPGraphProcessor() : DSPGraphProcessor (&DSPGraphProcessor::createRegisteredDSP) {}

DSPGraphProcessor::DSPGraphProcessor (UnitFactory factory)
    : inputChannelPointers (2, nullptr),  // sized here so that processing after a failed build
      outputChannelPointers (2, nullptr), // never indexes an empty list
      unitFactory (std::move (factory))
{
}

DSPGraphProcessor::~DSPGraphProcessor() = default;

std::unique_ptr<dsp> DSPGraphProcessor::createRegisteredDSP (const std::string& registryName)
{
    // Generated units are tried first; a hand-written unit is made only when no generated unit has
    // that name.
    if (auto unit = createFaustDSP (registryName))
        return unit;
    return createCppDSP (registryName);
}

std::unique_ptr<dsp> DSPGraphProcessor::createDSPInstance (const std::string& registryName)
{
    auto unit = unitFactory ? unitFactory (registryName) : nullptr;
    if (unit != nullptr)
    {
        // Slot changes create units on the message thread while the audio thread may be
        // preparing: the rate comes from its own atomic.
        const double rate = unitRate.load (std::memory_order_acquire);
        // Before any preparation has stored a rate, 44100 is used.
        unit->init (rate > 0.0 ? (int) rate : 44100);
    }
    return unit;
}

// ---------------------------------------------------------------------------------------------
// Build

void DSPGraphProcessor::initialize()
{
    buildGraphs();
}

DSPGraphProcessor::GraphBuildResult DSPGraphProcessor::buildGraphs()
{
    GraphLayout layout;
    layout.main = createMainGraph();
    layout.pre = createPreGraph();
    layout.post = createPostGraph();
    return buildGraphs (std::move (layout));
}

DSPGraphProcessor::GraphBuildResult DSPGraphProcessor::buildGraphs (GraphLayout layout)
{
    resetLevelMeterNumbering();

    // Whatever part of the build succeeds, the preparations reach the units it made.
    const juce::ScopeGuard resolveUnits { [this] { collectUnitsByRate(); } };

    // Slot records point into the trees about to be replaced.
    slotRuntimes.clear();
    // The old trees are released here, but units already in dspInstances stay in the map and are
    // reused by name during the instantiation below.
    mainGraph = std::move (layout.main);
    preGraph = std::move (layout.pre);
    postGraph = std::move (layout.post);

    // Main is instantiated first and its errors carry no suffix; pre and post errors get the
    // post-oversampling suffix.
    auto result = instantiateMainDSPs();
    if (! result.success)
        return result;

    for (const auto* root : { preGraph.get(), postGraph.get() })
    {
        if (root == nullptr)
            continue;
        result = instantiateDSPs (root);
        if (! result.success)
            return result;
    }

    // Zones are given only after every unit exists, so a failed build leaves its switches without
    // zones and processSwitchNode skips them.
    setupSwitchParameters();

    // Every unit gets a provisional 44100 rate; prepareToPlay, preparePre and preparePost
    // re-initialise each group at its real rate.
    for (auto& entry : dspInstances)
        entry.second->init (44100);

    slotRuntimes.clear();
    initializeSlotsRuntimes();

    findAndLinkLoudnessUnits();
    updateNameFromMetadata();

    // Keeps both pointer lists at two entries, which setChannelPointers indexes without checks.
    inputChannelPointers.resize (2, nullptr);
    outputChannelPointers.resize (2, nullptr);

    return { true, {}, {} };
}

DSPGraphProcessor::GraphBuildResult DSPGraphProcessor::instantiateMainDSPs()
{
    return instantiateGraphDSPs (mainGraph.get(), {});
}

DSPGraphProcessor::GraphBuildResult DSPGraphProcessor::instantiateDSPs (const Node* root)
{
    return instantiateGraphDSPs (root, " (post-oversampling)");
}

DSPGraphProcessor::GraphBuildResult DSPGraphProcessor::instantiateGraphDSPs (const Node* root, const juce::String& errorSuffix)
{
    std::vector<std::string> names;
    // Names already in the map are skipped, so a name repeated across trees shares one unit. The
    // first name the factory can't make ends the build, and the units made before it are kept.
    collectDSPInstanceNames (root, names);

    for (const auto& instanceName : names)
    {
        if (dspInstances.count (instanceName) != 0)
            continue;

        const auto registryName = DSPGraph::registryNameOf (instanceName);
        auto unit = unitFactory ? unitFactory (registryName) : nullptr;
        if (unit == nullptr)
        {
            return { false,
                     "DSP '" + fromStd (registryName) + "' not found in registry" + errorSuffix,
                     "Instance name: '" + fromStd (instanceName) + "'\n"
                         + "The unit must be listed among the generated units (AllFaustDSPs) or exist as a hand-written unit (createCppDSP)." };
        }
        dspInstances[instanceName] = std::move (unit);
    }
    return { true, {}, {} };
}

void DSPGraphProcessor::updateNameFromMetadata()
{
    if (dspInstances.empty())
        return;

    MetadataExtractor extractor;
    // The first entry in the map's iteration order supplies the name; without a "name" key the
    // previous name stays.
    dspInstances.begin()->second->metadata (&extractor);
    if (const auto* name = extractor.find ("name"))
        processorName = fromStd (*name);
}

juce::String DSPGraphProcessor::getName() const
{
    return processorName.isNotEmpty() ? processorName : juce::String ("Audio Plugin");
}

// ---------------------------------------------------------------------------------------------
// Preparation

void DSPGraphProcessor::collectUnitsByRate()
{
    const auto unitsOf = [this] (const Node* root)
    {
        std::vector<std::string> names;
        collectDSPInstanceNames (root, names);
        std::vector<dsp*> units;
        for (const auto& name : names) // a unit reached twice is initialised twice
            if (auto it = dspInstances.find (name); it != dspInstances.end())
                units.push_back (it->second.get());
        return units;
    };

    // The host-rate lists come from the pre and post trees, and the main list takes every other
    // unit in the map, so all of those are initialised at the oversampled rate.
    preUnits = unitsOf (preGraph.get());
    postUnits = unitsOf (postGraph.get());

    // Every unit of the map that neither host-rate graph reaches runs at the MAIN rate.
    mainUnits.clear();
    for (auto& [name, unit] : dspInstances)
        if (std::find (preUnits.begin(), preUnits.end(), unit.get()) == preUnits.end()
            && std::find (postUnits.begin(), postUnits.end(), unit.get()) == postUnits.end())
            mainUnits.push_back (unit.get());
}

void DSPGraphProcessor::initUnits (const std::vector<dsp*>& units, double sampleRate)
{
    for (auto* unit : units)
        unit->init ((int) sampleRate);
}

void DSPGraphProcessor::prepareToPlay (double sampleRate, int factor)
{
    // Raised first so that setSlotCellCandidate refuses changes while the main units, ramp states
    // and slot cells are re-initialised; it is lowered only at the end.
    preparingMain.store (true, std::memory_order_seq_cst);
    // Example: 48000 Hz with factor 4 runs the main units at 192000 Hz; pre and post get the host
    // rate through their own calls.
    currentSampleRate = (double) factor * sampleRate;
    oversamplingFactor = factor;
    unitRate.store (currentSampleRate, std::memory_order_release);

    initUnits (mainUnits, currentSampleRate);

    // The scratch has a fixed length; processSwitchNode splits longer blocks into passes no longer
    // than this.
    crossfadeBufferLeft.resize (crossfadeBufferSize, 0.0);
    crossfadeBufferRight.resize (crossfadeBufferSize, 0.0);

    // Passing the host rate makes pre and post switches ramp over 5 ms of host samples, while main
    // switches use the oversampled rate stored above.
    prepareSwitchRampStates (sampleRate);
    prepareSlots();
    preparingMain.store (false, std::memory_order_seq_cst);
}

void DSPGraphProcessor::preparePre (double sampleRate)
{
    initUnits (preUnits, sampleRate);
}

void DSPGraphProcessor::preparePost (double sampleRate)
{
    initUnits (postUnits, sampleRate);
}

// ---------------------------------------------------------------------------------------------
// Processing

void DSPGraphProcessor::setChannelPointers (double* left, double* right, int numChannels)
{
    inputChannelPointers[0] = outputChannelPointers[0] = left;
    // Inputs and outputs are the same buffers, so every unit processes in place; in mono both
    // channels name the left buffer.
    inputChannelPointers[1] = outputChannelPointers[1] = numChannels >= 2 ? right : left;
}

void DSPGraphProcessor::runUnit (dsp& unit, double* left, double* right, int numSamples, int numChannels)
{
    setChannelPointers (left, right, numChannels);
    unit.compute (numSamples, inputChannelPointers.data(), outputChannelPointers.data());
}

void DSPGraphProcessor::runGraph (Node* root, double* left, double* right, int numSamples, int numChannels, int firstSwitchIndex)
{
    setChannelPointers (left, right, numChannels);
    // This is a local copy, because processNode advances the index as it walks the tree.
    int switchIndex = firstSwitchIndex;
    processNode (root, left, right, numSamples, numChannels, switchIndex);
}

void DSPGraphProcessor::processPre (double* left, double* right, int numSamples, int numChannels)
{
    // Pre and main silence non-finite input; post does no such pass.
    silenceNonFinite (left, right, numSamples, numChannels);
    if (preGraph != nullptr)
        runGraph (preGraph.get(), left, right, numSamples, numChannels, 0);
}

void DSPGraphProcessor::processMain (double* left, double* right, int numSamples, int numChannels)
{
    silenceNonFinite (left, right, numSamples, numChannels);
    setChannelPointers (left, right, numChannels);
    // Main's switch states start after the pre graph's, and post's start after those of pre and
    // main together.
    if (mainGraph != nullptr)
        runGraph (mainGraph.get(), left, right, numSamples, numChannels, preSwitchCount);
}

void DSPGraphProcessor::processPost (double* left, double* right, int numSamples, int numChannels)
{
    if (postGraph != nullptr)
        runGraph (postGraph.get(), left, right, numSamples, numChannels, preMainSwitchCount);
}

void DSPGraphProcessor::processNode (Node* node, double* left, double* right, int numSamples, int numChannels, int& switchIndex)
{
    if (node == nullptr)
        return;

    switch (node->type)
    {
        case NodeType::Serial:
            // Each child works in place on the same buffers, so one child's output is the next
            // child's input.
            for (auto& child : node->children)
                processNode (child.get(), left, right, numSamples, numChannels, switchIndex);
            return;

        case NodeType::Switch:
        case NodeType::Toggle:
        case NodeType::SliderToggle:
            processSwitchNode (node, left, right, numSamples, numChannels, switchIndex);
            // The index moves past this switch and every switch below it, whether run or not, so
            // later siblings keep their depth-first numbers.
            switchIndex += countSwitchNodes (node);
            return;

        case NodeType::Slot:
            if (const int slot = findSlotIndex (node); slot >= 0)
                processSlotNode (left, right, numSamples, numChannels, slot);
            // Slot cells use no switch numbers, but any switch nodes under the Slot node are still
            // counted.
            switchIndex += countSwitchNodes (node);
            return;

        case NodeType::Parallel:
            // The children are not run; the switches inside keep their own ramp states, so the
            // switches after this node still line up with the depth-first numbering.
            switchIndex += countSwitchNodes (node);
            return;

        case NodeType::DSP:
            if (auto it = dspInstances.find (node->instanceName); it != dspInstances.end())
                runUnit (*it->second, left, right, numSamples, numChannels);
            return;

        default:
            return;
    }
}

int DSPGraphProcessor::getNodeLatency (const Node* node)
{
    if (node == nullptr)
        return 0;

    switch (node->type)
    {
        case NodeType::Serial:
        {
            int sum = 0;
            for (const auto& child : node->children)
                sum += getNodeLatency (child.get());
            return sum;
        }
        case NodeType::Parallel:
        {
            int largest = 0;
            for (const auto& child : node->children)
                largest = std::max (largest, getNodeLatency (child.get()));
            return largest;
        }
        case NodeType::Switch:
        case NodeType::Toggle:
        case NodeType::SliderToggle:
        {
            if (node->switchZone == nullptr || node->children.empty())
                return 0;
            // This mirrors processSwitchNode: a zone of 0.5 or more picks child 1, clamped to
            // index 0 for a lone child. It reports the selected child even while a crossfade to it
            // is still running.
            const size_t selected = std::min<size_t> (*node->switchZone >= 0.5 ? 1 : 0, node->children.size() - 1);
            return getNodeLatency (node->children[selected].get());
        }
        case NodeType::Slot:
        {
            const int slot = findSlotIndex (node);
            if (slot < 0)
                return 0;
            int sum = 0;
            // Only published, unbypassed units count; a cell that is mid-crossfade reports its new
            // unit.
            for (const auto& cell : slotRuntimes[(size_t) slot].cells)
                if (auto* unit = cell->current.load (std::memory_order_acquire); unit != nullptr && ! isCellBypassed (*cell))
                    sum += unit->getLatencySamples();
            return sum;
        }
        case NodeType::DSP:
        {
            auto it = dspInstances.find (node->instanceName);
            return it != dspInstances.end() ? it->second->getLatencySamples() : 0;
        }
        default:
            return 0;
    }
}

int DSPGraphProcessor::getLatencySamples()
{
    // Main latency is counted in oversampled samples; dividing by the factor and rounding up gives
    // host samples. Example: 10 samples at factor 4 give (10 + 3) / 4 = 3.
    const int factor = oversamplingFactor < 2 ? 1 : oversamplingFactor;
    return getNodeLatency (preGraph.get()) + getNodeLatency (postGraph.get())
         + (getNodeLatency (mainGraph.get()) + factor - 1) / factor;
}

// ---------------------------------------------------------------------------------------------
// Switches

void DSPGraphProcessor::setupSwitchParameters()
{
    // Zones are handed out in the same pre, main, post depth-first order the ramp states use, and
    // each starts at 0.0, so every switch first selects child 0.
    for (auto* root : { preGraph.get(), mainGraph.get(), postGraph.get() })
        forEachNode (root, [this] (Node& node)
        {
            if (isSwitchKind (node.type))
            {
                switchZones.push_back (0.0);
                node.switchZone = &switchZones.back();
            }
        });
}

std::vector<DSPGraphProcessor::SwitchParameterInfo> DSPGraphProcessor::getSwitchParameterZones() const
{
    std::vector<SwitchParameterInfo> infos;
    for (const auto* root : { preGraph.get(), mainGraph.get(), postGraph.get() })
        forEachNode (root, [&infos] (const Node& node)
        {
            if (! isSwitchKind (node.type) || node.switchZone == nullptr)
                return;
            const bool unnamed = node.dspName.empty() || node.dspName == "root";
            // Unnamed switches are numbered by their position in this list; the third entry, if it
            // has no name, becomes "switch2".
            infos.push_back ({ unnamed ? "switch" + std::to_string (infos.size()) : node.dspName + "_switch",
                               node.switchZone,
                               (int) node.type });
        });
    return infos;
}

std::vector<DSPGraphProcessor::SwitchChildInfo> DSPGraphProcessor::getSwitchChildrenInfo() const
{
    std::vector<SwitchChildInfo> infos;
    for (const auto* root : { preGraph.get(), mainGraph.get(), postGraph.get() })
        forEachNode (root, [&infos] (const Node& node)
        {
            if (! isSwitchKind (node.type))
                return;
            SwitchChildInfo info { node.dspName, {} };
            // Only direct DSP children are listed, and switches with none are left out.
            for (const auto& child : node.children)
                if (child->type == NodeType::DSP)
                    info.childInstanceNames.push_back (child->instanceName);
            if (! info.childInstanceNames.empty())
                infos.push_back (std::move (info));
        });
    return infos;
}

void DSPGraphProcessor::prepareSwitchRampStates (double sampleRate)
{
    const int preCount = countSwitchNodes (preGraph.get());
    const int mainCount = countSwitchNodes (mainGraph.get());
    const int postCount = countSwitchNodes (postGraph.get());
    preSwitchCount = preCount;
    preMainSwitchCount = preCount + mainCount;
    switchRampStates.resize ((size_t) (preCount + mainCount + postCount));

    for (size_t i = 0; i < switchRampStates.size(); ++i)
    {
        auto& state = switchRampStates[i];
        state.currentChild = state.targetChild = state.samplesRemaining = 0;
        state.ramping = false;
        // Example: with 1 pre, 2 main and 1 post switch, indices 0 and 3 ramp at the host rate and
        // indices 1 and 2 at the oversampled rate.
        const bool hostRate = (int) i < preSwitchCount || (int) i >= preMainSwitchCount;
        state.rampLength = rampLengthFor (hostRate ? sampleRate : currentSampleRate);
    }
}

void DSPGraphProcessor::processSwitchNode (Node* node, double* left, double* right, int numSamples, int numChannels, int switchIndex)
{
    // Only a two-child switch with a zone and a valid state index is run; otherwise neither child
    // runs this block and the buffer is left as it was.
    if (node->children.size() != 2 || node->switchZone == nullptr
        || switchIndex < 0 || switchIndex >= (int) switchRampStates.size())
        return;

    auto& state = switchRampStates[(size_t) switchIndex];
    const int selected = *node->switchZone >= 0.5 ? 1 : 0;
    const bool stereo = numChannels >= 2;

    // Each child's switches use the ramp states that follow this switch's in depth-first order.
    auto runChild = [&] (int child, double* l, double* r, int count)
    {
        // Child 1's numbers start after the switch itself and all of child 0's switches.
        int childSwitchIndex = switchIndex + 1 + (child == 1 ? countSwitchNodes (node->children[0].get()) : 0);
        processNode (node->children[(size_t) child].get(), l, stereo ? r : l, count, numChannels, childSwitchIndex);
    };
    auto rightAt = [&] (int offset) { return stereo ? right + offset : left + offset; };

    // The first block a state sees takes the selected child straight away, without a crossfade.
    if (! state.initialised)
    {
        state.currentChild = state.targetChild = selected;
        state.ramping = false;
        state.initialised = true;
        runChild (selected, left, right, numSamples);
        return;
    }

    if (selected == state.currentChild)
    {
        state.ramping = false; // a crossfade towards the other child is abandoned
        state.targetChild = state.currentChild;
        runChild (state.currentChild, left, right, numSamples);
        return;
    }

    // With two children, a selection other than the current child already equals the target, so a
    // ramp in progress just continues.
    if (! state.ramping)
    {
        state.targetChild = selected;
        state.samplesRemaining = std::max (1, state.rampLength);
        state.ramping = true;
    }

    // The scratch carries the outgoing pass: a copy of the input runs through the current child
    // while the block itself goes through the target.
    const int scratchSize = (int) std::min (crossfadeBufferLeft.size(), crossfadeBufferRight.size());
    double* copyLeft = crossfadeBufferLeft.data();
    double* copyRight = stereo ? crossfadeBufferRight.data() : copyLeft;
    const int rampLength = std::max (1, state.rampLength);

    int done = 0;
    while (done < numSamples)
    {
        if (scratchSize == 0)
            state.samplesRemaining = 0; // never prepared: no scratch to fade with, so switch at once
        else
        {
            // At most one scratch buffer per pass, so a long call cannot overrun it.
            const int n = std::min ({ state.samplesRemaining, numSamples - done, scratchSize });
            std::copy (left + done, left + done + n, copyLeft);
            if (stereo)
                std::copy (right + done, right + done + n, copyRight);

            runChild (state.currentChild, copyLeft, copyRight, n);
            runChild (state.targetChild, left + done, rightAt (done), n);

            // The fade position counts the samples already ramped; with rampLength 240 and 100
            // remaining, this pass starts the new child at 140/240.
            mixCrossfade (left + done, rightAt (done), copyLeft, copyRight, n,
                          rampLength - state.samplesRemaining, rampLength, stereo);
            state.samplesRemaining -= n;
            done += n;
        }

        if (state.samplesRemaining <= 0)
        {
            state.currentChild = state.targetChild;
            state.ramping = false;
            // Samples after the ramp ends run through the new child alone.
            if (done < numSamples)
                runChild (state.currentChild, left + done, rightAt (done), numSamples - done);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Slots

void DSPGraphProcessor::initializeSlotsRuntimes()
{
    for (auto* root : { preGraph.get(), mainGraph.get(), postGraph.get() })
        forEachNode (root, [this] (Node& node)
        {
            if (node.type != NodeType::Slot)
                return;
            SlotRuntime runtime;
            runtime.node = &node;
            runtime.name = node.dspName;
            runtime.candidates = node.slotCandidates;
            // A negative cell count becomes zero cells.
            runtime.cellCount = std::max (0, (int) node.slotCellCount);
            for (int i = 0; i < runtime.cellCount; ++i)
                runtime.cells.push_back (std::make_unique<SlotCell>());
            if (runtime.cellCount > 0)
            {
                // The order entries are atomic so the processing order can change while the audio
                // thread reads it; it starts as 0, 1, 2 and so on.
                runtime.cellOrder = std::make_unique<std::atomic<int>[]> ((size_t) runtime.cellCount);
                for (int i = 0; i < runtime.cellCount; ++i)
                    runtime.cellOrder[(size_t) i].store (i);
            }
            // Cells are held by unique_ptr, so their addresses stay fixed as the record moves and
            // the vector grows.
            slotRuntimes.push_back (std::move (runtime));
        });
}

void DSPGraphProcessor::prepareSlots()
{
    slotCrossfadeLeft.resize (slotRuntimes.size());
    slotCrossfadeRight.resize (slotRuntimes.size());

    for (size_t slot = 0; slot < slotRuntimes.size(); ++slot)
    {
        // Scratch is written before it is read: sized once, never cleared.
        slotCrossfadeLeft[slot].resize (crossfadeBufferSize);
        slotCrossfadeRight[slot].resize (crossfadeBufferSize);

        for (auto& cell : slotRuntimes[slot].cells)
            prepareSlotCell (*cell);
    }
}

void DSPGraphProcessor::prepareSlotCell (SlotCell& cell)
{
    int expected = SlotCell::free;
    if (! cell.access.compare_exchange_strong (expected, SlotCell::preparing, std::memory_order_acq_rel))
    {
        // A change is replacing the units right now: touching them could reach one it is
        // destroying. Its new unit starts at the new rate; the old ones are re-initialised
        // at the cell's next block.
        cell.needsPrepare = true;
        return;
    }

    cell.needsPrepare = false;
    // Cells ramp over 5 ms at the main rate.
    cell.rampLength = rampLengthFor (currentSampleRate);
    cell.samplesRemaining = 0;
    cell.ramping = false;
    // A crossfade cut short here is over; one not yet started (flag raised) still runs.
    if (! cell.pendingSwap.load (std::memory_order_acquire))
        cell.swapFinished.store (true, std::memory_order_release);
    // Only the published units: the owning pointers belong to the thread that changes cells.
    for (auto* unit : { cell.current.load (std::memory_order_acquire), cell.previous.load (std::memory_order_acquire) })
        if (unit != nullptr)
            unit->init ((int) currentSampleRate);

    // Releasing publishes the re-initialised state to whichever thread takes the cell next.
    cell.access.store (SlotCell::free, std::memory_order_release);
}

DSPGraphProcessor::SlotRuntime* DSPGraphProcessor::getSlotRuntime (int slot)
{
    return slot >= 0 && slot < getNumSlots() ? &slotRuntimes[(size_t) slot] : nullptr;
}

void DSPGraphProcessor::setSlotCellBypassParameter (int slot, int cell, juce::RangedAudioParameter* parameter)
{
    // An out-of-range slot or cell is ignored.
    if (auto* runtime = getSlotRuntime (slot); runtime != nullptr && cell >= 0 && cell < runtime->cellCount)
        runtime->cells[(size_t) cell]->bypassParameter = parameter;
}

void DSPGraphProcessor::setSlotCellDSPCreatedCallback (std::function<void (int, int, int, dsp*)> callback)
{
    onSlotCellDSPCreated = std::move (callback);
}

void DSPGraphProcessor::setSlotCellDSPRemovedCallback (std::function<void (int, int, int)> callback)
{
    onSlotCellDSPRemoved = std::move (callback);
}

int DSPGraphProcessor::findSlotIndex (const Node* node) const
{
    for (size_t i = 0; i < slotRuntimes.size(); ++i)
        if (slotRuntimes[i].node == node)
            return (int) i;
    return -1;
}

bool DSPGraphProcessor::isCellBypassed (const SlotCell& cell) const
{
    // The parameter's normalised value counts as bypass at 0.5 or above.
    return cell.bypassParameter != nullptr && cell.bypassParameter->getValue() >= 0.5f;
}

// Runs the slot's cells in cellOrder, each in place on the block, so one cell's output feeds the
// next.
void DSPGraphProcessor::processSlotNode (double* left, double* right, int numSamples, int numChannels, int slot)
{
    auto* runtime = getSlotRuntime (slot);
    if (runtime == nullptr)
        return;

    const bool stereo = numChannels >= 2;
    const bool hasScratch = (size_t) slot < slotCrossfadeLeft.size() && (size_t) slot < slotCrossfadeRight.size()
                         && ! slotCrossfadeLeft[(size_t) slot].empty() && ! slotCrossfadeRight[(size_t) slot].empty();
    const int scratchSize = hasScratch ? (int) std::min (slotCrossfadeLeft[(size_t) slot].size(), slotCrossfadeRight[(size_t) slot].size()) : 0;
    double* copyLeft = hasScratch ? slotCrossfadeLeft[(size_t) slot].data() : nullptr;
    double* copyRight = hasScratch && stereo ? slotCrossfadeRight[(size_t) slot].data() : copyLeft;
    auto rightAt = [&] (int offset) { return stereo ? right + offset : left + offset; };

    for (int i = 0; i < runtime->cellCount; ++i)
    {
        // An order entry outside the cell range is skipped.
        const int k = runtime->cellOrder[(size_t) i].load (std::memory_order_relaxed);
        if (k < 0 || k >= runtime->cellCount)
            continue;
        auto& cell = *runtime->cells[(size_t) k];
        // A preparation that found the cell busy is retried here, on the audio thread, before the
        // cell runs.
        if (cell.needsPrepare)
            prepareSlotCell (cell);

        // The units published with the flag are taken together with it: a unit published
        // but not yet flagged is neither run early (without its crossfade) nor read before
        // its construction is visible here.
        if (cell.pendingSwap.exchange (false, std::memory_order_acq_rel))
        {
            // The playing and fading units switch to the newly published pair together, and the
            // ramp restarts at full length.
            cell.playing = cell.current.load (std::memory_order_acquire);
            cell.fading = cell.previous.load (std::memory_order_acquire);
            cell.samplesRemaining = cell.rampLength;
            cell.ramping = true;
        }

        dsp* newUnit = cell.playing;
        dsp* oldUnit = cell.fading;
        // With both units null, the crossfade mixes the dry copy with the dry block, so a bypassed
        // cell passes the signal unchanged while a running ramp still counts down and finishes the
        // swap.
        if (isCellBypassed (cell))
            newUnit = oldUnit = nullptr;

        // Without a ramp the cell runs its playing unit; an empty cell (candidate -1) passes the
        // signal through.
        if (! cell.ramping)
        {
            if (newUnit != nullptr)
                runUnit (*newUnit, left, right, numSamples, numChannels);
            continue;
        }

        int done = 0;
        while (done < numSamples)
        {
            // With no scratch the ramp ends before any sample is mixed, and the new unit takes the
            // whole block.
            if (scratchSize == 0 || cell.rampLength <= 0)
                cell.samplesRemaining = 0; // never prepared: swap at once
            else
            {
                const int n = std::min ({ cell.samplesRemaining, numSamples - done, scratchSize });
                std::copy (left + done, left + done + n, copyLeft);
                if (stereo)
                    std::copy (right + done, right + done + n, copyRight);
                // A missing unit leaves its side dry, so a change from or to an empty cell fades
                // between the processed and the unprocessed signal.
                if (oldUnit != nullptr)
                    runUnit (*oldUnit, copyLeft, copyRight, n, numChannels);
                if (newUnit != nullptr)
                    runUnit (*newUnit, left + done, rightAt (done), n, numChannels);

                mixCrossfade (left + done, rightAt (done), copyLeft, copyRight, n,
                              cell.rampLength - cell.samplesRemaining, cell.rampLength, stereo);
                cell.samplesRemaining -= n;
                done += n;
            }

            if (cell.samplesRemaining <= 0)
            {
                cell.ramping = false;
                // This tells setSlotCellCandidate that the faded-out unit is no longer read, so
                // the next change may destroy it.
                cell.swapFinished.store (true, std::memory_order_release);
                if (newUnit != nullptr && done < numSamples)
                    runUnit (*newUnit, left + done, rightAt (done), numSamples - done, numChannels);
                break;
            }
        }
    }
}

// Returns false and changes nothing when an index is out of range, the last crossfade has not
// finished, a preparation holds the cell, main preparation is running, or the candidate can't be
// created; candidateIndex -1 empties the cell.
bool DSPGraphProcessor::setSlotCellCandidate (int slot, int cell, int candidateIndex)
{
    auto* runtime = getSlotRuntime (slot);
    if (runtime == nullptr || cell < 0 || cell >= runtime->cellCount
        || candidateIndex < -1 || candidateIndex >= (int) runtime->candidates.size())
        return false;

    auto& target = *runtime->cells[(size_t) cell];
    // The audio thread may still read the unit faded out by the last change.
    if (! target.swapFinished.load (std::memory_order_acquire))
        return false;

    // A preparation initialises the cell's units, possibly on the audio thread: it must not
    // meet a change that destroys one of them. Refused until the preparation is over.
    int expected = SlotCell::free;
    if (! target.access.compare_exchange_strong (expected, SlotCell::changing, std::memory_order_acq_rel))
        return false;
    // The flag is checked after the cell is taken, so a prepareToPlay that starts later finds the
    // cell changing and leaves it marked for preparation at its next block.
    if (preparingMain.load (std::memory_order_seq_cst))
    {
        target.access.store (SlotCell::free, std::memory_order_release);
        return false;
    }

    std::unique_ptr<dsp> unit;
    if (candidateIndex >= 0)
    {
        // The new unit is made and initialised before anything is published, so a failed creation
        // leaves the cell as it was.
        unit = createDSPInstance (runtime->candidates[(size_t) candidateIndex]);
        if (unit == nullptr)
        {
            target.access.store (SlotCell::free, std::memory_order_release);
            return false;
        }
    }

    const int removedIndex = target.candidateIndex;
    // This raw pointer only tells whether a unit was removed; the unit itself lives on as
    // ownedPrevious.
    dsp* removed = target.ownedCurrent.get();

    // The unit faded out two changes ago is no longer read; the one playing now keeps running
    // (as the faded-out side) until the audio thread marks the new crossfade finished.
    target.ownedPrevious = std::move (target.ownedCurrent);
    target.ownedCurrent = std::move (unit);
    target.candidateIndex = candidateIndex;

    // swapFinished drops before the pointers are published, and pendingSwap rises last, so the
    // audio thread takes both pointers together in one exchange.
    target.swapFinished.store (false, std::memory_order_relaxed);
    target.previous.store (target.ownedPrevious.get(), std::memory_order_release);
    target.current.store (target.ownedCurrent.get(), std::memory_order_release);
    target.pendingSwap.store (true, std::memory_order_release);
    target.access.store (SlotCell::free, std::memory_order_release);

    // The callbacks run on this thread after the cell is free again, first removal, then creation,
    // then the general change notice.
    if (removed != nullptr && removedIndex >= 0 && onSlotCellDSPRemoved)
        onSlotCellDSPRemoved (slot, cell, removedIndex);
    if (target.ownedCurrent != nullptr && onSlotCellDSPCreated)
        onSlotCellDSPCreated (slot, cell, candidateIndex, target.ownedCurrent.get());
    if (onSlotsChanged)
        onSlotsChanged();
    return true;
}
