// Test main for everything that runs on JUCE: starts JUCE's message system headless and
// turns every jassert that fires during a test into a test failure.

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include "JuceAssertions.h"

std::atomic<int> allowedJuceAssertionScopes { 0 };

namespace
{
    class FailOnAssertionLogger : public juce::Logger
    {
        void logMessage (const juce::String& message) override
        {
            if (message.startsWith ("JUCE Assertion failure") && allowedJuceAssertionScopes.load() == 0)
                ADD_FAILURE() << message;
            else
                std::cerr << message << std::endl;
        }
    };
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    FailOnAssertionLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    const int result = RUN_ALL_TESTS();
    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
