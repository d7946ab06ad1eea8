// The whole editor under audio load, for ThreadSanitizer: the audio thread runs the processor
// at 16x oversampling with every parameter automated, while the message thread opens the
// editor, runs its timers and paints the whole editor into images, again and again, then
// closes it with the audio still running.
//
//   vyr_editor_load_threads [seconds]      (default 3)
//
// Built normally it is a quick smoke run of the scenario (CTest "EditorUnderLoadThreads");
// scripts/tsan-editor.sh builds the whole framework and JUCE with -fsanitize=thread into
// build-tsan/ and runs it there, where any data race fails the run. The checks at the end
// catch a scenario that did not run: no paints, no audio, meters or analyser that never
// moved, or a theme without the displays that read the audio thread's values (analyser,
// scope, scrolling bar graph).

#include "dsp-engine/SpectrumAnalyzerDSP.h"
#include "editor/FrameworkEditor.h"
#include "gui-components/SpectrumAnalyzerComponent.h"
#include "gui-components/VisualMeter.h"
#include "processor/FrameworkProcessor.h"

#include "support/MessagePump.h"
#include "support/TempHome.h"
#include "TsanCheck.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    using TsanCheck::check;
    using TsanCheck::failures;

    /** Every display component of typeName under root, depth first. */
    std::vector<GUIComponents::GUIComponentBase*> findDisplays (juce::Component& root, const std::string& typeName)
    {
        std::vector<GUIComponents::GUIComponentBase*> found;
        for (auto* child : root.getChildren())
        {
            if (auto* display = dynamic_cast<GUIComponents::GUIComponentBase*> (child); display != nullptr && display->getTypeName() == typeName)
                found.push_back (display);
            const auto below = findDisplays (*child, typeName);
            found.insert (found.end(), below.begin(), below.end());
        }
        return found;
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

        // The audio runs before the editor opens and goes on after it closes, as in a host:
        // the editor's build and teardown race the audio thread too.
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

        int paints = 0, spectra = 0;
        float levelMoved = 0.0f;
        {
            std::unique_ptr<juce::AudioProcessorEditor> opened (processor.createEditorIfNeeded());
            auto* editor = dynamic_cast<FrameworkEditor*> (opened.get());
            check (editor != nullptr, "the processor opens its editor");
            if (editor == nullptr)
            {
                running = false;
                audio.join();
                return 1;
            }
            auto& content = *editor->getContent();
            check (MessagePump::until ([&] { return content.isInterfaceBuilt(); }, 60000), "interface built");
            for (const char* typeName : { "SpectrumAnalyzer", "XYScope", "ScrollingBarGraph" })
                check (! findDisplays (*editor, typeName).empty(), (std::string ("the theme shows a ") + typeName).c_str());
            SpectrumAnalyzerEngine* analyserEngine = nullptr;
            for (auto* display : findDisplays (*editor, "SpectrumAnalyzer"))
                if (auto* analyser = static_cast<GUIComponents::SpectrumAnalyzerComponent*> (display)->getAnalyser())
                    analyserEngine = &analyser->getEngine();
            check (analyserEngine != nullptr, "the analyser is connected to the processor");

            std::vector<float> lastSpectrum;
            float firstLevel = -1.0f;
            const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
            while (juce::Time::getMillisecondCounterHiRes() < end)
            {
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // timers: meters, sliders
                const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
                paints += image.isValid() ? 1 : 0;
                if (! content.getLevelMeterManager().getMeters().empty())
                {
                    const auto level = content.getLevelMeterManager().getMeters().front()->getDisplayedLevel();
                    if (firstLevel < 0.0f)
                        firstLevel = level;
                    levelMoved = std::max (levelMoved, std::abs (level - firstLevel));
                }
                if (analyserEngine != nullptr)
                {
                    auto spectrum = analyserEngine->getDisplayLevels();
                    spectra += spectrum != lastSpectrum ? 1 : 0;
                    lastSpectrum = std::move (spectrum);
                }
            }
            processor.editorBeingDeleted (editor); // what a host's wrapper does before deleting it
        }
        // A few more blocks with the editor gone, and what it posted before closing delivered.
        const long blocksAtClose = blocks.load();
        check (MessagePump::until ([&] { return blocks.load() > blocksAtClose + 4; }, 60000), "the audio ran on after the editor closed");
        running = false;
        audio.join();

        check (paints > 0, "the editor painted");
        check (blocks.load() > 0, "the audio ran");
        check (levelMoved > 0.0f, "the first meter moved");
        check (spectra > 1, "the analyser showed new spectra");
        std::printf ("%d paints, %d new spectra, %ld audio blocks in %.1f s\n", paints, spectra, blocks.load(), seconds);
    }
    return failures == 0 ? 0 : 1;
}
