#pragma once

// Turns every jassert that fires during a test into a test failure (JUCE_LOG_ASSERTIONS
// routes them through juce::Logger), except inside a ScopedJuceAssertionsAllowed.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <iostream>

#include "JuceAssertions.h"

class FailOnJuceAssertion : public juce::Logger
{
public:
    FailOnJuceAssertion() { juce::Logger::setCurrentLogger (this); }
    ~FailOnJuceAssertion() override { juce::Logger::setCurrentLogger (nullptr); }

private:
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure") && allowedJuceAssertionScopes.load() == 0)
            ADD_FAILURE() << message;
        else
            std::cerr << message << std::endl;
    }
};
