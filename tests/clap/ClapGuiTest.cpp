// The CLAP gui extension's own logic, linked in with a test editor: which thread the editor
// lives on, and how the editor's own size changes (a zoom) reach the host. The built Vyr.clap
// is driven through the format itself in ClapPluginTest and ClapGuiDisplayTest.

#include "Wrappers/Clap/ClapGui.h"
#include "support/BareProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    /** An editor that changes its own size, as a zoom does, and notes the thread it was made on. */
    class ZoomingEditor : public juce::AudioProcessorEditor
    {
    public:
        explicit ZoomingEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
        {
            madeOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
            setSize (836, 450);
        }

        void zoom (float z) { setSize ((int) (836.0f * z), (int) (450.0f * z)); }
        void allowHostResizing() { setResizable (true, false); setResizeLimits (400, 300, 1600, 1200); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkred); }

        bool madeOnMessageThread = false;
    };

    class ProcessorWithEditor : public BareProcessor
    {
    public:
        juce::AudioProcessorEditor* createEditor() override { return new ZoomingEditor (*this); }
        bool hasEditor() const override { return true; }
        ZoomingEditor* editor() { return dynamic_cast<ZoomingEditor*> (getActiveEditor()); }
    };

    /** The host side: records what the plug-in asks of it. */
    struct RecordingHost
    {
        RecordingHost()
        {
            host.host_data = this;
            host.get_extension = [] (const clap_host_t* h, const char* id) -> const void*
            {
                return std::strcmp (id, CLAP_EXT_GUI) == 0 ? &static_cast<RecordingHost*> (h->host_data)->gui : nullptr;
            };
            host.request_callback = [] (const clap_host_t* h) { ++static_cast<RecordingHost*> (h->host_data)->callbackRequests; };
            gui.request_resize = [] (const clap_host_t* h, uint32_t width, uint32_t height)
            {
                static_cast<RecordingHost*> (h->host_data)->resizeRequests.emplace_back (width, height);
                return true;
            };
        }

        clap_host_t host {};
        clap_host_gui_t gui {};
        std::atomic<int> callbackRequests { 0 };
        std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    };

    std::pair<uint32_t, uint32_t> sizeOf (ClapGui& gui)
    {
        uint32_t width = 0, height = 0;
        EXPECT_TRUE (gui.getSize (width, height));
        return { width, height };
    }
}

TEST (ClapGui, AZoomOfTheEditorAsksTheHostToResizeAtOnce)
{
    ProcessorWithEditor processor;
    RecordingHost host;
    ClapGui gui (processor, &host.host);
    ASSERT_TRUE (gui.create ("x11", false));
    auto* editor = processor.editor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (sizeOf (gui), std::make_pair (836u, 450u));

    // The host's own changes are not asked back of it.
    ASSERT_TRUE (gui.setScale (1.5));
    EXPECT_EQ (sizeOf (gui), std::make_pair (1254u, 675u));
    EXPECT_TRUE (host.resizeRequests.empty());

    // A zoom: the host is asked for the new, scaled size right away, not through a callback
    // on its main thread, which some hosts never run.
    editor->zoom (1.25f);
    const auto zoomed = sizeOf (gui);
    EXPECT_EQ (zoomed, std::make_pair ((uint32_t) std::ceil (1045 * 1.5), (uint32_t) std::ceil (562 * 1.5)));
    ASSERT_EQ (host.resizeRequests.size(), 1u);
    EXPECT_EQ (host.resizeRequests[0], zoomed);
    EXPECT_EQ (host.callbackRequests, 0);

    // Once per change; the host then sets the size it asked for, which the editor already has.
    editor->zoom (1.25f);
    EXPECT_EQ (host.resizeRequests.size(), 1u);
    EXPECT_TRUE (gui.setSize (zoomed.first, zoomed.second));
    EXPECT_FALSE (gui.setSize (zoomed.first + 10, zoomed.second)); // not resizable by the host

    gui.destroy();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

TEST (ClapGui, AResizableEditorTakesHostSizesWithinItsLimitsAtTheHostsScale)
{
    ProcessorWithEditor processor;
    RecordingHost host;
    ClapGui gui (processor, &host.host);
    ASSERT_TRUE (gui.create ("x11", false));
    uint32_t width = 1000, height = 1000;
    EXPECT_FALSE (gui.adjustSize (width, height)); // not resizable yet

    processor.editor()->allowHostResizing();
    ASSERT_TRUE (gui.canResize());
    ASSERT_TRUE (gui.setScale (2.0));

    // The limits hold for the editor's own size, so at scale 2 for twice the host's pixels.
    const struct { uint32_t width, height, adjustedWidth, adjustedHeight; } cases[] = {
        { 5000, 100, 3200, 600 },
        { 1000, 1000, 1000, 1000 },
        { 10, 3000, 800, 2400 },
    };
    for (const auto& c : cases)
    {
        width = c.width;
        height = c.height;
        ASSERT_TRUE (gui.adjustSize (width, height));
        EXPECT_EQ (std::make_pair (width, height), std::make_pair (c.adjustedWidth, c.adjustedHeight)) << c.width << " x " << c.height;
        ASSERT_TRUE (gui.setSize (width, height));
        EXPECT_EQ (sizeOf (gui), std::make_pair (width, height));
        EXPECT_EQ (processor.editor()->getWidth(), (int) width / 2);
    }
    EXPECT_FALSE (gui.setSize (5000, 100)); // taken only as far as the limits go
    EXPECT_TRUE (host.resizeRequests.empty()); // and never asked back of the host
}

TEST (ClapGui, CallsFromTheHostsThreadRunOnTheMessageThread)
{
    ProcessorWithEditor processor;
    RecordingHost host;
    ClapGui gui (processor, &host.host);

    // The host's main thread calls while this, the message thread, runs its loop.
    const auto onHostThread = [] (std::function<void()> calls)
    {
        std::atomic<bool> done { false };
        std::thread hostMainThread ([&] { calls(); done = true; });
        while (! done)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        hostMainThread.join();
    };

    bool created = false, madeOnMessageThread = false;
    std::pair<uint32_t, uint32_t> size;
    onHostThread ([&]
    {
        created = gui.create ("x11", false);
        size = sizeOf (gui);
        madeOnMessageThread = processor.editor() != nullptr && processor.editor()->madeOnMessageThread;
        gui.destroy();
    });

    EXPECT_TRUE (created);
    EXPECT_TRUE (madeOnMessageThread);
    EXPECT_EQ (size, std::make_pair (836u, 450u));
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
