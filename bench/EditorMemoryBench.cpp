// What an editor costs in resident memory: the first one in a process (which builds the shared
// looks and decodes the built-in filmstrips) and a second one opened beside it (which shares
// them). Reported as counters in MB; the timing columns mean nothing here.

#include "editor/FrameworkEditor.h"
#include "look-and-feels/BuiltInStrips.h"
#include "processor/FrameworkProcessor.h"

#include "support/TempHome.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

namespace
{
    // Reads the second field of /proc/self/statm, the resident set in pages, and scales it by the
    // page size. For example, 25600 pages of 4096 bytes give 100 MB. If the file cannot be read,
    // both fields stay 0 and the result is 0.
    double residentMegabytes()
    {
        std::ifstream statm ("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
    }

    // Runs the message loop in 1 ms slices until the editor's content reports its interface built,
    // and returns false after 10 s. The extra 50 ms afterwards lets messages posted during the
    // build run before memory is sampled.
    bool pumpUntilBuilt (FrameworkEditor& editor)
    {
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (! editor.getContent()->isInterfaceBuilt())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        return true;
    }

    // Assumes 4 bytes per pixel whatever the image format, so this is a computed size rather than
    // a measurement. For example, 128 by 12800 pixels gives 6.25 MB.
    double stripMegabytes (const juce::Image& image)
    {
        return (double) image.getWidth() * (double) image.getHeight() * 4.0 / (1024.0 * 1024.0);
    }
}

static void BM_SecondEditorBesideTheFirst (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TempHome home;

    for (auto _ : state)
    {
        // Both processors exist before the first reading, so neither processor's own memory lands
        // in an editor's figure.
        FrameworkProcessor firstProcessor, secondProcessor;
        const auto before = residentMegabytes();

        auto first = std::make_unique<FrameworkEditor> (firstProcessor);
        if (! pumpUntilBuilt (*first))
        {
            state.SkipWithError ("the first editor did not finish");
            return;
        }
        const auto withOne = residentMegabytes();

        auto second = std::make_unique<FrameworkEditor> (secondProcessor);
        if (! pumpUntilBuilt (*second))
        {
            state.SkipWithError ("the second editor did not finish");
            return;
        }
        const auto withTwo = residentMegabytes();

        state.counters["firstEditorMB"] = withOne - before;
        state.counters["secondEditorMB"] = withTwo - withOne;
        // This counter is the strips' computed pixel size, given beside the measured deltas for
        // comparison; it is not itself a memory delta.
        state.counters["builtInStripsMB"] = stripMegabytes (BuiltInStrips::knob()) + stripMegabytes (BuiltInStrips::button());

        // Editors are destroyed in reverse order of creation, each before the processor it was
        // built on goes out of scope.
        second.reset();
        first.reset();
    }
}
// One iteration only, because a later iteration would no longer be creating the first editor in
// the process.
BENCHMARK (BM_SecondEditorBesideTheFirst)->Iterations (1)->Unit (benchmark::kMillisecond);
