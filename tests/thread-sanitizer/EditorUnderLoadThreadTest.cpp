// The whole editor under audio load, for ThreadSanitizer: the audio thread runs the processor
// at 16x oversampling with every parameter automated, while the message thread runs the
// editor's timers and paints the whole editor into images, again and again.
//
//   vyr_editor_load_threads [seconds]      (default 3)
//
// Built normally it is a quick smoke run of the scenario (CTest "EditorUnderLoadThreads");
// scripts/tsan-editor.sh builds the whole framework and JUCE with -fsanitize=thread into
// build-tsan/ and runs it there, where any data race fails the run. The checks at the end
// catch a scenario that did not run: no paints, no audio, meters that never moved.

#include "editor/FrameworkEditor.h"
#include "gui-components/VisualMeter.h"
#include "processor/FrameworkProcessor.h"

#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{
    int failures = 0;

    void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "FAILED: %s\n", what);
            ++failures;
        }
    }
}

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 3.0;
    juce::ScopedJuceInitialiser_GUI juceGui;
    TempHome home;
    {
        FrameworkProcessor processor;
        processor.getOversamplingParameter()->setValueNotifyingHost (1.0f); // 16x
        processor.prepareToPlay (48000.0, 512);
        check (processor.getOversamplingEngine().getFactor() == 16, "prepared at 16x");

        FrameworkEditor editor (processor);
        auto& content = *editor.getContent();
        check (MessagePump::until ([&] { return content.isInterfaceBuilt(); }, 60000), "interface built");

        std::atomic<bool> running { true };
        std::atomic<long> blocks { 0 };
        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            auto* oversampling = processor.getOversamplingParameter();
            auto* filter = processor.getOversamplingFilterParameter();
            for (long block = 0; running.load(); ++block)
            {
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    for (int ch = 0; ch < 2; ++ch)
                        buffer.setSample (ch, i, 0.3f * (float) std::sin (0.0626 * (double) (block * 512 + i)));
                for (auto* parameter : processor.getParameters())
                    if (parameter != oversampling && parameter != filter)
                        parameter->setValueNotifyingHost (0.5f + 0.45f * (float) std::sin (0.05 * (double) block + parameter->getParameterIndex()));
                processor.processBlock (buffer, midi);
                ++blocks;
            }
        });

        int paints = 0;
        float firstLevel = -1.0f, levelMoved = 0.0f;
        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // timers: meters, sliders
            const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
            paints += image.isValid() ? 1 : 0;
            if (! content.getLevelMeterManager().getMeters().empty())
            {
                const auto level = content.getLevelMeterManager().getMeters().front()->getDisplayedLevel();
                if (firstLevel < 0.0f)
                    firstLevel = level;
                levelMoved = std::max (levelMoved, std::abs (level - firstLevel));
            }
        }
        running = false;
        audio.join();

        check (paints > 0, "the editor painted");
        check (blocks.load() > 0, "the audio ran");
        check (levelMoved > 0.0f, "the first meter moved");
        std::printf ("%d paints, %ld audio blocks in %.1f s\n", paints, blocks.load(), seconds);
    }
    return failures == 0 ? 0 : 1;
}
