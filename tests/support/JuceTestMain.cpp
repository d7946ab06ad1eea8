// Test main for everything that runs on JUCE: starts JUCE's message system headless and
// turns every jassert that fires during a test into a test failure.

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include "FailOnJuceAssertion.h"

std::atomic<int> allowedJuceAssertionScopes { 0 };

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    FailOnJuceAssertion failOnAssertion;
    return RUN_ALL_TESTS();
}
