// The meters' hand-over from the audio thread: the level meter unit publishes its bargraphs
// while the message thread polls the zones the way the level meter manager does. (The tape
// unit publishes its gain reduction the same way; its code picks a vector path by ifunc,
// which runs before ThreadSanitizer's runtime starts, so it cannot be loaded here.)
// Built with ThreadSanitizer, which fails the run on any data race; the checks at the end
// catch a torn or lost value.

#include "dsp-engine/BargraphZone.h"
#include "dsp-engine/LevelMeterDSP.h"

#include "support/RecordingUI.h"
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

    std::vector<double*> bargraphZones (dsp& unit)
    {
        RecordingUI ui;
        unit.buildUserInterface (&ui);
        std::vector<double*> zones;
        for (const auto& control : ui.controls())
            if (control.op.find ("Bargraph") != std::string::npos)
                zones.push_back (control.zone);
        return zones;
    }

    /** Half-scale 1 kHz blocks, re-initialising now and then. */
    void runAudioThread (LevelMeterDSP& meter, std::atomic<bool>& done)
    {
        std::vector<double> left (512), right (512);
        double phase = 0.0;
        for (int block = 0; block < 600; ++block)
        {
            if (block % 97 == 96)
                meter.instanceInit (48000);
            for (size_t i = 0; i < left.size(); ++i)
            {
                left[i] = right[i] = 0.5 * std::sin (phase);
                phase += 2.0 * 3.14159265358979323846 * 1000.0 / 48000.0;
            }
            double* channels[] = { left.data(), right.data() };
            meter.compute ((int) left.size(), channels, channels);
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
        done = true;
    }
}

int main()
{
    LevelMeterDSP meter;
    meter.init (48000);
    const auto zones = bargraphZones (meter);
    check (zones.size() == 2, "two level bargraphs");

    std::atomic<bool> audioDone { false };
    std::thread audio (runAudioThread, std::ref (meter), std::ref (audioDone));

    float loudest = -1000.0f;
    int polls = 0;
    while (! audioDone)
    {
        for (size_t i = 0; i < zones.size(); ++i)
        {
            const auto value = (float) BargraphZone::load (*zones[i]);
            check (std::isfinite (value) && value >= -100.0f && value <= 24.0f, "every polled value is a level");
            if (i == 0)
                loudest = std::max (loudest, value);
        }
        ++polls;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    audio.join();

    check (polls > 50, "the zones were polled while the audio ran");
    check (loudest > -20.0f && loudest < 3.0f, "the left meter saw the half-scale tone");
    if (failures == 0)
        std::printf ("bargraph zones: %d polls, loudest left %.1f dB, no race\n", polls, loudest);
    return failures == 0 ? 0 : 1;
}
