/*
 * Builds the fixed processing trees. Each of the three layouts is a Serial node named "root" whose
 * children are DSP leaves in run order. collectDSPInstanceNames flattens a tree into the unit keys
 * the host instantiates.
 */
#include "DSPGraph.h"

namespace DSPGraph
{
    std::unique_ptr<Node> makeNode (NodeType type, const std::string& dspName, const std::string& instanceName)
    {
        auto node = std::make_unique<Node>();
        node->type = type;
        node->dspName = dspName;
        node->instanceName = instanceName.empty() ? dspName : instanceName;
        return node;
    }

    std::string registryNameOf (const std::string& instanceName)
    {
        // Example: "LevelMeterDSP#1" gives "LevelMeterDSP"; with no '#', find returns npos and
        // substr keeps the whole string.
        return instanceName.substr (0, instanceName.find ('#'));
    }
}

namespace
{
    std::unique_ptr<DSPGraph::Node> makeSerialRoot (std::initializer_list<std::pair<const char*, const char*>> leaves)
    {
        auto root = DSPGraph::makeNode (DSPGraph::NodeType::Serial, "root");
        for (const auto& [dspName, instanceName] : leaves)
            root->children.push_back (DSPGraph::makeNode (DSPGraph::NodeType::DSP, dspName, instanceName));
        return root;
    }
}

std::unique_ptr<DSPGraph::Node> createPreGraph()
{
    return makeSerialRoot ({ { "LUFSMeasure", "" } });
}

std::unique_ptr<DSPGraph::Node> createMainGraph()
{
    return makeSerialRoot ({ { "TapeTone", "" }, { "vyr", "" } });
}

std::unique_ptr<DSPGraph::Node> createPostGraph()
{
    // The meter gets an explicit "#1" key, while its registry name stays "LevelMeterDSP".
    return makeSerialRoot ({ { "LUFSAutoGainAdvanced", "" },
                             { "SpectrumAnalyzerDSP", "" },
                             { "LevelMeterDSP", "LevelMeterDSP#1" } });
}

void collectDSPInstanceNames (const DSPGraph::Node* node, std::vector<std::string>& names)
{
    if (node == nullptr)
        return;

    switch (node->type)
    {
        case DSPGraph::NodeType::DSP:
            names.push_back (node->instanceName);
            return;
        case DSPGraph::NodeType::Slot:
            return; // slot cells own their units; they are not part of the map
        default:
            // Serial, Parallel and the switch kinds all recurse, so leaves inside Parallel
            // branches, which are never run, are still collected and instantiated.
            for (const auto& child : node->children)
                collectDSPInstanceNames (child.get(), names);
    }
}
