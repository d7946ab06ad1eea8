// The GPU crash guard's state machine over an in-memory store that records every save.

#include "editor/GpuCrashGuard.h"
#include "processor/GlobalSettingsStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    /** The three "Rendering" keys, with the state and the driver as they were at every save. */
    struct FakeRenderingStore
    {
        juce::String renderer, state { "idle" }, driverInfo;
        std::vector<juce::String> savedStates, savedDrivers;

        std::unique_ptr<GpuCrashGuard> makeGuard()
        {
            return std::make_unique<GpuCrashGuard> (GpuCrashGuard::Settings {
                renderer, state, driverInfo, [this] { savedStates.push_back (state); savedDrivers.push_back (driverInfo); } });
        }
    };
}

TEST (GpuCrashGuard, RendererChoiceFromTheStoredSettings)
{
    struct Case
    {
        const char* renderer;
        const char* state;
        const char* expectedRenderer;
        bool crash;
        const char* storedRendererAfter;
        const char* storedStateAfter;
        size_t saves;
    };
    const Case cases[] = {
        { "OpenGL", "attaching", "Software", true, "Software", "idle", 2 },
        { "OpenGL", "active", "OpenGL", false, "OpenGL", "active", 0 },
        { "OpenGL", "idle", "OpenGL", false, "OpenGL", "idle", 0 },
        { "Metal", "idle", "OpenGL", false, "Metal", "idle", 0 },
        { "", "idle", "Software", false, "", "idle", 0 },
        { "Vulkan", "idle", "Vulkan", false, "Vulkan", "idle", 0 },
        { "Software", "Attaching", "Software", false, "Software", "Attaching", 0 }, // exact comparison
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.renderer) + " / " + c.state);
        FakeRenderingStore store;
        store.renderer = c.renderer;
        store.state = c.state;
        auto guard = store.makeGuard();
        EXPECT_EQ (guard->chooseRenderer(), c.expectedRenderer);
        EXPECT_EQ (guard->crashWasDetected(), c.crash);
        EXPECT_EQ (store.renderer, c.storedRendererAfter);
        EXPECT_EQ (store.state, c.storedStateAfter);
        EXPECT_EQ (store.savedStates.size(), c.saves);
    }
}

TEST (GpuCrashGuard, AttachingThenCreatedThenClosed)
{
    FakeRenderingStore store;
    store.renderer = "OpenGL";
    auto guard = store.makeGuard();
    ASSERT_EQ (guard->chooseRenderer(), "OpenGL");

    guard->beginAttaching();
    EXPECT_EQ (store.state, "attaching");
    EXPECT_EQ (GpuCrashGuard::editorsAttaching(), 1);

    guard->contextCreated ("Mesa | llvmpipe | 4.5");
    EXPECT_EQ (store.state, "active");
    EXPECT_EQ (store.driverInfo, "Mesa | llvmpipe | 4.5");

    guard->editorClosing();
    EXPECT_EQ (store.state, "idle");
    EXPECT_EQ (store.savedStates, (std::vector<juce::String> { "attaching", "attaching", "active", "idle" }));
    // The file never says "active" without the driver that became active.
    EXPECT_EQ (store.savedDrivers, (std::vector<juce::String> { "", "Mesa | llvmpipe | 4.5", "Mesa | llvmpipe | 4.5", "Mesa | llvmpipe | 4.5" }));
    EXPECT_EQ (GpuCrashGuard::editorsAttaching(), 0);
}

TEST (GpuCrashGuard, EditorClosedBeforeItsContextWasCreatedLeavesIdle)
{
    FakeRenderingStore store;
    store.renderer = "OpenGL";
    {
        auto guard = store.makeGuard();
        guard->chooseRenderer();
        guard->beginAttaching();
        guard->editorClosing();
    }
    EXPECT_EQ (store.state, "idle");

    auto next = store.makeGuard();
    EXPECT_EQ (next->chooseRenderer(), "OpenGL");
    EXPECT_FALSE (next->crashWasDetected());
}

TEST (GpuCrashGuard, DeathWhileAttachingIsSeenByTheNextEditor)
{
    FakeRenderingStore store;
    store.renderer = "OpenGL";
    {
        auto guard = store.makeGuard();
        guard->chooseRenderer();
        guard->beginAttaching();
        // The process dies here: no contextCreated, no editorClosing. Only the file remains.
    }
    const auto fileRenderer = store.renderer, fileState = store.state;

    FakeRenderingStore nextSession;
    nextSession.renderer = fileRenderer;
    nextSession.state = fileState;
    auto guard = nextSession.makeGuard();
    EXPECT_EQ (guard->chooseRenderer(), "Software");
    EXPECT_TRUE (guard->crashWasDetected());
    EXPECT_EQ (nextSession.renderer, "Software");
    EXPECT_EQ (nextSession.state, "idle");
}

// A host restoring two instances opens both editors at once: the second one must not take
// the first one's "attaching" for a crash, and the file says "attaching" as long as either
// of them is still attaching.
TEST (GpuCrashGuard, TwoEditorsAttachingAtOnceAreNotACrash)
{
    FakeRenderingStore store;
    store.renderer = "OpenGL";

    auto first = store.makeGuard();
    ASSERT_EQ (first->chooseRenderer(), "OpenGL");
    first->beginAttaching();

    auto second = store.makeGuard();
    EXPECT_EQ (second->chooseRenderer(), "OpenGL");
    EXPECT_FALSE (second->crashWasDetected());
    EXPECT_EQ (store.renderer, "OpenGL");
    second->beginAttaching();

    first->contextCreated ("first");
    EXPECT_EQ (store.state, "attaching"); // the second could still die while attaching

    second->contextCreated ("second");
    EXPECT_EQ (store.state, "active");

    first->editorClosing();
    second->editorClosing();
    EXPECT_EQ (store.state, "idle");
    EXPECT_EQ (GpuCrashGuard::editorsAttaching(), 0);
}

TEST (GpuCrashGuard, ClosingOneEditorKeepsAnotherOnesAttaching)
{
    FakeRenderingStore store;
    store.renderer = "OpenGL";
    auto first = store.makeGuard();
    first->chooseRenderer();
    first->beginAttaching();
    auto second = store.makeGuard();
    second->chooseRenderer();
    second->beginAttaching();

    first->editorClosing();
    EXPECT_EQ (store.state, "attaching");
    second.reset(); // gone without closing (a crash would leave the same file)
    EXPECT_EQ (GpuCrashGuard::editorsAttaching(), 0);
    EXPECT_EQ (store.state, "attaching");
}

TEST (GpuCrashGuard, FallbackSwitchesToSoftwareForGood)
{
    FakeRenderingStore store;
    store.renderer = "Metal";
    auto guard = store.makeGuard();
    ASSERT_EQ (guard->chooseRenderer(), "OpenGL");
    guard->beginAttaching();
    guard->contextCreated ("driver");
    guard->fallBackToSoftware();
    EXPECT_EQ (store.renderer, "Software");
    EXPECT_EQ (store.state, "idle");

    auto next = store.makeGuard();
    EXPECT_EQ (next->chooseRenderer(), "Software");
    EXPECT_FALSE (next->crashWasDetected());
}

// Over the settings store an editor really uses: the guard writes the rendering state it
// changes and nothing else, so what another instance saved while this editor was open (zoom,
// sensitivity, a colour) survives the editor's context coming up and the editor closing.
TEST (GpuCrashGuard, WritesOnlyTheRenderingStateOverWhatAnotherInstanceSaved)
{
    TempFolder folder;
    GlobalSettingsStore mine (folder.root, "Vyr");
    GlobalSettingsStore other (folder.root, "Vyr");
    mine.gpuRenderer = "OpenGL";
    ASSERT_TRUE (mine.save());

    {
        GpuCrashGuard guard ({ mine.gpuRenderer, mine.gpuCrashGuardState, mine.gpuDriverInfo, [&mine] { mine.save(); } });
        ASSERT_EQ (guard.chooseRenderer(), "OpenGL");
        guard.beginAttaching();

        other.defaultZoom = 2.0f;
        other.sliderSensitivity = 200;
        other.accentPrimary = 0xff00ff00u;
        ASSERT_TRUE (other.save());

        guard.contextCreated ("Mesa | llvmpipe");
        guard.editorClosing();
    }

    GlobalSettingsStore reader (folder.root, "Vyr");
    EXPECT_EQ (reader.defaultZoom, 2.0f);
    EXPECT_EQ (reader.sliderSensitivity, 200);
    EXPECT_EQ (reader.accentPrimary, 0xff00ff00u);
    EXPECT_EQ (reader.gpuRenderer, "OpenGL");
    EXPECT_EQ (reader.gpuCrashGuardState, "idle");
    EXPECT_EQ (reader.gpuDriverInfo, "Mesa | llvmpipe");
}
