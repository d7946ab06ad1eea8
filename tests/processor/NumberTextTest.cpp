// Numbers from outside text: what JUCE's own conversions give wherever they are defined, and
// the value the text stands for where JUCE would overflow an int.

#include "processor/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (NumberText, ReadsAsJuceDoesWhereJuceIsDefined)
{
    for (const char* text : { "0", "1.5", " -2.25e3", "+7", "1e308", "1e-300", "12.5e+0004x", "0000000000000000000001",
                              "123456789012345678901234567890", "-.5", ".", "e5", "1e", "abc", "", "nan", "-inf", "1.2.3",
                              "1e9999", "4e-9999", "42 apples", "-0" })
    {
        const juce::String s (text);
        const auto expected = s.getDoubleValue();
        const auto actual = NumberText::toDouble (s);
        EXPECT_TRUE ((std::isnan (expected) && std::isnan (actual)) || expected == actual) << text;
        if (std::abs (s.getLargeIntValue()) <= std::numeric_limits<int>::max())
        {
            EXPECT_EQ (NumberText::toInt (s), s.getIntValue()) << text;
        }
    }
}

TEST (NumberText, ExponentsAndIntegersBeyondJucesReadingKeepTheirValue)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();
    const struct { const char* text; double value; } doubles[] = {
        { "1e2147483648", inf },                  // JUCE's int exponent would overflow (and read as 0)
        { "-2.5E99999999999999", -inf },
        { "3e-2147483649", 0.0 },
        { "1.5e000000000000000000000000000000002", 150.0 }, // leading zeros of an exponent do not count
    };
    for (const auto& c : doubles)
        EXPECT_EQ (NumberText::toDouble (c.text), c.value) << c.text;

    constexpr auto intMax = std::numeric_limits<int>::max(), intMin = std::numeric_limits<int>::min();
    const struct { const char* text; int value; } integers[] = {
        { "-2147483648", intMin },
        { "4294967300", intMax },                  // JUCE wraps it around to 4
        { " \n+99999999999999999999999", intMax },
        { "-99999999999999999999999x", intMin },
    };
    for (const auto& c : integers)
        EXPECT_EQ (NumberText::toInt (c.text), c.value) << c.text;
}
