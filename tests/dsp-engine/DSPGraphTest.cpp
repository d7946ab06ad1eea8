/*
 * Checks the graph model: the three fixed layouts built by the factory functions, the defaults of
 * makeNode, how registryNameOf cuts an instance name at its first '#', and the depth-first walk
 * that collects DSP instance names. Trees are compared through describe, which flattens a node and
 * its children into one string, so a whole layout is checked with a single string comparison.
 */
#include "dsp-engine/DSPGraph.h"

#include <gtest/gtest.h>

using DSPGraph::NodeType;

namespace
{
    // A compact textual form of a tree: "Serial:root[DSP:TapeTone,DSP:vyr]".
    std::string describe (const DSPGraph::Node& node)
    {
        // Indexed by the NodeType value cast to int, so the order here is taken to follow the
        // declaration order of NodeType; a new node type needs its own entry.
        static const char* kinds[] = { "Serial", "Parallel", "Switch", "Toggle", "SliderToggle", "Slot", "DSP" };
        std::string text = std::string (kinds[(int) node.type]) + ":" + node.dspName;
        // The instance name is shown only when it differs from the DSP name, giving forms such as
        // DSP:LevelMeterDSP=LevelMeterDSP#1.
        if (node.instanceName != node.dspName)
            text += "=" + node.instanceName;
        if (! node.children.empty())
        {
            text += "[";
            for (size_t i = 0; i < node.children.size(); ++i)
                text += (i > 0 ? "," : "") + describe (*node.children[i]);
            text += "]";
        }
        return text;
    }
}

TEST (DSPGraphModel, FixedLayouts)
{
    EXPECT_EQ (describe (*createPreGraph()), "Serial:root[DSP:LUFSMeasure]");
    EXPECT_EQ (describe (*createMainGraph()), "Serial:root[DSP:TapeTone,DSP:vyr]");
    // Only the level meter has an instance name that differs from its DSP name, so only it shows
    // the '=' suffix.
    EXPECT_EQ (describe (*createPostGraph()),
               "Serial:root[DSP:LUFSAutoGainAdvanced,DSP:SpectrumAnalyzerDSP,DSP:LevelMeterDSP=LevelMeterDSP#1]");
}

TEST (DSPGraphModel, MakeNodeDefaults)
{
    auto plain = DSPGraph::makeNode (NodeType::DSP, "TapeTone");
    EXPECT_EQ (plain->instanceName, "TapeTone");
    EXPECT_EQ (plain->switchZone, nullptr);
    EXPECT_EQ (plain->slotCellCount, 0);
    EXPECT_TRUE (plain->children.empty());
    EXPECT_TRUE (plain->slotCandidates.empty());

    // The optional third argument replaces the instance name, which otherwise defaults to the DSP
    // name.
    EXPECT_EQ (DSPGraph::makeNode (NodeType::DSP, "LevelMeterDSP", "LevelMeterDSP#2")->instanceName, "LevelMeterDSP#2");
}

TEST (DSPGraphModel, RegistryNameIsTextBeforeFirstHash)
{
    // Each pair is an instance name and its expected registry name: the text before the first '#',
    // the whole string when there is no '#', and empty when the '#' comes first or the input is
    // empty.
    const std::pair<const char*, const char*> cases[] = {
        { "LevelMeterDSP#1", "LevelMeterDSP" },
        { "vyr#2", "vyr" },
        { "a#b#c", "a" },
        { "#1", "" },
        { "TapeTone", "TapeTone" },
        { "", "" },
    };
    for (const auto& [instance, registry] : cases)
        EXPECT_EQ (DSPGraph::registryNameOf (instance), registry) << instance;
}

TEST (DSPGraphModel, CollectsLeavesDepthFirstAndSkipsSlots)
{
    auto root = DSPGraph::makeNode (NodeType::Serial, "root");
    auto sw = DSPGraph::makeNode (NodeType::Switch, "sw");
    sw->children.push_back (DSPGraph::makeNode (NodeType::DSP, "A"));
    sw->children.push_back (DSPGraph::makeNode (NodeType::DSP, "B"));
    auto slot = DSPGraph::makeNode (NodeType::Slot, "slot");
    slot->slotCandidates = { "TapeTone" };
    // The slot holds a DSP child, yet InsideSlot is absent from the expected list: the walk does
    // not descend into Slot nodes.
    slot->children.push_back (DSPGraph::makeNode (NodeType::DSP, "InsideSlot"));
    root->children.push_back (std::move (sw));
    root->children.push_back (std::move (slot));
    root->children.push_back (DSPGraph::makeNode (NodeType::DSP, "C", "C#3"));

    std::vector<std::string> names;
    collectDSPInstanceNames (root.get(), names);
    // Switch children are collected in order, and C reports its instance name C#3 rather than its
    // DSP name.
    EXPECT_EQ (names, (std::vector<std::string> { "A", "B", "C#3" }));

    names.clear();
    // A null root and a Slot root both add nothing; names was cleared first so that any addition
    // would show.
    collectDSPInstanceNames (nullptr, names);
    collectDSPInstanceNames (root->children[1].get(), names);
    EXPECT_TRUE (names.empty());
}
