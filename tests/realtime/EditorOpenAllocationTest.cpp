// With the editor open, host automation of every parameter from the audio thread allocates
// nothing there: the sliders hear of the changes through flags, not posted messages, and
// follow them at the message thread's next poll.

#include "AllocationCounter.h"
#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"

#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

TEST (EditorRealtime, AutomationWithTheEditorOpenAllocatesNothingOnTheAudioThread)
{
    TempHome home;
    FrameworkProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    FrameworkEditor editor (processor);
    ASSERT_TRUE (MessagePump::until ([&] { return editor.getContent()->isInterfaceBuilt(); }));
    auto& sliders = editor.getContent()->getSliderManager();
    ASSERT_FALSE (sliders.sliders.empty());

    auto* oversampling = processor.getOversamplingParameter();
    auto* filter = processor.getOversamplingFilterParameter();
    const auto target = [] (int block, int index) { return 0.5f + 0.4f * (float) std::sin (0.1 * block + index); };

    std::size_t allocations = 0;
    std::atomic<bool> audioDone { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 220; ++block)
        {
            if (block == 20) // after the first blocks' one-time work
                AllocationCounter::arm();
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.3f * (float) std::sin (0.05 * (block * 512 + i)));
            for (auto* parameter : processor.getParameters())
                if (parameter != oversampling && parameter != filter)
                    parameter->setValueNotifyingHost (target (block, parameter->getParameterIndex()));
            processor.processBlock (buffer, midi);
        }
        allocations = AllocationCounter::disarm();
        audioDone = true;
    });
    // The message thread keeps running meanwhile, as in a host.
    EXPECT_TRUE (MessagePump::until ([&] { return audioDone.load(); }));
    audio.join();
    EXPECT_EQ (allocations, 0u);

    // The last automated values reach the sliders at the next poll.
    ASSERT_TRUE (MessagePump::until ([&]
    {
        for (size_t i = 0; i < sliders.sliders.size(); ++i)
        {
            auto* parameter = sliders.sliderParameters[i];
            const auto expected = parameter->convertFrom0to1 (target (219, parameter->getParameterIndex()));
            if (std::abs (sliders.sliders[i]->getValue() - expected) > parameter->range.interval + 1e-3)
                return false;
        }
        return true;
    }));
}
