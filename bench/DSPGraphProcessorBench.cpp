// Cost of the graph host around its units: a serial chain, a switch that keeps
// crossfading, and a slot whose cells run in a custom order.

#include "dsp-engine/DSPGraphProcessor.h"
#include "support/TestUnits.h"

#include <benchmark/benchmark.h>

using DSPGraph::NodeType;

namespace
{
    // Hands the host a factory that builds a TestGainUnit for the name "Gain" and nullptr for any
    // other name, so only Gain leaves and Gain slot candidates can be built.
    DSPGraphProcessor::UnitFactory gainUnits()
    {
        return [] (const std::string& name) -> std::unique_ptr<dsp>
        {
            return name == "Gain" ? std::make_unique<TestGainUnit>() : nullptr;
        };
    }

    // Every leaf runs the same "Gain" unit; the index makes each node's name distinct, for example
    // "Gain#0" and "Gain#1" under one switch.
    std::unique_ptr<DSPGraph::Node> gainLeaf (int index)
    {
        return DSPGraph::makeNode (NodeType::DSP, "Gain", "Gain#" + std::to_string (index));
    }

    constexpr int blockSize = 512;

    // The two buffers are processed in place block after block. When zone is given, it flips
    // between 1.0 and 0.0 before each block, so the switch never stays put.
    void runBlocks (benchmark::State& state, DSPGraphProcessor& host, double* zone)
    {
        std::vector<double> left (blockSize, 0.1), right (blockSize, -0.1);
        for (auto _ : state)
        {
            if (zone != nullptr)
                *zone = *zone < 0.5 ? 1.0 : 0.0; // every block starts a new 5 ms crossfade
            host.processMain (left.data(), right.data(), blockSize, 2);
            benchmark::DoNotOptimize (left.data());
        }
        // Counts samples of one channel: 100 iterations of 512-sample blocks report 51,200 items.
        state.SetItemsProcessed (state.iterations() * blockSize);
    }
}

static void SerialChainOfGains (benchmark::State& state)
{
    DSPGraphProcessor host (gainUnits());
    DSPGraphProcessor::GraphLayout layout;
    layout.main = DSPGraph::makeNode (NodeType::Serial, "root");
    // state.range (0) is the chain length, so Arg (1) and Arg (8) build chains of one and eight
    // gains.
    for (int i = 0; i < state.range (0); ++i)
        layout.main->children.push_back (gainLeaf (i));
    host.buildGraphs (std::move (layout));
    host.prepareToPlay (48000.0, 1);
    runBlocks (state, host, nullptr);
}
BENCHMARK (SerialChainOfGains)->Arg (1)->Arg (8);

static void SwitchCrossfadingEveryBlock (benchmark::State& state)
{
    DSPGraphProcessor host (gainUnits());
    DSPGraphProcessor::GraphLayout layout;
    layout.main = DSPGraph::makeNode (NodeType::Serial, "root");
    auto sw = DSPGraph::makeNode (NodeType::Switch, "sw");
    sw->children.push_back (gainLeaf (0));
    sw->children.push_back (gainLeaf (1));
    layout.main->children.push_back (std::move (sw));
    host.buildGraphs (std::move (layout));
    host.prepareToPlay (48000.0, 1); // 240-sample fades inside 512-sample blocks
    // Index 0 is the only switch in this layout.
    runBlocks (state, host, host.getSwitchParameterZones()[0].zone);
}
BENCHMARK (SwitchCrossfadingEveryBlock);

static void SlotOfFourCellsReordered (benchmark::State& state)
{
    DSPGraphProcessor host (gainUnits());
    DSPGraphProcessor::GraphLayout layout;
    layout.main = DSPGraph::makeNode (NodeType::Serial, "root");
    auto slot = DSPGraph::makeNode (NodeType::Slot, "fx");
    slot->slotCellCount = 4;
    slot->slotCandidates = { "Gain" };
    layout.main->children.push_back (std::move (slot));
    host.buildGraphs (std::move (layout));
    host.prepareToPlay (48000.0, 1);
    // Candidate 0 is "Gain", the only entry of slotCandidates, placed in each of the four cells.
    for (int cell = 0; cell < 4; ++cell)
        host.setSlotCellCandidate (0, cell, 0);
    auto* runtime = host.getSlotRuntime (0);
    // Reverses the order: i = 0 runs cell 3, then 2, 1 and 0.
    for (int i = 0; i < 4; ++i)
        runtime->cellOrder[(size_t) i] = 3 - i;
    std::vector<double> left (blockSize), right (blockSize);
    host.processMain (left.data(), right.data(), blockSize, 2); // finish the fades in
    runBlocks (state, host, nullptr);
}
BENCHMARK (SlotOfFourCellsReordered);

// Uses the default factory and layout. Pre and post get 512-sample blocks, while main gets buffers
// twice that long, matching the 2 passed to prepareToPlay where the other benchmarks pass 1. Items
// still count the 512 outer samples.
static void ProductGraphsAt2x (benchmark::State& state)
{
    DSPGraphProcessor host;
    host.buildGraphs();
    host.preparePre (48000.0);
    host.prepareToPlay (48000.0, 2);
    host.preparePost (48000.0);
    std::vector<double> left (blockSize, 0.1), right (blockSize, -0.1), upLeft (2 * blockSize, 0.1), upRight (2 * blockSize, -0.1);
    for (auto _ : state)
    {
        host.processPre (left.data(), right.data(), blockSize, 2);
        host.processMain (upLeft.data(), upRight.data(), 2 * blockSize, 2);
        host.processPost (left.data(), right.data(), blockSize, 2);
        benchmark::DoNotOptimize (left.data());
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (ProductGraphsAt2x);
