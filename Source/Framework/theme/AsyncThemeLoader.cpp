#include "AsyncThemeLoader.h"

#include "ThemeManager.h"
#include "ThemeSource.h"

AsyncThemeLoader::AsyncThemeLoader()
    : AsyncThemeLoader ([] (const std::atomic<bool>& cancelled) { return Theme::ThemeSource::readTheme (cancelled); })
{
}

AsyncThemeLoader::AsyncThemeLoader (ThemeReader themeReader)
    : AsyncThemeLoader ([plainReader = std::move (themeReader)] (const std::atomic<bool>&)
                        { return plainReader != nullptr ? plainReader() : nullptr; })
{
}

AsyncThemeLoader::AsyncThemeLoader (CancellableThemeReader themeReader)
    : reader (std::move (themeReader))
{
}

AsyncThemeLoader::~AsyncThemeLoader()
{
    // A theme load is bounded in work; cancelling makes it stop at its next step rather than
    // finish a load nobody will commit.
    *alive = false;
    cancelled = true;
    if (task.valid())
        task.wait();
}

void AsyncThemeLoader::startLoading()
{
    int expected = idle;
    if (! state.compare_exchange_strong (expected, loading))
        return;
    try
    {
        task = std::async (std::launch::async, [this] { runLoadTask(); });
    }
    catch (const std::exception& e)
    {
        // No thread could be started: the editor shows the failure instead of waiting forever.
        fail ("Exception during theme loading: " + juce::String (e.what()));
    }
}

bool AsyncThemeLoader::isFinished() const noexcept
{
    const auto current = state.load();
    return current == loaded || current == failed;
}

bool AsyncThemeLoader::succeeded() const noexcept
{
    return state.load() == loaded;
}

juce::String AsyncThemeLoader::getErrorMessage() const
{
    const std::lock_guard<std::mutex> lock (errorMutex);
    return errorMessage;
}

bool AsyncThemeLoader::commitOnMessageThread()
{
    jassert (juce::MessageManager::getInstanceWithoutCreating() == nullptr
             || juce::MessageManager::getInstance()->isThisTheMessageThread());

    // The task wrote the pending theme before it published "loaded".
    if (state.load() != loaded || pendingTheme == nullptr)
        return false;
    auto theme = std::move (pendingTheme);
    Theme::ThemeManager::getInstance().commit (std::move (*theme));
    return true;
}

void AsyncThemeLoader::fail (const juce::String& message)
{
    {
        const std::lock_guard<std::mutex> lock (errorMutex);
        errorMessage = message;
    }
    state = failed;
    announceFinished();
}

void AsyncThemeLoader::announceFinished()
{
    if (onFinished == nullptr)
        return;
    juce::MessageManager::callAsync ([this, weakAlive = std::weak_ptr<std::atomic<bool>> (alive)]
    {
        // The loader's destructor clears the flag on the message thread, where this runs too.
        const auto stillAlive = weakAlive.lock();
        if (stillAlive == nullptr || ! stillAlive->load())
            return;
        // A copy: the callback may delete this loader.
        const auto callback = onFinished;
        if (callback != nullptr)
            callback();
    });
}

void AsyncThemeLoader::runLoadTask()
{
    try
    {
        auto theme = reader != nullptr ? reader (cancelled) : nullptr;
        if (theme == nullptr)
        {
            fail ("Theme::initializeThemeSystem() returned false. Theme file may not be found or failed to parse.");
            return;
        }
        pendingTheme = std::move (theme);
        state = loaded;
        announceFinished();
    }
    catch (const std::exception& e)
    {
        fail ("Exception during theme loading: " + juce::String (e.what()));
    }
    catch (...)
    {
        fail ("Unknown exception during theme loading");
    }
}
