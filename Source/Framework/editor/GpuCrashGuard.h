#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The GPU crash guard of one editor: chooses the renderer from the "Rendering" settings and
    keeps `gpuCrashGuardState` ("idle", "attaching", "active") in step with the editor's
    OpenGL context, so an editor that dies while its context is being attached switches the
    next editor to software rendering.

    The settings file is shared by every editor of the process. A host that opens two
    editors at once must not mistake the first one's "attaching" for a crash, so "attaching"
    found at construction counts as a crash only while no editor of this process is between
    attaching and active, and the state leaves "attaching" only when none is.

    Message thread only. */
class GpuCrashGuard
{
public:
    /** The three "Rendering" keys and how to persist them (the settings store's fields and
        its save, or a test double). */
    struct Settings
    {
        juce::String& renderer;
        juce::String& state;
        juce::String& driverInfo;
        std::function<void()> save;
    };

    explicit GpuCrashGuard (Settings settings);
    ~GpuCrashGuard();

    /** Reads the guard as the editor opens: the renderer to use, "Software" after a crash.
        "Metal" is served by OpenGL; any other text is returned unchanged. */
    juce::String chooseRenderer();

    bool crashWasDetected() const noexcept { return crashDetected; }

    /** The OpenGL context is about to be attached: "attaching". */
    void beginAttaching();

    /** The context reported its creation (posted to the message thread): "active" and the
        driver description. */
    void contextCreated (const juce::String& driverDescription);

    /** The editor with an OpenGL renderer closes: "idle". */
    void editorClosing();

    /** Rendering falls back to software for good: renderer "Software", state "idle". */
    void fallBackToSoftware();

    /** Editors of this process whose context is being attached. */
    static int editorsAttaching() noexcept { return attachingCount; }

private:
    void write (juce::String& field, const juce::String& value);
    /** Leaves the attaching set; true when no editor of the process is attaching any more. */
    bool stopAttaching();

    Settings settings;
    bool crashDetected = false;
    bool attaching = false;

    static inline int attachingCount = 0;

    JUCE_DECLARE_NON_COPYABLE (GpuCrashGuard)
};
