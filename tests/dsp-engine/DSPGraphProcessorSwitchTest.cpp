/*
 * Tests for switch nodes in the graph processor: which child a zone value selects, the linear 5 ms
 * crossfade when it changes, how a fade is cut short or skipped, per-graph fade lengths, editor
 * metadata, latency and nested ramp state. Each test builds a host from leaves made by the test
 * unit factory, prepares it, and runs one settling block so the switch picks its first child. It
 * then writes the zone through the reference from getSwitchParameterZones and runs more blocks
 * through runMainBlocks. Output is compared with a constant or with linearFade, and the ramp state
 * is read from switchRampStates.
 */
#include "DSPGraphHostFixtures.h"

#include <gtest/gtest.h>

using DSPGraph::NodeType;

namespace
{
    /** MAIN holds one switch of the given kind over "Const0" (child 0) and "Const1" (child 1). */
    std::unique_ptr<DSPGraphProcessor> constSwitchHost (NodeType type = NodeType::Switch, int factor = 1)
    {
        // buildGraphs is checked with EXPECT rather than ASSERT because gtest's ASSERT macros only
        // work in functions returning void, and this one returns the host.
        auto host = std::make_unique<DSPGraphProcessor> (testUnitFactory());
        EXPECT_TRUE (host->buildGraphs (layoutOf (nullptr, serial (nodes (switchOf (type, "drive", nodes (leaf ("Const0"), leaf ("Const1"))))), nullptr)).success);
        // The factor scales only the MAIN rate. For example, factor 4 gives 176400 Hz and an
        // 882-sample fade, while factor 1 gives 220 samples.
        host->prepareToPlay (44100.0, factor);
        return host;
    }

    double& zoneOf (DSPGraphProcessor& host, size_t index = 0)
    {
        // Returns a reference, so tests can set a zone in place. Zones are indexed depth-first
        // across PRE, MAIN and POST, and at() throws if the index is past the last switch.
        return *host.getSwitchParameterZones().at (index).zone;
    }

    /** Output of a 0 -> 1 crossfade that starts at sample 0: the new child's share rises by 1/ramp a sample. */
    std::vector<double> linearFade (size_t total, int rampLength)
    {
        // Const0 gives 0 and Const1 gives 1, so the output equals the new child's share. With ramp
        // 220, sample 0 is 0, sample 110 is 0.5, and sample 220 onward is 1.0.
        std::vector<double> fade (total, 1.0);
        // The bound on total keeps vectors shorter than the ramp in range.
        for (size_t i = 0; i < total && (int) i < rampLength; ++i)
            fade[i] = (double) i / rampLength;
        return fade;
    }

    void expectSamplesNear (const std::vector<double>& actual, const std::vector<double>& expected)
    {
        // This ASSERT only returns from the helper, so the caller's later checks still run.
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            if (std::abs (actual[i] - expected[i]) > 1e-12)
            {
                // Only the first mismatch is reported, which keeps a failed fade readable.
                ADD_FAILURE() << "sample " << i << ": " << actual[i] << " != " << expected[i];
                return;
            }
    }
}

TEST (DSPGraphProcessorSwitch, ZoneSelectsAChildAndTheFirstBlockRunsItAlone)
{
    // The 0.49 and 0.5 entries pin where a two-child switch moves from child 0 to child 1.
    const std::pair<double, double> zoneToOutput[] = { { 0.0, 0.0 }, { 0.49, 0.0 }, { 0.5, 1.0 }, { 1.0, 1.0 } };
    for (auto type : { NodeType::Switch, NodeType::Toggle, NodeType::SliderToggle })
        for (const auto& [zone, output] : zoneToOutput)
        {
            auto host = constSwitchHost (type);
            zoneOf (*host) = zone;
            // The first block after preparation has no earlier choice to fade from, so all 64
            // samples are already the selected child's constant. This holds for all three kinds.
            EXPECT_EQ (runMainBlocks (*host, 0.5, { 64 }), std::vector<double> (64, output)) << "zone " << zone << " kind " << (int) type;
        }
}

TEST (DSPGraphProcessorSwitch, ChangeCrossfadesLinearlyOverFiveMsThenRunsOnlyTheNewChild)
{
    // The totals are 512, 256, 223 and 230 samples, all at least the 220-sample fade. {219, 1, 3}
    // ends the fade one sample into the second block, and 230 single samples check that the fade
    // position carries across every block boundary.
    const std::vector<int> blockings[] = { { 512 }, { 64, 64, 64, 64 }, { 219, 1, 3 }, std::vector<int> (230, 1) };
    for (const auto& blocks : blockings)
    {
        auto host = constSwitchHost();
        // Without this block the switch has no current child, and the zone change below would be
        // picked at once rather than faded.
        runMainBlocks (*host, 0.5, { 16 }); // first block settles on child 0
        zoneOf (*host) = 1.0;

        std::vector<double> right;
        const auto left = runMainBlocks (*host, 0.5, blocks, &right);
        SCOPED_TRACE (blocks.size());
        expectSamplesNear (left, linearFade (left.size(), 220)); // 5 ms at 44100 Hz
        expectSamplesNear (right, linearFade (right.size(), 220));
        // Once the fade has finished, ramping is cleared and currentChild holds the new child.
        EXPECT_FALSE (host->switchRampStates[0].ramping);
        EXPECT_EQ (host->switchRampStates[0].currentChild, 1);
    }
}

TEST (DSPGraphProcessorSwitch, TurningBackDuringAFadeStopsItAtOnce)
{
    auto host = constSwitchHost();
    runMainBlocks (*host, 0.5, { 16 });
    zoneOf (*host) = 1.0;
    // 100 of 220 samples leaves the fade unfinished.
    runMainBlocks (*host, 0.5, { 100 });
    ASSERT_TRUE (host->switchRampStates[0].ramping);

    zoneOf (*host) = 0.0;
    // Going back to the child the fade started from ends the fade at once, so no fade back is
    // heard: every sample is child 0's value of 0.
    EXPECT_EQ (runMainBlocks (*host, 0.5, { 64 }), std::vector<double> (64, 0.0));
    EXPECT_FALSE (host->switchRampStates[0].ramping);
}

TEST (DSPGraphProcessorSwitch, SwitchesThatCannotFadePassTheBlock)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> children;
        bool prepared;
    };
    // Only prepared two-child switches fade. In these cases the expected 0.5 equals the input, so
    // no child's constant reaches the output.
    const Case cases[] = { { "one child", { "Const1" }, true },
                           { "three children", { "Const1", "Const2", "Const3" }, true },
                           { "not prepared", { "Const1", "Const2" }, false } };
    for (const auto& c : cases)
    {
        std::vector<std::unique_ptr<DSPGraph::Node>> children;
        for (const auto& name : c.children)
            children.push_back (leaf (name));
        DSPGraphProcessor host (testUnitFactory());
        ASSERT_TRUE (host.buildGraphs (layoutOf (nullptr, serial (nodes (switchOf (NodeType::Switch, "s", std::move (children)))), nullptr)).success);
        if (c.prepared)
            host.prepareToPlay (44100.0, 1);
        zoneOf (host) = 1.0;
        EXPECT_EQ (runMainBlocks (host, 0.5, { 32 }), std::vector<double> (32, 0.5)) << c.name;
    }
}

TEST (DSPGraphProcessorSwitch, EachGraphFadesAtItsOwnRate)
{
    // Switches with an empty name get a numbered id, as the editor test below shows.
    auto makeSwitch = [] { return switchOf (NodeType::Switch, "", nodes (leaf ("Const0"), leaf ("Const1"))); };
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (serial (nodes (makeSwitch())), serial (nodes (makeSwitch())), serial (nodes (makeSwitch())))).success);
    // Factor 4 applies to MAIN alone. PRE and POST keep 44100 Hz, which gives 220 samples, while
    // MAIN runs at 176400 Hz, which gives 882.
    host.prepareToPlay (44100.0, 4);
    // Ramp states are stored in PRE, MAIN, POST order, so with one switch in each graph, graph g
    // owns index g, which the loop below relies on.
    EXPECT_EQ (host.preSwitchCount, 1);
    EXPECT_EQ (host.preMainSwitchCount, 2);
    ASSERT_EQ (host.switchRampStates.size(), 3u);
    EXPECT_EQ (host.switchRampStates[0].rampLength, 220);
    EXPECT_EQ (host.switchRampStates[1].rampLength, 882);
    EXPECT_EQ (host.switchRampStates[2].rampLength, 220);

    using Process = void (DSPGraphProcessor::*) (double*, double*, int, int);
    const std::pair<Process, int> graphs[] = { { &DSPGraphProcessor::processPre, 220 },
                                               { &DSPGraphProcessor::processMain, 882 },
                                               { &DSPGraphProcessor::processPost, 220 } };
    for (size_t g = 0; g < 3; ++g)
    {
        const auto [process, ramp] = graphs[g];
        std::vector<double> left (1024, 0.5), right (1024, 0.5), settle (16, 0.5);
        (host.*process) (settle.data(), settle.data(), 16, 2);
        zoneOf (host, g) = 1.0;
        (host.*process) (left.data(), right.data(), 1024, 1);
        SCOPED_TRACE (g);
        expectSamplesNear (left, linearFade (1024, ramp));
        EXPECT_EQ (right, std::vector<double> (1024, 0.5)); // mono: the right buffer is not touched
    }
}

TEST (DSPGraphProcessorSwitch, ParameterZonesAndChildNamesForTheEditor)
{
    auto pre = serial (nodes (switchOf (NodeType::Switch, "root", nodes (leaf ("Const0"), leaf ("Const1#b")))));
    auto main = serial (nodes (switchOf (NodeType::Switch, "", nodes (leaf ("Gain"), leaf ("Add1"))),
                               switchOf (NodeType::Toggle, "drive", nodes (leaf ("Const2"), serial (nodes (leaf ("Add2")), "inner")))));
    auto post = serial (nodes (switchOf (NodeType::SliderToggle, "width", nodes (serial ({}), serial ({})))));
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (std::move (pre), std::move (main), std::move (post))).success);

    const auto zones = host.getSwitchParameterZones();
    // Unnamed switches, and the one named "root", get "switch" plus their depth-first index. Other
    // switches get their name plus "_switch". The expected nodeType values follow the kinds
    // Switch, Toggle and SliderToggle.
    const std::vector<std::pair<std::string, int>> expected { { "switch0", 2 }, { "switch1", 2 }, { "drive_switch", 3 }, { "width_switch", 4 } };
    ASSERT_EQ (zones.size(), expected.size());
    for (size_t i = 0; i < zones.size(); ++i)
    {
        EXPECT_EQ (zones[i].id, expected[i].first);
        EXPECT_EQ (zones[i].nodeType, expected[i].second);
        ASSERT_NE (zones[i].zone, nullptr);
        // Each zone starts at 0.0 and has its own storage, so writing one never moves another.
        EXPECT_EQ (*zones[i].zone, 0.0);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE (zones[i].zone, zones[j].zone);
    }

    const auto children = host.getSwitchChildrenInfo();
    ASSERT_EQ (children.size(), 3u); // "width" has no DSP child and is left out
    EXPECT_EQ (children[0].switchName, "root");
    EXPECT_EQ (children[0].childInstanceNames, (std::vector<std::string> { "Const0", "Const1#b" }));
    EXPECT_EQ (children[1].childInstanceNames, (std::vector<std::string> { "Gain", "Add1" }));
    EXPECT_EQ (children[2].switchName, "drive");
    // Only leaf children are listed, so the Serial child "inner" of "drive" does not appear.
    EXPECT_EQ (children[2].childInstanceNames, std::vector<std::string> { "Const2" });
}

TEST (DSPGraphProcessorSwitch, LatencyIsTheSelectedChilds)
{
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (nullptr,
                                             serial (nodes (switchOf (NodeType::Switch, "a", nodes (leaf ("Delay3"), leaf ("Delay7"))),
                                                            switchOf (NodeType::Switch, "b", nodes (leaf ("Delay5"))))),
                                             nullptr)).success);
    host.prepareToPlay (44100.0, 1);
    // Zones start at 0, so "a" counts its first child's 3 samples and "b" its only child's 5.
    EXPECT_EQ (host.getLatencySamples(), 3 + 5);
    zoneOf (host, 0) = 1.0;
    zoneOf (host, 1) = 1.0; // beyond the last child: its last child counts
    EXPECT_EQ (host.getLatencySamples(), 7 + 5);
}

TEST (DSPGraphProcessorSwitch, NestedAndUnrunSwitchesKeepTheirOwnRampStates)
{
    // Depth-first numbering: the switch inside the Parallel node is 0, "outer" 1, "inner" 2.
    auto parallel = DSPGraph::makeNode (NodeType::Parallel, "par");
    parallel->children = nodes (switchOf (NodeType::Switch, "unrun", nodes (leaf ("Const5"), leaf ("Const6"))));
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (nullptr,
        serial (nodes (std::move (parallel),
                       switchOf (NodeType::Switch, "outer", nodes (leaf ("Const0"),
                                                                   switchOf (NodeType::Switch, "inner", nodes (leaf ("Const2"), leaf ("Const3"))))))),
        nullptr)).success);
    host.prepareToPlay (44100.0, 1);
    ASSERT_EQ (host.switchRampStates.size(), 3u);

    zoneOf (host, 1) = 1.0;
    zoneOf (host, 2) = 1.0;
    // Outer child 1 is the inner switch, and inner child 1 is Const3, so every sample is 3.0.
    EXPECT_EQ (runMainBlocks (host, 0.5, { 8 }), std::vector<double> (8, 3.0));
    // The Parallel node runs nothing, so the switch inside it is never initialised.
    EXPECT_FALSE (host.switchRampStates[0].initialised);
    EXPECT_EQ (host.switchRampStates[1].currentChild, 1);
    EXPECT_EQ (host.switchRampStates[2].currentChild, 1);

    // Fading the inner switch leaves the outer one alone.
    zoneOf (host, 2) = 0.0;
    // The inner switch fades from 3 to 2 over 220 samples. At sample 110 the old child still has
    // half the share, giving 2.5, and by sample 299 only 2.0 remains.
    const auto out = runMainBlocks (host, 0.5, { 300 });
    EXPECT_DOUBLE_EQ (out[110], 3.0 - 0.5);
    EXPECT_EQ (out[299], 2.0);
    EXPECT_EQ (host.switchRampStates[1].currentChild, 1);
}

TEST (DSPGraphProcessorSwitch, FadeLongerThanTheScratchIsSplitNotOverrun)
{
    // A MAIN rate above 104.8 MHz makes a 5 ms fade longer than the scratch buffers.
    auto host = constSwitchHost (NodeType::Switch, 2400);
    // 44100 × 2400 is 105.84 MHz, so 5 ms is 529200 samples.
    const int ramp = host->switchRampStates[0].rampLength;
    ASSERT_GT (ramp, DSPGraphProcessor::crossfadeBufferSize);

    runMainBlocks (*host, 0.5, { 16 });
    zoneOf (*host) = 1.0;
    std::vector<double> right;
    // A single block longer than the whole fade must be faded in pieces, yet it has to give the
    // same linear ramp.
    const auto left = runMainBlocks (*host, 0.5, { ramp + 1000 }, &right);
    expectSamplesNear (left, linearFade (left.size(), ramp));
    expectSamplesNear (right, linearFade (right.size(), ramp));
}
