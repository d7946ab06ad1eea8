#pragma once

#include "ParsedTheme.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

/** Loads a theme off the message thread. The task reads the document and decodes its assets
    into a pending theme; the owner commits it into the theme manager on the message thread
    (commitOnMessageThread) before it builds anything, so listeners only ever run there and a
    second editor's load never replaces the theme under a painting one.

    Editor use: startLoading() after showing the loading screen; every 16 ms, once
    isFinished(): on succeeded() call commitOnMessageThread() and build the interface, else
    show getErrorMessage(). Or set onFinished, which the message thread calls once the task
    has finished. The destructor cancels the load (it stops at its next step) and waits for
    the task. */
class AsyncThemeLoader
{
public:
    enum State
    {
        idle = 0,
        loading = 1,
        loaded = 2,
        failed = 3
    };

    using ThemeReader = std::function<std::unique_ptr<Theme::ParsedTheme>()>;

    /** A reader that gives up (returning null) once `cancelled` is set. */
    using CancellableThemeReader = std::function<std::unique_ptr<Theme::ParsedTheme> (const std::atomic<bool>& cancelled)>;

    /** Reads the theme from its usual sources (Theme::ThemeSource). */
    AsyncThemeLoader();
    explicit AsyncThemeLoader (ThemeReader reader);
    explicit AsyncThemeLoader (CancellableThemeReader reader);
    ~AsyncThemeLoader();

    AsyncThemeLoader (const AsyncThemeLoader&) = delete;
    AsyncThemeLoader& operator= (const AsyncThemeLoader&) = delete;

    /** Starts the task when idle; does nothing otherwise. */
    void startLoading();

    bool isFinished() const noexcept;
    bool succeeded() const noexcept;
    juce::String getErrorMessage() const;

    /** Message thread only, after succeeded(): commits the pending theme and tells the
        manager's listeners. True when a theme was committed (once per load). */
    bool commitOnMessageThread();

    /** The task body: reads the theme, then sets the state to loaded or failed (with the
        error text written first, under the mutex). Never throws. */
    void runLoadTask();

    /** Called on the message thread once the task has finished (set before startLoading);
        never after the loader is gone. */
    std::function<void()> onFinished;

    std::atomic<int> state { idle };
    std::future<void> task;
    mutable std::mutex errorMutex;
    juce::String errorMessage;

private:
    void fail (const juce::String& message);
    void announceFinished();

    CancellableThemeReader reader;
    std::unique_ptr<Theme::ParsedTheme> pendingTheme;
    std::atomic<bool> cancelled { false };
    /** Cleared by the destructor, so that a finish announced late reaches nobody. */
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
};
