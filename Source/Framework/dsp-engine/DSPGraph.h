#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DSPGraph
{
    enum class NodeType : std::int32_t
    {
        Serial = 0,       // children in order, each on the output of the one before
        Parallel = 1,     // children not run; latency is the largest child's
        Switch = 2,       // crossfading two-way selector
        Toggle = 3,       // as Switch; its host parameter is a toggle
        SliderToggle = 4, // as Switch; its host parameter is a slider toggle
        Slot = 5,         // cells whose units are chosen at run time
        DSP = 6           // leaf: runs the unit stored under its instance name
    };

    struct Node
    {
        NodeType type = NodeType::Serial;
        std::string dspName;      // registry name of a leaf, "root" for a root, publish name of switches and slots
        std::string instanceName; // key of the leaf's unit in the host's DSP map
        std::vector<std::unique_ptr<Node>> children;
        double* switchZone = nullptr; // not owned; given by the host's switch setup
        std::int32_t slotCellCount = 0;
        std::vector<std::string> slotCandidates;
    };

    /** A new node; an empty instanceName makes the instance name equal dspName. */
    std::unique_ptr<Node> makeNode (NodeType type, const std::string& dspName, const std::string& instanceName = {});

    /** The registry name of an instance name: the text before its first '#', or the whole name. */
    std::string registryNameOf (const std::string& instanceName);
}

/** The product's fixed layouts: a Serial "root" over DSP leaves. */
std::unique_ptr<DSPGraph::Node> createPreGraph();  // LUFSMeasure
std::unique_ptr<DSPGraph::Node> createMainGraph(); // TapeTone, vyr
std::unique_ptr<DSPGraph::Node> createPostGraph(); // LUFSAutoGainAdvanced, SpectrumAnalyzerDSP, LevelMeterDSP#1

/** Appends the instance names of the DSP leaves under node, depth first; Slot nodes are not entered. */
void collectDSPInstanceNames (const DSPGraph::Node* node, std::vector<std::string>& names);
