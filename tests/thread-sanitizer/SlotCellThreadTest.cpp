// A slot cell changed on the message thread while the audio thread re-prepares the graph
// (an oversampling change) and processes: the preparation may only touch the units the
// cell publishes, and a change never destroys a unit that is being initialised. Built with
// ThreadSanitizer, which fails the run on any data race or use after free it sees.

#include "dsp-engine/DSPGraphHostFixtures.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

int main()
{
    const std::vector<std::string> candidates { "Add1", "Add2", "Gain" };
    DSPGraphProcessor host (testUnitFactory());
    if (! host.buildGraphs (layoutOf (nullptr, serial (nodes (slotOf ("fx", 2, candidates))), nullptr)).success)
    {
        std::fprintf (stderr, "FAILED: the slot graph did not build\n");
        return 1;
    }
    host.prepareToPlay (44100.0, 1);

    std::atomic<bool> done { false };
    int accepted = 0;
    std::thread changer ([&]
    {
        // Refused while a crossfade or a preparation holds the cell: tried again until taken.
        for (int change = 0; change < 150; ++change, ++accepted)
            while (! host.setSlotCellCandidate (0, change % 2, change % 4 - 1))
                std::this_thread::yield();
        done = true;
    });

    int blocks = 0;
    bool finite = true;
    while (! done.load() || blocks < 20)
    {
        if (blocks % 2 == 0)
            host.prepareToPlay (44100.0, 1 + blocks % 3);
        for (double v : runMainBlocks (host, 0.5, { 37 }))
            finite = finite && std::isfinite (v);
        ++blocks;
    }
    changer.join();

    if (! finite || accepted == 0)
    {
        std::fprintf (stderr, "FAILED: %s\n", finite ? "no change was accepted" : "non-finite output");
        return 1;
    }
    std::printf ("%d blocks, %d changes accepted\n", blocks, accepted);
    return 0;
}
