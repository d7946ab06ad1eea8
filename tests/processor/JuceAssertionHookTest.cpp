#include <juce_core/juce_core.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// The test build keeps JUCE's assertions live and fails the running test when one fires.
TEST (TestHarness, JuceAssertionFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE (jassertfalse, "JUCE Assertion failure");
}
