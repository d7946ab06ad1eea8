// Test main for the tests labelled "display": the JUCE test main's set-up on the test
// display of scripts/with-display.sh, with an X error handler that reports instead of
// ending the process. Where no X server answers every test is reported as skipped.

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <iostream>

#include "FailOnJuceAssertion.h"
#include "HangWatchdog.h"
#include "TestDisplay.h"

std::atomic<int> allowedJuceAssertionScopes { 0 };

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    if (::testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    if (! TestDisplay::select())
        return TestDisplay::reportNoDisplay();

    juce::ScopedJuceInitialiser_GUI juce;
    TestDisplay::XErrorCounter::install();
    FailOnJuceAssertion failOnAssertion;
    HangWatchdog watchdog (std::chrono::seconds (TestDisplay::hangLimitSeconds));
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append (&watchdog);
    const int result = RUN_ALL_TESTS();
    listeners.Release (&watchdog);
    if (TestDisplay::XErrorCounter::count() > 0)
        std::cerr << TestDisplay::XErrorCounter::count() << " X error(s) reported" << std::endl;
    return result;
}
