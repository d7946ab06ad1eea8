// Runs the spectrum analyser the way a host and its editor do at once: an audio thread
// feeds blocks and now and then re-initialises the unit (an oversampling change), while
// the message thread updates, paints and changes settings. Built with ThreadSanitizer,
// which fails the run on any data race; the checks at the end catch a broken hand-over.

#include "dsp-engine/SpectrumAnalyzerDSP.h"
#include "TsanCheck.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace
{
    using TsanCheck::check;
    using TsanCheck::failures;

    constexpr double pi = 3.14159265358979323846;

    /** The audio side: blocks of a 1 kHz sine in varying sizes, with a re-initialisation every few blocks. */
    void runAudioThread (SpectrumAnalyzerDSP& unit, std::atomic<bool>& done)
    {
        const int blockSizes[] = { 64, 512, 8192, 10000, 1 };
        std::vector<double> left (10000), right (10000);
        double phase = 0;
        for (int block = 0; block < 400; ++block)
        {
            // The last blocks run at 44100 Hz after a final re-initialisation.
            if (block % 37 == 36 || block == 397)
                unit.init (block % 2 == 0 || block == 397 ? 44100 : 48000);

            const int count = blockSizes[block % 5];
            for (int i = 0; i < count; ++i)
            {
                left[(size_t) i] = right[(size_t) i] = 0.5 * std::sin (phase);
                phase += 2 * pi * 1000.0 / 44100.0;
            }
            double* channels[] = { left.data(), right.data() };
            unit.compute (count, channels, channels);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
        done = true;
    }
}

int main()
{
    SpectrumAnalyzerDSP unit;
    unit.init (44100); // as the graph build does, before any editor exists
    auto& engine = unit.getEngine();

    std::atomic<bool> audioDone { false };
    std::thread audio (runAudioThread, std::ref (unit), std::ref (audioDone));

    int ticks = 0;
    while (! audioDone || ticks < 50)
    {
        auto settings = engine.getSettings();
        settings.refreshRate = ticks % 2 == 0 ? 60.0f : 30.0f;
        settings.latestOnly = ticks % 3 == 0;
        settings.numBands = ticks % 20 == 10 ? 128 : 256; // structural: prepares on this thread
        engine.setSettings (settings);

        engine.update();
        const auto path = engine.createPath ({ 0.0f, 0.0f, 200.0f, 100.0f }, ticks % 2 == 0);
        check (! path.isEmpty(), "a prepared engine draws a path");
        engine.hasNewData = false;
        ++ticks;
        std::this_thread::yield();
    }
    audio.join();

    // After the last re-initialisation, the newest frame still shows the 1 kHz sine.
    auto settings = engine.getSettings();
    settings.latestOnly = true;
    engine.setSettings (settings);
    engine.update();
    const auto levels = engine.getDisplayLevels();
    const auto centres = engine.getBandCentres();
    size_t loudest = 0;
    for (size_t i = 1; i < levels.size(); ++i)
        if (levels[i] > levels[loudest])
            loudest = i;
    check (! levels.empty() && std::abs (centres[loudest] - 1000.0f) < 100.0f, "the loudest band sits at 1 kHz");

    std::printf ("%d message-thread ticks, loudest band %.1f Hz at %.1f dB, %d failures\n", ticks, (double) (levels.empty() ? 0.0f : centres[loudest]), (double) (levels.empty() ? 0.0f : levels[loudest]), failures);
    return failures == 0 ? 0 : 1;
}
