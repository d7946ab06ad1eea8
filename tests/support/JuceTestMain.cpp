// Test main for everything that runs on JUCE: starts JUCE's message system headless and
// turns every jassert that fires during a test into a test failure.

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "FailOnJuceAssertion.h"
#include "HangWatchdog.h"

std::atomic<int> allowedJuceAssertionScopes { 0 };

/** Without DISPLAY, JUCE's X11 layer falls back to ":0.0", so a headless test that shows a
    component would attach to whatever X server runs there (another test run's Xvfb) and
    fail at exit once that server stops. A local display number nobody serves keeps these
    tests headless; display tests have their own executables and display. */
static void keepHeadlessTestsOffOtherDisplays()
{
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
        ::setenv ("DISPLAY", "unix:4095", 1);
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    keepHeadlessTestsOffOtherDisplays();
    juce::ScopedJuceInitialiser_GUI juce;
    FailOnJuceAssertion failOnAssertion;
    HangWatchdog watchdog;
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append (&watchdog);
    const int result = RUN_ALL_TESTS();
    listeners.Release (&watchdog);
    return result;
}
