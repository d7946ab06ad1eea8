/*
 * Tests how the graph processor builds its PRE, MAIN and POST graphs from layouts through a unit
 * factory, and how it reports a missing unit and stays usable afterwards. They also cover
 * per-graph sample rates, latency, in-place stereo and mono processing, naming, shared instances,
 * and the product's real units and the LUFS link between them. productStandIns and testUnitFactory
 * record each registry name requested. mapKeys lists getDSPMap in its iteration order. Tests
 * follow the host's call order: buildGraphs, then preparePre, prepareToPlay and preparePost, then
 * processPre, processMain and processPost for each block.
 */
#include "DSPGraphHostFixtures.h"
#include "dsp-engine/DSPRegistry.h"
#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"
#include "dsp-engine/LUFSMeasureDSP.h"
#include "dsp-engine/LevelMeterDSP.h"

#include <gtest/gtest.h>

#include <cmath>

using DSPGraph::NodeType;

namespace
{
    // The keys are in byte order, which puts uppercase before lowercase, so "LUFS…" precedes
    // "LevelMeterDSP#1" and "vyr" comes last.
    const std::vector<std::string> productUnits { "LUFSAutoGainAdvanced", "LUFSMeasure", "LevelMeterDSP#1",
                                                  "SpectrumAnalyzerDSP", "TapeTone", "vyr" };

    /** Stands a probe in for every unit of the product's layouts, named after its registry name. */
    DSPGraphProcessor::UnitFactory productStandIns (std::vector<std::string>* requested)
    {
        // The lambda keeps the raw pointer, so the vector must outlive the host. Every request is
        // recorded, and unknown names return nullptr, just as a registry miss would.
        return [requested] (const std::string& name) -> std::unique_ptr<dsp>
        {
            requested->push_back (name);
            for (const char* known : { "vyr", "TapeTone", "LUFSMeasure", "LUFSAutoGainAdvanced", "LevelMeterDSP", "SpectrumAnalyzerDSP" })
                if (name == known)
                    return std::make_unique<ProbeUnit> (name);
            return nullptr;
        };
    }

    std::vector<std::string> mapKeys (const DSPGraphProcessor& host)
    {
        std::vector<std::string> keys;
        for (const auto& entry : host.getDSPMap())
            keys.push_back (entry.first);
        return keys;
    }

    /** PRE "Gain#pre", MAIN "Gain#a" then "Delay3", POST "Gain#post". */
    DSPGraphProcessor::GraphLayout gainDelayLayout()
    {
        return layoutOf (serial (nodes (leaf ("Gain#pre"))),
                         serial (nodes (leaf ("Gain#a"), leaf ("Delay3"))),
                         serial (nodes (leaf ("Gain#post"))));
    }
}

TEST (DSPGraphProcessor, ProductLayoutsBuildSixUnitsInKeyOrder)
{
    std::vector<std::string> requested;
    DSPGraphProcessor host (productStandIns (&requested));
    // With no layout argument, buildGraphs builds the product's own layouts.
    const auto result = host.buildGraphs();

    ASSERT_TRUE (result.success) << result.error;
    EXPECT_TRUE (result.error.isEmpty());
    EXPECT_EQ (mapKeys (host), productUnits);
    // MAIN first, then PRE, then POST; the "#1" suffix is not part of the registry name.
    EXPECT_EQ (requested, (std::vector<std::string> { "TapeTone", "vyr", "LUFSMeasure", "LUFSAutoGainAdvanced",
                                                      "SpectrumAnalyzerDSP", "LevelMeterDSP" }));
    // The build initialises each unit once, at 44100 Hz, before any preparation call.
    for (const auto& name : productUnits)
        EXPECT_EQ (unitOf<ProbeUnit> (host, name).initRates, std::vector<int> { 44100 }) << name;

    EXPECT_TRUE (host.hasPre());
    EXPECT_TRUE (host.hasPost());
    EXPECT_EQ (host.getName(), "LUFSAutoGainAdvanced"); // the first unit in key order names the processor
}

TEST (DSPGraphProcessor, MissingUnitFailsWithExactTextAndLeavesAUsableHost)
{
    struct Case
    {
        const char* where;
        DSPGraphProcessor::GraphLayout (*layout)();
        const char* error;
        const char* instance;
        std::vector<std::string> mapAfter;
    };
    // The maps left behind show the build order and that the first miss stops it. A miss in MAIN
    // leaves only the units before it, and a miss in PRE means POST is never built. PRE and POST
    // errors carry the "(post-oversampling)" tag, and "gain" fails because lookup is
    // case-sensitive.
    const Case cases[] = {
        { "main",
          [] { return layoutOf (serial (nodes (leaf ("Gain#pre"))), serial (nodes (leaf ("Gain#a"), leaf ("Nope#2"), leaf ("Gain#b"))), serial (nodes (leaf ("Gain#post")))); },
          "DSP 'Nope' not found in registry", "Nope#2", { "Gain#a" } },
        { "pre",
          [] { return layoutOf (serial (nodes (leaf ("Missing"))), serial (nodes (leaf ("Gain#a"))), serial (nodes (leaf ("Gain#post")))); },
          "DSP 'Missing' not found in registry (post-oversampling)", "Missing", { "Gain#a" } },
        { "post",
          [] { return layoutOf (serial (nodes (leaf ("Gain#pre"))), serial (nodes (leaf ("Gain#a"))), serial (nodes (leaf ("gain")))); },
          "DSP 'gain' not found in registry (post-oversampling)", "gain", { "Gain#a", "Gain#pre" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        DSPGraphProcessor host (testUnitFactory());
        const auto result = host.buildGraphs (c.layout());

        EXPECT_FALSE (result.success);
        EXPECT_EQ (result.error, c.error);
        // The details begin with the full instance name, suffix included, even though the error
        // names only the registry name.
        EXPECT_TRUE (result.details.startsWith (juce::String ("Instance name: '") + c.instance + "'\n")) << result.details;
        EXPECT_EQ (mapKeys (host), c.mapAfter);

        // Every call stays safe: missing leaves pass the block through, created ones run uninitialised-free.
        host.preparePre (44100.0);
        host.prepareToPlay (44100.0, 2);
        host.preparePost (44100.0);
        std::vector<double> left (64, 0.5), right (64, -0.5);
        host.processPre (left.data(), right.data(), 64, 2);
        host.processMain (left.data(), right.data(), 64, 2);
        host.processPost (left.data(), right.data(), 64, 1);
        EXPECT_EQ (left, std::vector<double> (64, 0.5));
        EXPECT_EQ (right, std::vector<double> (64, -0.5));
    }
}

TEST (DSPGraphProcessor, ProcessingWithoutABuildTouchesNothingInvalid)
{
    DSPGraphProcessor host; // the product's registry, whatever it holds today
    std::vector<double> left (32, 0.25), right (32, 0.25);
    host.processPre (left.data(), right.data(), 32, 2);
    host.processMain (left.data(), right.data(), 32, 2);
    host.processPost (left.data(), right.data(), 32, 2);
    EXPECT_EQ (left, std::vector<double> (32, 0.25));
    EXPECT_EQ (host.getLatencySamples(), 0);
    // With nothing built, the fallback name is used.
    EXPECT_EQ (host.getName(), "Audio Plugin");

    host.initialize();
    host.preparePre (48000.0);
    host.prepareToPlay (48000.0, 2);
    host.preparePost (48000.0);
    host.processPre (left.data(), right.data(), 32, 2);
    host.processMain (left.data(), right.data(), 32, 2);
    host.processPost (left.data(), right.data(), 32, 2);
    for (double v : left)
        EXPECT_TRUE (std::isfinite (v));
}

TEST (DSPGraphProcessor, PreparationRunsEachGraphAtItsRate)
{
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (gainDelayLayout()).success);
    auto& pre = unitOf<TestGainUnit> (host, "Gain#pre");
    auto& main = unitOf<TestGainUnit> (host, "Gain#a");
    auto& post = unitOf<TestGainUnit> (host, "Gain#post");

    // 44100 × 4 = 176400 reaches MAIN units only. PRE and POST units still have just their
    // build-time init.
    host.prepareToPlay (44100.0, 4);
    EXPECT_EQ (main.lastInitRate, 176400);
    EXPECT_EQ (pre.initCount, 1); // only the build's 44100 init
    EXPECT_EQ (post.initCount, 1);
    EXPECT_EQ (host.currentSampleRate, 176400.0);

    host.preparePre (48000.0);
    host.preparePost (96000.0);
    EXPECT_EQ (pre.lastInitRate, 48000);
    EXPECT_EQ (post.lastInitRate, 96000);
    EXPECT_EQ (main.lastInitRate, 176400);

    host.prepareToPlay (44100.7, 2); // 88201.4, truncated
    EXPECT_EQ (main.lastInitRate, 88201);
}

TEST (DSPGraphProcessor, CreateDSPInstanceInitialisesAtTheMainRate)
{
    DSPGraphProcessor host (testUnitFactory());
    // Before any prepareToPlay, new instances are initialised at 44100 Hz.
    auto beforePreparation = host.createDSPInstance ("Gain");
    ASSERT_NE (beforePreparation, nullptr);
    EXPECT_EQ (dynamic_cast<TestGainUnit&> (*beforePreparation).lastInitRate, 44100);

    host.prepareToPlay (48000.0, 2);
    auto prepared = host.createDSPInstance ("Gain");
    // 48000 × 2 = 96000, the MAIN rate after this preparation.
    EXPECT_EQ (dynamic_cast<TestGainUnit&> (*prepared).lastInitRate, 96000);

    // Unlike buildGraphs, createDSPInstance strips no "#" suffix and ignores no case differences,
    // and an empty name finds nothing.
    for (const char* unregistered : { "Gain#2", "gain", "", "Nope" })
        EXPECT_EQ (host.createDSPInstance (unregistered), nullptr) << unregistered;
}

TEST (DSPGraphProcessor, LatencyScalesOnlyTheMainGraph)
{
    // MAIN: 5 in series with the larger of 3 and 2 = 8; PRE 3 and POST 2 add unscaled.
    auto makeHost = []
    {
        auto host = std::make_unique<DSPGraphProcessor> (testUnitFactory());
        auto parallel = DSPGraph::makeNode (NodeType::Parallel, "par");
        parallel->children = nodes (leaf ("Delay3#p"), leaf ("Delay2#p"));
        EXPECT_TRUE (host->buildGraphs (layoutOf (serial (nodes (leaf ("Delay3"))),
                                                  serial (nodes (leaf ("Delay5"), std::move (parallel))),
                                                  serial (nodes (leaf ("Delay2")))))
                         .success);
        return host;
    };

    // PRE and POST add 5. MAIN's 8 is divided by the factor: 8/2 = 4, 8/4 = 2, and 8/8 and 8/16
    // both give 1. Factors 0 and -3 are expected to behave like 1, giving 13.
    const std::pair<int, int> factorToLatency[] = { { 1, 3 + 2 + 8 }, { 2, 5 + 4 }, { 4, 5 + 2 }, { 8, 5 + 1 },
                                                    { 16, 5 + 1 }, { 0, 5 + 8 }, { -3, 5 + 8 } };
    auto host = makeHost();
    for (const auto& [factor, latency] : factorToLatency)
    {
        // The same host is prepared again each time, so latency must be recomputed on every
        // prepareToPlay.
        host->prepareToPlay (44100.0, factor);
        EXPECT_EQ (host->getLatencySamples(), latency) << "factor " << factor;
    }

    // The reported figure is where an impulse comes out of the three graphs at factor 1
    // (the Parallel node runs nothing, so only the 3 + 5 + 2 samples of the chain show).
    auto chain = std::make_unique<DSPGraphProcessor> (testUnitFactory());
    ASSERT_TRUE (chain->buildGraphs (layoutOf (serial (nodes (leaf ("Delay3"))), serial (nodes (leaf ("Delay5"))),
                                               serial (nodes (leaf ("Delay2")))))
                     .success);
    chain->prepareToPlay (44100.0, 1);
    std::vector<double> left (32, 0.0), right (32, 0.0);
    left[0] = right[0] = 1.0;
    chain->processPre (left.data(), right.data(), 32, 2);
    chain->processMain (left.data(), right.data(), 32, 2);
    chain->processPost (left.data(), right.data(), 32, 2);
    // The peak's index is the impulse's total delay through the three graphs.
    const auto peak = std::max_element (left.begin(), left.end()) - left.begin();
    EXPECT_EQ (peak, chain->getLatencySamples());
    EXPECT_EQ (peak, 10);
}

TEST (DSPGraphProcessor, StereoBlocksRunInPlaceThroughTheChain)
{
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (nullptr, serial (nodes (leaf ("Probe"), leaf ("Delay3"), leaf ("Probe#2"))), nullptr)).success);
    host.prepareToPlay (44100.0, 1);

    std::vector<double> left (16), right (16);
    for (size_t i = 0; i < 16; ++i)
        left[i] = right[i] = (double) i + 1.0;
    host.processMain (left.data(), right.data(), 16, 2);

    for (size_t i = 0; i < 16; ++i)
    {
        const double delayedInput = i < 3 ? 0.0 : (double) (i - 3) + 1.0;
        // Each probe writes 2x on the left and 3x on the right, so two probes give 4x and 9x of
        // the input delayed by 3.
        EXPECT_EQ (left[i], 4.0 * delayedInput) << i;
        EXPECT_EQ (right[i], 9.0 * delayedInput) << i;
    }
    const auto& probe = unitOf<ProbeUnit> (host, "Probe#2");
    // The last probe got the caller's own buffers as both input and output, so nothing was copied
    // between stages.
    EXPECT_EQ (probe.lastInputs[0], left.data());
    EXPECT_EQ (probe.lastInputs[1], right.data());
    EXPECT_EQ (probe.lastOutputs[0], left.data());
    EXPECT_EQ (probe.lastOutputs[1], right.data());
}

TEST (DSPGraphProcessor, MonoBlocksUseTheLeftChannelTwice)
{
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (serial (nodes (leaf ("Probe#pre"))), serial (nodes (leaf ("Probe"))), serial (nodes (leaf ("Probe#post"))))).success);

    std::vector<double> left (8, 1.0), untouchedRight (8, 7.0);
    host.processPre (left.data(), untouchedRight.data(), 8, 1);
    host.processMain (left.data(), untouchedRight.data(), 8, 1);
    host.processPost (left.data(), untouchedRight.data(), 8, 1);

    // A probe reads both inputs, then writes 2x and 3x into the one buffer: the 3x wins.
    EXPECT_EQ (left, std::vector<double> (8, 27.0));
    // Three probes each multiply by 3 in mono, so 1 becomes 27, and the right buffer is never read
    // or written.
    EXPECT_EQ (untouchedRight, std::vector<double> (8, 7.0));
    const auto& probe = unitOf<ProbeUnit> (host, "Probe");
    for (double* channel : { probe.lastInputs[0], probe.lastInputs[1], probe.lastOutputs[0], probe.lastOutputs[1] })
        EXPECT_EQ (channel, left.data());
}

TEST (DSPGraphProcessor, AbsentPreGraphLeavesBlockAndPointersAlone)
{
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (nullptr, serial (nodes (leaf ("Gain"))), nullptr)).success);
    EXPECT_FALSE (host.hasPre());
    EXPECT_FALSE (host.hasPost());

    std::vector<double> mainBlock (4, 1.0), other (4, 2.0);
    // processMain points both channel arrays at mainBlock. The absent PRE and POST graphs return
    // before touching those arrays or their block.
    host.processMain (mainBlock.data(), mainBlock.data(), 4, 2);
    host.processPre (other.data(), other.data(), 4, 2);
    host.processPost (other.data(), other.data(), 4, 2);

    EXPECT_EQ (other, std::vector<double> (4, 2.0));
    EXPECT_EQ (host.inputChannelPointers[0], mainBlock.data());
    EXPECT_EQ (host.outputChannelPointers[1], mainBlock.data());
}

TEST (DSPGraphProcessor, NameComesFromTheFirstUnitsMetadata)
{
    struct Case
    {
        const char* firstInstance;
        const char* expected;
    };
    // "Gain" declares "name" "TestGain"; a bare probe declares no name.
    const Case cases[] = { { "Gain", "TestGain" }, { "Probe", "Audio Plugin" } };
    for (const auto& c : cases)
    {
        DSPGraphProcessor host (testUnitFactory());
        // The name comes from the first unit in key order, and both "Gain" and "Probe" sort before
        // "Probe#z".
        ASSERT_TRUE (host.buildGraphs (layoutOf (nullptr, serial (nodes (leaf (c.firstInstance), leaf ("Probe#z"))), nullptr)).success);
        EXPECT_EQ (host.getName(), c.expected) << c.firstInstance;
    }

    DSPGraphProcessor empty (testUnitFactory());
    // Three null graphs build successfully with an empty map.
    ASSERT_TRUE (empty.buildGraphs (layoutOf (nullptr, nullptr, nullptr)).success);
    EXPECT_EQ (empty.getName(), "Audio Plugin");
}

TEST (DSPGraphProcessor, LeavesSharingAnInstanceNameShareOneUnit)
{
    std::vector<std::string> requested;
    DSPGraphProcessor host (testUnitFactory (&requested));
    ASSERT_TRUE (host.buildGraphs (layoutOf (serial (nodes (leaf ("Probe"))), serial (nodes (leaf ("Probe"), leaf ("Probe#2"))), nullptr)).success);
    // The factory is asked once for each distinct instance name, so the "Probe" leaves in PRE and
    // MAIN share one unit.
    EXPECT_EQ (requested, (std::vector<std::string> { "Probe", "Probe" }));
    EXPECT_EQ (mapKeys (host), (std::vector<std::string> { "Probe", "Probe#2" }));

    // "Probe" is in PRE, so only "Probe#2" counts as a MAIN unit; PRE preparation reaches "Probe" once.
    host.prepareToPlay (44100.0, 2);
    host.preparePre (44100.0);
    EXPECT_EQ (unitOf<ProbeUnit> (host, "Probe").initRates, (std::vector<int> { 44100, 44100 }));
    // "Probe" gets 44100 from the build and 44100 from preparePre. "Probe#2" gets 44100 from the
    // build and 88200 from factor 2.
    EXPECT_EQ (unitOf<ProbeUnit> (host, "Probe#2").initRates, (std::vector<int> { 44100, 88200 }));
}

TEST (DSPGraphProcessor, ProductRegistryUnitsAreCreatedAndNumbered)
{
    // The generated unit is found by the host, not by the hand-written registry.
    DSPGraphProcessor host;
    EXPECT_EQ (createCppDSP ("vyr"), nullptr);
    auto vyr = host.createDSPInstance ("vyr");
    ASSERT_NE (vyr, nullptr);
    // Without preparation the instance runs at the default 44100 Hz.
    EXPECT_EQ (vyr->getSampleRate(), 44100);
    EXPECT_EQ (host.createDSPInstance ("vyr#2"), nullptr); // the name is used unchanged

    // Every build numbers its level meters from 1 again.
    for (int build = 0; build < 2; ++build)
    {
        DSPGraphProcessor meters;
        ASSERT_TRUE (meters.buildGraphs (layoutOf (nullptr, nullptr, serial (nodes (leaf ("LevelMeterDSP#1"), leaf ("LevelMeterDSP#2"))))).success);
        EXPECT_EQ (unitOf<LevelMeterDSP> (meters, "LevelMeterDSP#1").getInstanceNumber(), 1) << build;
        EXPECT_EQ (unitOf<LevelMeterDSP> (meters, "LevelMeterDSP#2").getInstanceNumber(), 2) << build;
    }
}

TEST (DSPGraphProcessor, ProductBuildCreatesLinksAndPreparesTheRealUnits)
{
    DSPGraphProcessor host;
    const auto result = host.buildGraphs();
    ASSERT_TRUE (result.success) << result.error << "\n" << result.details;
    EXPECT_EQ (mapKeys (host), productUnits);
    for (const auto& [name, unit] : host.getDSPMap())
        EXPECT_EQ (unit->getSampleRate(), 44100) << name;
    EXPECT_TRUE (host.hasPre());
    EXPECT_TRUE (host.hasPost());
    EXPECT_EQ (host.getName(), "LUFSAutoGainAdvanced");

    auto* measure = dynamic_cast<LUFSMeasureDSP*> (host.getDSPMap().at ("LUFSMeasure").get());
    auto* autoGain = dynamic_cast<LUFSAutoGainAdvancedDSP*> (host.getDSPMap().at ("LUFSAutoGainAdvanced").get());
    // The host keeps direct pointers to these two units, and they must match the map's entries.
    ASSERT_EQ (host.lufsMeasureDSP, measure);
    ASSERT_EQ (host.lufsAutoGainDSP, autoGain);
    ASSERT_NE (measure, nullptr);
    // The build points the auto-gain engine at the measure's readings. The fallback shares the
    // short-term reading.
    EXPECT_EQ (autoGain->engine.integratedReference, &measure->integratedLufs);
    EXPECT_EQ (autoGain->engine.shortTermReference, &measure->shortTermLufs);
    EXPECT_EQ (autoGain->engine.fallbackReference, &measure->shortTermLufs);
    EXPECT_EQ (autoGain->engine.momentaryReference, &measure->momentaryLufs);

    host.preparePre (48000.0);
    host.prepareToPlay (48000.0, 4);
    host.preparePost (48000.0);
    for (const auto& [name, unit] : host.getDSPMap())
        EXPECT_EQ (unit->getSampleRate(), name == "TapeTone" || name == "vyr" ? 192000 : 48000) << name;
    EXPECT_EQ (host.getLatencySamples(), 0);

    // The PRE unit's reading reaches the POST unit through the link within one block.
    std::vector<double> left (4800), right (4800), up (4 * 4800);
    for (int block = 0; block < 10; ++block)
    {
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = right[i] = 0.5 * std::sin (2.0 * 3.141592653589793 * 1000.0 * (double) i / 48000.0);
        host.processPre (left.data(), right.data(), 4800, 2);
        std::fill (up.begin(), up.end(), 0.0);
        // MAIN runs on a separate zeroed mono buffer, so the POST result depends only on the PRE
        // reading passed through the link.
        host.processMain (up.data(), up.data(), (int) up.size(), 1);
        host.processPost (left.data(), right.data(), 4800, 2);
    }
    EXPECT_GT (measure->momentaryLufs.load(), -20.0f);
    // The POST engine reads the very value the PRE measure stores, so the two readings are equal.
    EXPECT_EQ (autoGain->engine.momentaryReference->load(), measure->momentaryLufs.load());
}
