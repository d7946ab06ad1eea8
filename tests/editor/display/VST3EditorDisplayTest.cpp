// Vyr.vst3's editor through JUCE's VST3 hosting, in a window on the test display: it shows
// the loading screen, then the interface; it follows the zoom keys; it opens and closes
// again and again while the audio thread runs, without adding one allocation there; and
// twenty rounds of a user's session (zoom to both limits, every settings tab) write nothing
// outside the temporary HOME.

#include "ScreenPixels.h"

#include "editor/StoredRendering.h"

#include "realtime/AllocationCounter.h"
#include "support/IsolatedEnvironment.h"
#include "support/ProductFileCensus.h"
#include "support/StderrCapture.h"
#include "support/TempHome.h"
#include "support/MessagePump.h"
#include "support/VST3TestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// After gtest and JUCE: Xlib's macros (None, Bool) collide with their names.
#include "support/UserSessionWalk.h"

namespace
{
    /** A host's plug-in window: a desktop window that takes the editor's size. */
    struct HostWindow : juce::Component, juce::ComponentListener
    {
        explicit HostWindow (juce::AudioProcessorEditor& e) : editor (e)
        {
            addAndMakeVisible (editor);
            editor.addComponentListener (this);
            setSize (editor.getWidth(), editor.getHeight());
            setTopLeftPosition (40, 40);
            addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            setVisible (true);
            toFront (true);
        }

        ~HostWindow() override { editor.removeComponentListener (this); }

        void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
        {
            if (wasResized)
                setSize (editor.getWidth(), editor.getHeight());
        }

        juce::Image screenPixels() const { return ScreenPixels::grab (editor.getScreenBounds()); }

        /** The loading screen is black all over; the interface is not. */
        bool showsInterface() const
        {
            const auto pixels = screenPixels();
            return pixels.isValid() && pixels.getPixelAt (4, 4) != juce::Colours::black
                   && ScreenPixels::countColours (pixels) > 2;
        }

        juce::AudioProcessorEditor& editor;
    };

    /** Runs the hosted instance's audio on its own thread, counting that thread's allocations
        while counting is switched on. */
    class AudioThread
    {
    public:
        explicit AudioThread (juce::AudioPluginInstance& p) : instance (p)
        {
            thread = std::thread ([this] { run(); });
        }

        ~AudioThread()
        {
            running = false;
            thread.join();
        }

        std::atomic<bool> counting { false };
        std::atomic<long> allocations { 0 };
        std::atomic<long> blocks { 0 };
        std::atomic<long> countedBlocks { 0 };
        std::atomic<long> mostAllocationsInABlock { 0 };

    private:
        void run()
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            double phase = 0.0;
            while (running)
            {
                for (int i = 0; i < buffer.getNumSamples(); ++i, phase += 0.0626)
                    for (int c = 0; c < 2; ++c)
                        buffer.setSample (c, i, 0.25f * (float) std::sin (phase));

                const bool count = counting.load();
                if (count)
                    AllocationCounter::arm();
                instance.processBlock (buffer, midi);
                if (count)
                {
                    const auto made = (long) AllocationCounter::disarm();
                    allocations += made;
                    ++countedBlocks;
                    if (made > mostAllocationsInABlock.load())
                        mostAllocationsInABlock = made;
                }
                ++blocks;
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        }

        juce::AudioPluginInstance& instance;
        std::atomic<bool> running { true };
        std::thread thread;
    };

    /** JUCE 7.0.5's XEmbedComponent (the host side of an embedded plug-in window) answers a
        window reconfiguration with a posted call that holds a raw pointer to itself: a host
        that deletes the editor before that call runs crashes. Let pending ones run first. */
    void settleBeforeClosing()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    }

    /** Clicks into the editor at its zoom where a click changes nothing and presses the keys
        once the plug-in's window there has the keyboard focus, until done() holds. */
    template <typename Condition>
    bool pressUntil (juce::Component& editor, float zoom, const juce::String& keys, Condition done)
    {
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;
        ScreenUser user (display, [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); });
        const auto origin = editor.getScreenPosition();
        const auto point = UserSessionWalk::onScreen ({ origin.x, origin.y }, UserSessionWalk::neutralPoint, zoom);
        const bool pressed = user.pressUntil (point, { keys.toStdString() }, done);
        XCloseDisplay (display);
        return pressed;
    }
}

TEST (VST3EditorOnScreen, ShowsTheLoadingScreenThenTheInterfaceAndFollowsTheZoomKeys)
{
    TempHome home;
    VST3TestHost::ToleratePluginThreadRestarts tolerateRestarts;
    auto instance = VST3TestHost::load();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    {
        HostWindow window (*editor);
        ASSERT_TRUE (MessagePump::until ([&] { return window.showsInterface(); })) << "the interface never showed";
        EXPECT_EQ (editor->getWidth(), 836);
        EXPECT_EQ (editor->getHeight(), 450);

        // Ctrl+= on the editor: zoom 1.1, and the host's window follows the plug-in's request.
        // The key goes to the window with the keyboard focus, which a click gives the embedded
        // editor once the window manager has handled it: pressed once the editor has it.
        EXPECT_TRUE (pressUntil (*editor, 1.0f, "ctrl+equal", [&] { return editor->getWidth() != 836; }));
        EXPECT_EQ (editor->getWidth(), 919);
        EXPECT_EQ (editor->getHeight(), 495);
        EXPECT_TRUE (MessagePump::until ([&] { return window.getWidth() == 919; }));
        // The plug-in repaints its resized window in its own time: until then the pixels are black.
        EXPECT_TRUE (MessagePump::until ([&] { return window.showsInterface(); })) << "the interface did not show after the zoom";

        EXPECT_TRUE (pressUntil (*editor, 1.1f, "ctrl+0", [&] { return editor->getWidth() == 836; }));
        EXPECT_EQ (editor->getHeight(), 450);
        settleBeforeClosing();
    }
    editor.reset();
    VST3TestHost::pumpMessages (100);
}

TEST (VST3EditorOnScreen, OpensAndClosesTwentyTimesWhileAudioRunsAddingNoAllocationToTheAudioThread)
{
    TempHome home;
    VST3TestHost::ToleratePluginThreadRestarts tolerateRestarts;
    auto instance = VST3TestHost::load (44100.0, 256);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, 256);
    {
        AudioThread audio (*instance);
        ASSERT_TRUE (MessagePump::until ([&] { return audio.blocks.load() > 50; }));

        // JUCE's VST3 wrapper allocates in its own per-block code whether an editor is open or
        // not: that is the baseline the open editor must not add to.
        audio.counting = true;
        const auto baselineStart = audio.blocks.load();
        ASSERT_TRUE (MessagePump::until ([&] { return audio.blocks.load() > baselineStart + 100; }));
        audio.counting = false;
        const long closedMostPerBlock = audio.mostAllocationsInABlock.exchange (0);
        audio.allocations = 0;
        audio.countedBlocks = 0;

        for (int opening = 0; opening < 20; ++opening)
        {
            SCOPED_TRACE (opening);
            audio.counting = true;
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            {
                HostWindow window (*editor);
                ASSERT_TRUE (MessagePump::until ([&] { return window.showsInterface(); }));
                const auto before = audio.blocks.load();
                ASSERT_TRUE (MessagePump::until ([&] { return audio.blocks.load() > before + 5; }));
                settleBeforeClosing();
            }
            editor.reset();
            VST3TestHost::pumpMessages (20);
            audio.counting = false;
        }
        EXPECT_LE (audio.mostAllocationsInABlock.load(), closedMostPerBlock)
            << "a block allocated more while an editor was open than any block with the editor closed";
        EXPECT_LE (audio.allocations.load(), closedMostPerBlock * audio.countedBlocks.load());
        EXPECT_GT (audio.countedBlocks.load(), 20 * 5);
    }
    instance->releaseResources();
}

TEST (VST3EditorOnScreen, OpenGLRendererInsideTheHostsWindow)
{
    TempHome home;
    StoredRendering::write (home, "OpenGL", "idle");
    VST3TestHost::ToleratePluginThreadRestarts tolerateRestarts;
    auto instance = VST3TestHost::load();
    ASSERT_NE (instance, nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    {
        HostWindow window (*editor);
        ASSERT_TRUE (MessagePump::until ([&] { return window.showsInterface(); })) << "the interface never showed";
        EXPECT_TRUE (MessagePump::until ([&] { return StoredRendering::read (home).gpuCrashGuardState == "active"; }));
        EXPECT_TRUE (StoredRendering::read (home).gpuDriverInfo.containsIgnoreCase ("llvmpipe"));
        settleBeforeClosing();
    }
    editor.reset();
    VST3TestHost::pumpMessages (100);
    EXPECT_EQ (StoredRendering::read (home).gpuCrashGuardState, "idle");
    EXPECT_EQ (StoredRendering::read (home).gpuRenderer, "OpenGL");
}

TEST (VST3EditorOnScreen, TwentyRoundsOfZoomAndEverySettingsTabWhileAudioRunsWriteNothingOutsideTheTemporaryHome)
{
    IsolatedEnvironment isolated;
    const auto census = ProductFileCensus::ofSharedFolders ({ VYR_SOURCE_DIR, VYR_BINARY_DIR });
    const auto before = census.take();
    const auto started = std::chrono::steady_clock::now();

    // The plug-in's JUCE reports assertions (a timer deleted off the message thread when the
    // host releases the last instance, say) on standard error only.
    StderrCapture pluginOutput;
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    ScreenUser user (display, [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); });
    {
        VST3TestHost::ToleratePluginThreadRestarts tolerateRestarts;
        auto instance = VST3TestHost::load (44100.0, 256);
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (44100.0, 256);
        {
            AudioThread audio (*instance);
            for (int round = 0; round < 20; ++round)
            {
                SCOPED_TRACE ("round " + std::to_string (round));
                std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
                ASSERT_NE (editor, nullptr);
                {
                    HostWindow window (*editor);
                    ASSERT_TRUE (MessagePump::until ([&] { return window.showsInterface(); })) << "the interface never showed";
                    ASSERT_EQ (editor->getWidth(), 836);
                    ASSERT_EQ (editor->getHeight(), 450);
                    const auto origin = [&] { const auto p = editor->getScreenPosition(); return ScreenUser::Point { p.x, p.y }; };
                    const auto hasSize = [&] (int width, int height)
                    {
                        return editor->getWidth() == width && editor->getHeight() == height && window.getWidth() == width
                               && window.getHeight() == height;
                    };
                    UserSessionWalk::zoomToBothLimitsAndBack (user, origin, hasSize, [&] { return editor->getWidth(); });
                    EXPECT_TRUE (MessagePump::until ([&] { return window.showsInterface(); }));

                    UserSessionWalk::openShowEveryTabAndClose (user, origin());
                    settleBeforeClosing();
                }
                editor.reset();
                VST3TestHost::pumpMessages (20);
                if (::testing::Test::HasFatalFailure())
                    break;
            }
            EXPECT_GT (audio.blocks.load(), 100);
        }
        instance->releaseResources();
        instance.reset();
        VST3TestHost::pumpMessages (100);
    }
    XCloseDisplay (display);
    EXPECT_EQ (pluginOutput.finish().find ("JUCE Assertion failure"), std::string::npos)
        << "the plug-in raised a JUCE assertion (see the output)";

    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    std::cout << "20 rounds in " << seconds << " s" << std::endl;
    EXPECT_EQ (ProductFileCensus::differences (before, census.take()), std::vector<std::string> {})
        << "written outside the temporary HOME";
    EXPECT_EQ (isolated.leftovers(), std::vector<std::string> {}) << "left in the temp or working folder";
}
