/*
 * Tests AsyncThemeLoader. startLoading runs a reader once on a separate task, the state ends as
 * finished or failed with an error text, and ThemeManager and its listeners stay untouched until
 * commitOnMessageThread, which succeeds once per successful load. Further cases check that
 * destroying the loader waits for and cancels its task, that typefaces are made only at the commit
 * on the message thread, and that onFinished runs on the message thread but never after the loader
 * is gone.
 */
#include "theme/AsyncThemeLoader.h"
#include "theme/EmbeddedResource.h"
#include "theme/ThemeManager.h"

#include "support/JuceAssertions.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>

namespace
{
    // The listener registers with the manager singleton on construction and removes itself on
    // destruction, so one per test is enough. It records how often it was called, on which thread,
    // and the canvas width it saw, or -1 when unset.
    struct ThreadRecordingListener : Theme::ThemeManager::Listener
    {
        ThreadRecordingListener() { Theme::ThemeManager::getInstance().addListener (this); }
        ~ThreadRecordingListener() override { Theme::ThemeManager::getInstance().removeListener (this); }
        void themeChanged() override
        {
            ++calls;
            calledOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            canvasWidthSeen = Theme::ThemeManager::getInstance().global.canvasWidth.value_or (-1);
        }
        int calls = 0;
        bool calledOnMessageThread = false;
        int canvasWidthSeen = 0;
    };

    // Blocks on the loader's task, which must be valid, and then checks that the loader reports
    // finished. A failed assertion here returns only from this helper.
    void waitUntilFinished (AsyncThemeLoader& loader)
    {
        ASSERT_TRUE (loader.task.valid());
        loader.task.wait();
        EXPECT_TRUE (loader.isFinished());
    }
}

TEST (AsyncThemeLoader, ReadsOnItsTaskAndCommitsOnlyOnTheMessageThread)
{
    ThreadRecordingListener listener;
    std::atomic<int> reads { 0 };
    std::thread::id readerThread;
    AsyncThemeLoader loader ([&]
    {
        ++reads;
        readerThread = std::this_thread::get_id();
        return Theme::ParsedTheme::fromText (R"({ "global": { "canvasWidth": 1234 } })");
    });
    EXPECT_EQ (loader.state.load(), AsyncThemeLoader::idle);

    loader.startLoading();
    // The second call is ignored because a load is already running, which is why reads stays at 1.
    loader.startLoading(); // already loading: nothing more
    waitUntilFinished (loader);
    EXPECT_EQ (reads.load(), 1);
    EXPECT_NE (readerThread, std::this_thread::get_id());
    EXPECT_TRUE (loader.succeeded());

    // Finished but not committed: the manager and its listeners have not been touched.
    EXPECT_EQ (listener.calls, 0);
    EXPECT_NE (Theme::ThemeManager::getInstance().global.canvasWidth, 1234);

    // The listener already sees 1234, so the new global values are applied before listeners are
    // notified.
    EXPECT_TRUE (loader.commitOnMessageThread());
    EXPECT_EQ (listener.calls, 1);
    EXPECT_TRUE (listener.calledOnMessageThread);
    EXPECT_EQ (listener.canvasWidthSeen, 1234);
    EXPECT_FALSE (loader.commitOnMessageThread()); // once per load
    EXPECT_EQ (listener.calls, 1);
}

TEST (AsyncThemeLoader, FailuresEndInTheFailedStateWithTheirText)
{
    struct Case { const char* what; AsyncThemeLoader::ThemeReader reader; const char* expected; };
    // Each of the three failure paths has its own message: a null theme, a std::exception with its
    // what() text appended, and any other thrown value.
    const Case cases[] = {
        { "no theme", [] { return std::unique_ptr<Theme::ParsedTheme>(); },
          "Theme::initializeThemeSystem() returned false. Theme file may not be found or failed to parse." },
        { "standard exception", []() -> std::unique_ptr<Theme::ParsedTheme> { throw std::runtime_error ("disk on fire"); },
          "Exception during theme loading: disk on fire" },
        { "anything else", []() -> std::unique_ptr<Theme::ParsedTheme> { throw 42; },
          "Unknown exception during theme loading" },
    };

    for (const auto& c : cases)
    {
        ThreadRecordingListener listener;
        AsyncThemeLoader loader (c.reader);
        EXPECT_TRUE (loader.getErrorMessage().isEmpty());
        loader.startLoading();
        waitUntilFinished (loader);
        EXPECT_EQ (loader.state.load(), AsyncThemeLoader::failed) << c.what;
        EXPECT_EQ (loader.getErrorMessage(), c.expected) << c.what;
        // A failed load cannot be committed, and listeners are never called for it.
        EXPECT_FALSE (loader.commitOnMessageThread()) << c.what;
        EXPECT_EQ (listener.calls, 0) << c.what;
    }
}

TEST (AsyncThemeLoader, DestroyingTheLoaderWaitsForItsTask)
{
    std::atomic<bool> finished { false };
    {
        // The reader sleeps before it finishes, so the flag is true after the scope only if the
        // destructor waited for it.
        AsyncThemeLoader loader ([&]
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            finished = true;
            return std::unique_ptr<Theme::ParsedTheme>();
        });
        loader.startLoading();
    }
    EXPECT_TRUE (finished.load());
}

TEST (AsyncThemeLoader, TheDefaultReaderLoadsTheEmbeddedTheme)
{
    AsyncThemeLoader loader;
    loader.startLoading();
    waitUntilFinished (loader);
    ASSERT_TRUE (loader.succeeded()) << loader.getErrorMessage();
    EXPECT_TRUE (loader.commitOnMessageThread());
    // 836 is the canvas width in the embedded theme that the default reader loads.
    EXPECT_EQ (Theme::ThemeManager::getInstance().global.canvasWidth, 836);
}

TEST (AsyncThemeLoader, TheThemesTypefacesAreMadeAtTheCommitOnTheMessageThread)
{
    // JUCE makes system typefaces on the message thread through the same FreeType library,
    // without a lock: a typeface made on the loader's task at the same time corrupts the heap.
    std::optional<juce::StringArray> typefacesOnTheTask;
    AsyncThemeLoader loader ([&]
    {
        auto theme = Theme::ParsedTheme::fromText (R"({ "assets": { "fonts": {
            "Mono": "ProtoNerdFont_Regular_ttf", "Sans": "Inter_18ptBold_ttf", "Missing": "NoSuchFont_ttf" } } })");
        // Captured on the loader's task, this list shows that parsing there has registered no
        // typeface yet.
        if (theme != nullptr)
            typefacesOnTheTask = theme->sections.assets.getTypefaceNames();
        return theme;
    });
    loader.startLoading();
    waitUntilFinished (loader);
    ASSERT_TRUE (loader.succeeded());
    ASSERT_TRUE (typefacesOnTheTask.has_value());
    EXPECT_TRUE (typefacesOnTheTask->isEmpty()) << typefacesOnTheTask->joinIntoString (", ");

    ASSERT_TRUE (loader.commitOnMessageThread());
    const auto& assets = Theme::ThemeManager::getInstance().assets;
    // After the commit, the two faces with resources are registered and "Missing" is dropped.
    EXPECT_EQ (assets.getTypefaceNames(), juce::StringArray ({ "Mono", "Sans" }));
    EXPECT_NE (assets.getTypeface ("Mono"), nullptr);

    // Nor anywhere else off the message thread: a typeface asked for there is refused.
    juce::Typeface::Ptr madeOffTheMessageThread;
    {
        const ScopedJuceAssertionsAllowed refusalAsserts;
        // The same createTypeface call yields null on a plain std::thread and a typeface on the
        // test's own thread.
        std::thread ([&] { madeOffTheMessageThread = Theme::EmbeddedResource::find ("ProtoNerdFont_Regular_ttf").createTypeface(); }).join();
    }
    EXPECT_EQ (madeOffTheMessageThread, nullptr);
    EXPECT_NE (Theme::EmbeddedResource::find ("ProtoNerdFont_Regular_ttf").createTypeface(), nullptr);
}

TEST (AsyncThemeLoader, DestroyingTheLoaderCancelsTheLoadInProgress)
{
    // A reader that only ends when told to stop (or after a minute, as a failure): the
    // destructor must tell it, not wait for it to finish on its own.
    std::atomic<bool> sawCancel { false }, started { false };
    {
        // This reader overload receives the loader's cancellation flag. Its 60 second cap turns a
        // missing cancel into a failed check instead of a hang.
        AsyncThemeLoader loader ([&] (const std::atomic<bool>& cancelled)
        {
            started = true;
            const auto giveUp = juce::Time::getMillisecondCounter() + 60000;
            while (! cancelled.load() && juce::Time::getMillisecondCounter() < giveUp)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            sawCancel = cancelled.load();
            return std::unique_ptr<Theme::ParsedTheme>();
        });
        loader.startLoading();
        // Spinning until the reader has started makes the destructor run in the middle of the read
        // and not before it begins.
        while (! started.load())
            std::this_thread::yield();
    }
    EXPECT_TRUE (sawCancel.load());
}

TEST (AsyncThemeLoader, TellsTheMessageThreadWhenItHasFinishedButNeverAfterItIsGone)
{
    int finishedCalls = 0;
    AsyncThemeLoader loader ([] { return Theme::ParsedTheme::fromText ("{}"); });
    loader.onFinished = [&]
    {
        ++finishedCalls;
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
        EXPECT_TRUE (loader.isFinished());
    };
    loader.startLoading();
    // MessagePump::until runs the message loop until the condition holds or it gives up, and
    // returns whether it held.
    EXPECT_TRUE (MessagePump::until ([&] { return finishedCalls > 0; }));
    EXPECT_EQ (finishedCalls, 1);

    // A loader deleted before its finish reaches the message thread calls nobody.
    bool lateCall = false;
    {
        AsyncThemeLoader gone ([] { return Theme::ParsedTheme::fromText ("{}"); });
        gone.onFinished = [&] { lateCall = true; };
        gone.startLoading();
        // Waiting on the task makes sure the finish notification has been raised before the loader
        // is destroyed. The 20 ms dispatch loop afterwards then gives any queued call the chance
        // to run.
        gone.task.wait();
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (lateCall);
}
