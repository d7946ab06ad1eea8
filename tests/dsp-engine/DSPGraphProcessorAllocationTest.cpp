// The global operator new is replaced here for the whole framework test binary; it counts
// only inside a region measured with allocationsDuring (support/AllocationCounter.h).

#include "DSPGraphHostFixtures.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// Counts heap allocations by replacing the global new and delete operators with malloc/free
// wrappers that bump a counter while a flag is set, then shows that DSPGraphProcessor allocates
// nothing per block, during switch and slot crossfades, or when re-preparing after its first
// preparation. Flag and counter are thread_local, so only allocations on the measuring thread
// count. Each test prepares and fills its buffers before the measured region.
thread_local bool countingAllocations = false;
thread_local long allocationCount = 0;

namespace
{
    void* allocate (std::size_t size)
    {
        if (countingAllocations)
            ++allocationCount;
        // A zero size is raised to 1 because malloc(0) may return null, which would be taken for
        // failure.
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        // Throwing on failure keeps the operator new contract, which forbids returning null.
        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// Every deallocation form, sized or not, frees memory that allocate got from malloc; the sizes are
// ignored.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

TEST (DSPGraphProcessorAllocation, CounterSeesAnAllocation)
{
    // Two allocations: make_unique allocates the vector object and its constructor allocates
    // storage for 16 doubles.
    EXPECT_EQ (allocationsDuring ([] { auto v = std::make_unique<std::vector<double>> (16); }), 2);
}

TEST (DSPGraphProcessorAllocation, SteadyStateBlocksAllocateNothing)
{
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (serial (nodes (leaf ("Gain#pre"), leaf ("Delay2#pre"))),
                                             serial (nodes (leaf ("Gain"), leaf ("Delay7"), leaf ("Probe"))),
                                             serial (nodes (leaf ("Delay1"), leaf ("Gain#post")))))
                     .success);
    // Preparation sits outside the counted region, so only the block calls are measured.
    host.preparePre (44100.0);
    host.prepareToPlay (44100.0, 2);
    host.preparePost (44100.0);

    // MAIN buffers hold 1024 samples, twice the 512 of PRE and POST, as with the factor 2 given to
    // prepareToPlay.
    std::vector<double> left (512, 0.1), right (512, -0.1), upLeft (1024, 0.1), upRight (1024, -0.1);
    const long count = allocationsDuring ([&]
    {
        for (int block = 0; block < 4; ++block)
        {
            host.processPre (left.data(), right.data(), 512, 2);
            host.processMain (upLeft.data(), upRight.data(), 1024, 2);
            // The last argument alternates between 1 and 2 from block to block, so a value that
            // changes between blocks is covered too.
            host.processPost (left.data(), right.data(), 512, block % 2 + 1);
            (void) host.getLatencySamples();
        }
    });
    EXPECT_EQ (count, 0);
}

TEST (DSPGraphProcessorAllocation, SwitchAndSlotCrossfadesAllocateNothing)
{
    auto main = serial (nodes (switchOf (DSPGraph::NodeType::Toggle, "t", nodes (leaf ("Const0"), leaf ("Delay3"))),
                               slotOf ("fx", 2, { "Add1", "Gain" })));
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (nullptr, std::move (main), nullptr)).success);
    host.prepareToPlay (44100.0, 1);
    std::vector<double> left (256, 0.5), right (256, 0.5);
    // A block runs before the changes, so the switch and cell fades start from settled playback.
    host.processMain (left.data(), right.data(), 256, 2);

    // Changes made outside the audio thread's work: a new unit in a cell and a flipped switch.
    ASSERT_TRUE (host.setSlotCellCandidate (0, 1, 1));
    *host.getSwitchParameterZones()[0].zone = 1.0;
    // Four blocks of 100 are 400 samples, more than 220, so both fades finish inside the counted
    // region.
    const long count = allocationsDuring ([&]
    {
        for (int block = 0; block < 4; ++block) // both 220-sample fades start, cross a block edge and end
            host.processMain (left.data(), right.data(), 100, block % 2 + 1);
    });
    EXPECT_EQ (count, 0);
    // Both fades must have finished, else the region would not have covered their ends.
    EXPECT_FALSE (host.switchRampStates[0].ramping);
    EXPECT_TRUE (host.getSlotRuntime (0)->cells[1]->swapFinished.load());
}

TEST (DSPGraphProcessorAllocation, ProductGraphsAllocateNothingPerBlock)
{
    DSPGraphProcessor host;
    // With no layout given, buildGraphs builds the product's own graphs.
    ASSERT_TRUE (host.buildGraphs().success);
    host.preparePre (48000.0);
    host.prepareToPlay (48000.0, 2);
    host.preparePost (48000.0);

    std::vector<double> left (512, 0.1), right (512, -0.1), upLeft (1024, 0.1), upRight (1024, -0.1);
    auto block = [&]
    {
        host.processPre (left.data(), right.data(), 512, 2);
        host.processMain (upLeft.data(), upRight.data(), 1024, 2);
        host.processPost (left.data(), right.data(), 512, 2);
    };
    block(); // a first block may finish deferred set-up
    // Eight blocks after the first must allocate nothing at all.
    EXPECT_EQ (allocationsDuring ([&] { for (int i = 0; i < 8; ++i) block(); }), 0);
}

TEST (DSPGraphProcessorAllocation, RepreparingAfterTheFirstPreparationAllocatesNothing)
{
    // The processor re-prepares the three graphs between two blocks when the oversampling
    // factor changes, on the audio thread.
    auto main = serial (nodes (leaf ("Gain"), switchOf (DSPGraph::NodeType::Toggle, "t", nodes (leaf ("Const0"), leaf ("Gain#b"))),
                               slotOf ("fx", 2, { "Add1", "Gain" })));
    DSPGraphProcessor host (testUnitFactory());
    ASSERT_TRUE (host.buildGraphs (layoutOf (serial (nodes (leaf ("Gain#pre"))), std::move (main),
                                             serial (nodes (leaf ("Gain#post"))))).success);
    // The cell is filled before the first preparation, so its unit is among those re-prepared in
    // the region.
    ASSERT_TRUE (host.setSlotCellCandidate (0, 0, 1));
    host.preparePre (44100.0);
    host.prepareToPlay (44100.0, 1);
    host.preparePost (44100.0);

    const long count = allocationsDuring ([&]
    {
        // Each pass changes the rate to 48000 and the factor to 2, 16, then 1.
        for (int factor : { 2, 16, 1 })
        {
            host.preparePre (48000.0);
            host.prepareToPlay (48000.0, factor);
            host.preparePost (48000.0);
        }
    });
    EXPECT_EQ (count, 0);

    // Each unit still runs at the rate of its graph.
    const auto rateOf = [&] (const char* name) { return dynamic_cast<TestGainUnit&> (*host.getDSPMap().at (name)).lastInitRate; };
    // After the last pass, at factor 1, all four units report the host rate of 48000.
    EXPECT_EQ (rateOf ("Gain#pre"), 48000);
    EXPECT_EQ (rateOf ("Gain"), 48000);
    EXPECT_EQ (rateOf ("Gain#b"), 48000);
    EXPECT_EQ (rateOf ("Gain#post"), 48000);
    // Factor 4 puts MAIN units at 48000 × 4 = 192000, while PRE and POST units stay at 48000.
    host.prepareToPlay (48000.0, 4);
    EXPECT_EQ (rateOf ("Gain"), 192000);
    EXPECT_EQ (rateOf ("Gain#b"), 192000);
    EXPECT_EQ (rateOf ("Gain#pre"), 48000);
    EXPECT_EQ (rateOf ("Gain#post"), 48000);
}
