// Number texts the editor draws and reads back, under a host's decimal-comma locale: they
// keep their decimal point, trim their zeros, and read back what they show.

#include "controls/LoudnessMatch.h"
#include "look-and-feels/CustomSlider.h"
#include "look-and-feels/HoverTextMouseListener.h"
#include "look-and-feels/ValueText.h"
#include "look-and-feels/VyrHorizontalSliderLookAndFeel.h"
#include "look-and-feels/VyrTextSliderLookAndFeel.h"
#include "support/ScopedNumericLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace
{
    // A locale whose printf writes a decimal comma. The test skips when the system does not have
    // it installed.
    constexpr const char* commaLocale = "de_DE.UTF-8";

    // Builds a parameter-style slider with the given range, interval, value and suffix. The value
    // is set without notification, so no listener runs.
    std::unique_ptr<CustomSlider> slider (double minimum, double maximum, double interval, double value, const char* suffix)
    {
        auto s = std::make_unique<CustomSlider>();
        s->setRange (minimum, maximum, interval);
        s->setValue (value, juce::dontSendNotification);
        s->setTextValueSuffix (suffix);
        // What the slider manager gives every parameter slider's edit box.
        s->valueFromTextFunction = [] (const juce::String& text) { return text.getDoubleValue(); };
        return s;
    }
}

TEST (NumberTextsInADecimalCommaLocale, KeepTheirPointAndReadBackWhatTheyShow)
{
    // Sets the numeric locale for the rest of the test. active is false when the locale could not
    // be set.
    ScopedNumericLocale comma (commaLocale);
    if (! comma.active)
        GTEST_SKIP() << commaLocale << " is not installed (scripts/setup.sh generates it): number texts untested under a decimal comma";
    // Checks that the C library really writes "2,5". Otherwise every case below would pass without
    // a comma locale in force.
    char probe[16];
    std::snprintf (probe, sizeof (probe), "%.1f", 2.5);
    ASSERT_STREQ (probe, "2,5") << "the locale does not write a decimal comma";

    const auto bar = slider (-12.0, 12.0, 0.01, 2.5, " dB");
    const auto fine = slider (0.0, 10.0, 0.001, 2.5, " ms");
    const auto knob = slider (0.0, 1.0, 0.0, 0.5, "");
    // The hover text reads the knob's value. The knob has interval 0, so its 0.5 keeps one
    // decimal.
    HoverTextMouseListener hover (*knob, {}, nullptr);

    struct Case { const char* what; std::function<juce::String()> text; const char* expected; };
    const Case cases[] = {
        { "fixed decimals", [] { return formatFixedDecimals (2.5, 2); }, "2.50" },
        { "knob value with its zeros trimmed", [] { return formatValueText (2.5, 0.01); }, "2.5" },
        { "bar slider", [&] { return VyrHorizontalSliderLookAndFeel::valueText (*bar, true); }, "2.50 dB" },
        { "text slider", [&] { return VyrTextSliderLookAndFeel::valueText (*fine); }, "2.5 ms Natural" },
        { "knob hover text", [&] { return hover.valueText(); }, "0.5" },
        { "loudness match", [] { return LoudnessMatch::compute (-14.0f, -16.5f, 0.0f).matchText; }, "Match Input Gain (+2.50dB)" },
        { "loudness correction", [] { return LoudnessMatch::compute (-14.0f, -16.5f, -1.25f).correctionText; }, "Correction: -1.2dB" },
        { "loudness readout", [] { return LoudnessMatch::readoutText ("Input", -14.3f); }, "  Input: -14.3 LUFS" },
    };
    // A lambda is run only here, so the texts are built while the comma locale is still in force.
    for (const auto& c : cases)
        EXPECT_EQ (c.text(), juce::String (c.expected)) << c.what;

    // What a slider draws is what its edit box reads back.
    for (auto* s : { bar.get(), fine.get() })
    {
        // The value text for each slider, fed into the edit box's parser. The true form of the
        // same call gives "2.50 dB" above.
        const auto shown = VyrHorizontalSliderLookAndFeel::valueText (*s, false);
        // The parsed text must give back the exact slider value, so showing a number and typing it
        // back cannot move the parameter.
        EXPECT_DOUBLE_EQ (s->getValueFromText (shown), s->getValue()) << shown;
        // JUCE's own getTextFromValue must round-trip through the same parser too.
        EXPECT_DOUBLE_EQ (s->getValueFromText (s->getTextFromValue (s->getValue())), s->getValue());
    }
}
