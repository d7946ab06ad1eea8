#include "DSPGraphHostFixtures.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using DSPGraph::NodeType;

namespace
{
    const std::vector<std::string> candidates { "Add1", "Gain", "Add5", "Delay3", "Delay5", "Add2" };
    enum Candidate { add1, gain, add5, delay3, delay5, add2 };

    /** MAIN: one slot "fx" with the given number of cells over the candidates above. */
    std::unique_ptr<DSPGraphProcessor> slotHost (int cellCount)
    {
        auto host = std::make_unique<DSPGraphProcessor> (testUnitFactory());
        EXPECT_TRUE (host->buildGraphs (layoutOf (nullptr, serial (nodes (slotOf ("fx", cellCount, candidates))), nullptr)).success);
        host->prepareToPlay (44100.0, 1);
        return host;
    }

    /** Puts one candidate in each cell (-1 leaves it empty) and runs past the crossfades. */
    void fillCells (DSPGraphProcessor& host, const std::vector<int>& perCell)
    {
        for (size_t cell = 0; cell < perCell.size(); ++cell)
            ASSERT_TRUE (host.setSlotCellCandidate (0, (int) cell, perCell[cell]));
        runMainBlocks (host, 0.0, { 512 });
        for (auto& cell : host.getSlotRuntime (0)->cells)
            if (auto* g = dynamic_cast<TestGainUnit*> (cell->current.load()))
                g->gain = 2.0;
    }
}

TEST (DSPGraphProcessorSlot, RecordsFollowTheLayoutsDepthFirst)
{
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (serial (nodes (slotOf ("preSlot", 2, { "Gain" }))),
                                             serial (nodes (leaf ("Gain"), slotOf ("mainSlot", 3, candidates))),
                                             serial (nodes (slotOf ("broken", -4, { "Add1" })))))
                     .success);

    ASSERT_EQ (host.getNumSlots(), 3);
    EXPECT_EQ (host.getSlotRuntime (-1), nullptr);
    EXPECT_EQ (host.getSlotRuntime (3), nullptr);

    const auto& main = *host.getSlotRuntime (1);
    EXPECT_EQ (main.name, "mainSlot");
    EXPECT_EQ (main.candidates, candidates);
    EXPECT_EQ (main.node, host.mainGraph->children[1].get());
    EXPECT_EQ (host.findSlotIndex (main.node), 1);
    EXPECT_EQ (host.findSlotIndex (host.mainGraph.get()), -1);
    ASSERT_EQ (main.cellCount, 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (main.cellOrder[(size_t) i], i);
        const auto& cell = *main.cells[(size_t) i];
        EXPECT_EQ (cell.current.load(), nullptr);
        EXPECT_EQ (cell.candidateIndex, -1);
        EXPECT_TRUE (cell.swapFinished.load());
        EXPECT_FALSE (cell.pendingSwap.load());
    }
    EXPECT_EQ (host.getSlotRuntime (0)->name, "preSlot");
    EXPECT_EQ (host.getSlotRuntime (2)->cellCount, 0);
    EXPECT_TRUE (host.getSlotRuntime (2)->cells.empty());
    EXPECT_TRUE (host.getDSPMap().count ("Gain") == 1 && host.getDSPMap().size() == 1); // cell units stay out of the map
}

TEST (DSPGraphProcessorSlot, EmptyOrCelllessSlotsPassTheBlock)
{
    for (int cellCount : { -4, 0, 3 })
    {
        auto host = slotHost (cellCount);
        EXPECT_EQ (runMainBlocks (*host, 0.25, { 64, 64 }), std::vector<double> (128, 0.25)) << cellCount;
        EXPECT_EQ (host->getLatencySamples(), 0);
    }
}

TEST (DSPGraphProcessorSlot, CellsRunInCellOrderLikeASerialChain)
{
    // Reference: a plain Serial graph of the same units in the order the cells should run.
    const std::vector<std::string> names { "Add1", "Gain", "Add5" };
    const std::vector<int> orders[] = { { 0, 1, 2 }, { 2, 0, 1 }, { 1, 2, 0 }, { 2, 1, 0 } };
    for (const auto& order : orders)
    {
        auto host = slotHost (3);
        fillCells (*host, { add1, gain, add5 });
        for (size_t i = 0; i < 3; ++i)
            host->getSlotRuntime (0)->cellOrder[i] = order[i];

        DSPGraphProcessor reference (testUnitFactory());
        std::vector<std::unique_ptr<DSPGraph::Node>> chain;
        for (int k : order)
            chain.push_back (leaf (names[(size_t) k]));
        ASSERT_TRUE (reference.buildGraphs (layoutOf (nullptr, serial (std::move (chain)), nullptr)).success);
        reference.prepareToPlay (44100.0, 1);
        unitOf<TestGainUnit> (reference, "Gain").gain = 2.0;

        const auto actual = runMainBlocks (*host, 0.75, { 32 });
        EXPECT_EQ (actual, runMainBlocks (reference, 0.75, { 32 })) << order[0] << order[1] << order[2];
    }

    // An entry that names no cell skips that step.
    auto host = slotHost (3);
    fillCells (*host, { add1, gain, add5 });
    host->getSlotRuntime (0)->cellOrder[1] = 7;
    EXPECT_EQ (runMainBlocks (*host, 0.0, { 4 }), std::vector<double> (4, 1.0 + 5.0));
}

TEST (DSPGraphProcessorSlot, BypassedCellsLeaveProcessingAndLatency)
{
    // Cells: a 3-sample delay, then +1; the bypass parameter sits on the delay.
    const std::pair<float, bool> valueToBypassed[] = { { 0.0f, false }, { 0.49f, false }, { 0.5f, true }, { 1.0f, true } };
    for (const auto& [value, bypassed] : valueToBypassed)
    {
        auto host = slotHost (2);
        fillCells (*host, { delay3, add1 });
        juce::AudioParameterFloat bypass ("bypass", "Bypass", 0.0f, 1.0f, value);
        host->setSlotCellBypassParameter (0, 0, &bypass);

        const auto out = runMainBlocks (*host, 1.0, { 8 });
        const std::vector<double> delayed { 1, 1, 1, 2, 2, 2, 2, 2 }; // the delay line was filled with zeros
        EXPECT_EQ (out, bypassed ? std::vector<double> (8, 2.0) : delayed) << value;
        EXPECT_EQ (host->getLatencySamples(), bypassed ? 0 : 3) << value;
    }

    // A cell index equal to the cell count names no cell.
    auto host = slotHost (2);
    juce::AudioParameterBool bypass ("b", "B", true);
    host->setSlotCellBypassParameter (0, 2, &bypass);
    host->setSlotCellBypassParameter (1, 0, &bypass);
    for (auto& cell : host->getSlotRuntime (0)->cells)
        EXPECT_EQ (cell->bypassParameter, nullptr);
}

TEST (DSPGraphProcessorSlot, LatencyIsTheSumOfTheActiveCellsAtTheHostRate)
{
    auto host = slotHost (3);
    fillCells (*host, { delay3, -1, delay5 });
    EXPECT_EQ (host->getLatencySamples(), 8);

    host->prepareToPlay (44100.0, 4); // MAIN latency 8 at 4x is 2 host samples
    EXPECT_EQ (host->getLatencySamples(), 2);
}

TEST (DSPGraphProcessorSlot, ChangingAUnitCrossfadesAcrossBlocks)
{
    auto host = slotHost (1);
    std::vector<std::string> events;
    host->setSlotCellDSPCreatedCallback ([&] (int slot, int cell, int index, dsp* unit)
                                         { events.push_back ("created " + std::to_string (slot) + "/" + std::to_string (cell) + " " + candidates[(size_t) index] + (unit != nullptr ? "" : " null")); });
    host->setSlotCellDSPRemovedCallback ([&] (int slot, int cell, int index)
                                         { events.push_back ("removed " + std::to_string (slot) + "/" + std::to_string (cell) + " " + candidates[(size_t) index]); });
    host->onSlotsChanged = [&] { events.push_back ("changed"); };

    // Empty cell -> +1, ramp of 220 samples, blocks of 128: 128 faded, then 92 more and the rest alone.
    ASSERT_TRUE (host->setSlotCellCandidate (0, 0, add1));
    auto& cell = *host->getSlotRuntime (0)->cells[0];
    EXPECT_EQ (cell.rampLength, 220);
    const auto first = runMainBlocks (*host, 1.0, { 128 });
    EXPECT_FALSE (cell.swapFinished.load());
    EXPECT_FALSE (host->setSlotCellCandidate (0, 0, add5)); // the old unit is still being faded out
    const auto second = runMainBlocks (*host, 1.0, { 128 });
    EXPECT_TRUE (cell.swapFinished.load());

    std::vector<double> out (first);
    out.insert (out.end(), second.begin(), second.end());
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR (out[i], i < 220 ? 1.0 + (double) i / 220.0 : 2.0, 1e-12) << i;

    // The next change fades from +1 to +5 and reports both units.
    ASSERT_TRUE (host->setSlotCellCandidate (0, 0, add5));
    EXPECT_EQ (cell.candidateIndex, (int) add5);
    const auto third = runMainBlocks (*host, 1.0, { 330 });
    EXPECT_NEAR (third[110], 1.0 + 1.0 + 4.0 * 0.5, 1e-12);
    EXPECT_EQ (third[329], 6.0);

    EXPECT_EQ (events, (std::vector<std::string> { "created 0/0 Add1", "changed", "removed 0/0 Add1", "created 0/0 Add5", "changed" }));

    for (auto [slot, c, index] : { std::tuple { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 6 }, { 0, 0, -2 } })
        EXPECT_FALSE (host->setSlotCellCandidate (slot, c, index));
}

TEST (DSPGraphProcessorSlot, PreparationEndsRunningFadesButKeepsARequestedOne)
{
    auto host = slotHost (1);
    auto& cell = *host->getSlotRuntime (0)->cells[0];

    ASSERT_TRUE (host->setSlotCellCandidate (0, 0, add1));
    runMainBlocks (*host, 0.0, { 64 });
    ASSERT_FALSE (cell.swapFinished.load());
    host->prepareToPlay (48000.0, 2);
    EXPECT_TRUE (cell.swapFinished.load()); // otherwise the cell could never change again
    EXPECT_EQ (cell.rampLength, 480);
    EXPECT_EQ (cell.current.load()->getSampleRate(), 96000);

    ASSERT_TRUE (host->setSlotCellCandidate (0, 0, add5));
    host->prepareToPlay (48000.0, 2);
    EXPECT_TRUE (cell.pendingSwap.load());
    const auto out = runMainBlocks (*host, 0.0, { 480 });
    EXPECT_NEAR (out[240], 1.0 + 4.0 * 0.5, 1e-12);
}

TEST (DSPGraphProcessorSlot, SwapsFromAnotherThreadNeedNoLockOnTheAudioThread)
{
    static_assert (std::atomic<bool>::is_always_lock_free);
    static_assert (std::atomic<dsp*>::is_always_lock_free);
    static_assert (std::atomic<int>::is_always_lock_free);

    auto host = slotHost (1);
    std::atomic<bool> done { false };
    std::thread changer ([&]
    {
        for (int change = 0; change < 200; ++change)
            while (! host->setSlotCellCandidate (0, 0, change % 2 == 0 ? add1 : add2))
                std::this_thread::yield();
        done = true;
    });

    // Input 0: the output is always the +1 or +2 unit or a blend of them (or of the empty start).
    int blocks = 0;
    bool inRange = true;
    while (! done.load() || blocks < 10)
    {
        for (double v : runMainBlocks (*host, 0.0, { 37 }))
            inRange = inRange && v >= 0.0 && v <= 2.0;
        ++blocks;
    }
    changer.join();
    EXPECT_TRUE (inRange);
    const auto settled = runMainBlocks (*host, 0.0, { 512 });
    EXPECT_EQ (settled.back(), 2.0); // the last change, +2, won
}

namespace
{
    /** A probe that runs a hook whenever it is initialised. */
    struct HookUnit : ProbeUnit
    {
        std::function<void()> onInit;
        void init (int sr) override
        {
            ProbeUnit::init (sr);
            if (onInit)
                onInit();
        }
    };
}

TEST (DSPGraphProcessorSlot, CellChangesAndPreparationsNeverMeetOnTheSameUnits)
{
    // The processor re-prepares on the audio thread (an oversampling change) while the
    // message thread may be changing a cell: a change that destroyed the unit being
    // initialised would be a use after free.
    auto factory = [] (const std::string& name) -> std::unique_ptr<dsp>
    {
        if (name == "Hook")
            return std::make_unique<HookUnit>();
        return testUnitFactory() (name);
    };
    DSPGraphProcessor host (factory);
    ASSERT_TRUE (host.buildGraphs (layoutOf (nullptr, serial (nodes (slotOf ("fx", 1, { "Hook", "Probe" }))), nullptr)).success);
    host.prepareToPlay (44100.0, 1);
    auto& cell = *host.getSlotRuntime (0)->cells[0];

    // Probe playing, Hook faded out behind it: both are initialised by a preparation.
    ASSERT_TRUE (host.setSlotCellCandidate (0, 0, 0));
    runMainBlocks (host, 0.0, { 512 });
    ASSERT_TRUE (host.setSlotCellCandidate (0, 0, 1));
    runMainBlocks (host, 0.0, { 512 });
    auto* hook = dynamic_cast<HookUnit*> (cell.previous.load());
    ASSERT_NE (hook, nullptr);

    // A change arriving while the preparation runs is refused (it would destroy the Hook
    // unit, still to be initialised), and goes through once the preparation is over.
    std::vector<bool> accepted;
    hook->onInit = [&] { accepted.push_back (host.setSlotCellCandidate (0, 0, 0)); };
    host.prepareToPlay (48000.0, 2);
    EXPECT_EQ (accepted, std::vector<bool> { false });
    hook->onInit = nullptr;
    EXPECT_TRUE (host.setSlotCellCandidate (0, 0, 0));
    EXPECT_EQ (cell.current.load()->getSampleRate(), 96000);

    // A preparation that finds a change holding the cell leaves its units alone and
    // prepares them at the cell's next block.
    runMainBlocks (host, 0.0, { 1024 });
    auto* playing = dynamic_cast<ProbeUnit*> (cell.current.load());
    ASSERT_NE (playing, nullptr);
    const auto initsBefore = playing->initRates.size();
    cell.access = DSPGraphProcessor::SlotCell::changing;
    host.prepareToPlay (44100.0, 4);
    EXPECT_EQ (playing->initRates.size(), initsBefore);
    cell.access = DSPGraphProcessor::SlotCell::free;
    runMainBlocks (host, 0.0, { 64 });
    ASSERT_EQ (playing->initRates.size(), initsBefore + 1);
    EXPECT_EQ (playing->initRates.back(), 176400);
    EXPECT_EQ (cell.rampLength, 882);
}

TEST (DSPGraphProcessorSlot, ChangesFromAnotherThreadSurviveRepreparationsOnTheAudioThread)
{
    auto host = slotHost (1);
    std::atomic<bool> done { false };
    std::thread changer ([&]
    {
        for (int change = 0; change < 302; ++change)
            while (! host->setSlotCellCandidate (0, 0, change % 3 == 2 ? -1 : change % 3 == 0 ? add1 : add2))
                std::this_thread::yield();
        done = true;
    });

    int blocks = 0;
    bool inRange = true;
    while (! done.load() || blocks < 10)
    {
        if (blocks % 3 == 0)
            host->prepareToPlay (44100.0, blocks % 2 == 0 ? 1 : 2);
        for (double v : runMainBlocks (*host, 0.0, { 37 }))
            inRange = inRange && v >= 0.0 && v <= 2.0;
        ++blocks;
    }
    changer.join();
    EXPECT_TRUE (inRange);
    runMainBlocks (*host, 0.0, { 1024 });
    EXPECT_EQ (runMainBlocks (*host, 0.0, { 16 }).back(), 2.0); // the last change, +2, won
}
