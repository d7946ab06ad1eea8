/*
 * Checks the looks' text and sizing helpers directly, without painting. The cases cover the value
 * strings of the bar and text sliders, the percentage display and parsing of fraction sliders,
 * dropdown option lists and the selected entry, toggle words, the panel link's colour parsing and
 * hover alpha, and popup item sizes. makeSlider builds plain juce::Slider objects, setting the
 * range before the value so the value is clamped and snapped to it. It also tags each slider with
 * a themeLookupID that some helpers match on.
 */
#include "look-and-feels/CustomSlider.h"
#include "look-and-feels/HoverTextMouseListener.h"
#include "look-and-feels/PanelLinkButtonLookAndFeel.h"
#include "look-and-feels/VyrDropdownLookAndFeel.h"
#include "look-and-feels/VyrHorizontalSliderLookAndFeel.h"
#include "look-and-feels/VyrTextSliderLookAndFeel.h"
#include "look-and-feels/VyrTextToggleLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    // An interval of 0 leaves the slider free, with no snapping; the cases below show such sliders
    // read with no decimals or as whole percentages.
    struct SliderSetup
    {
        double minimum, maximum, interval, value;
        const char* suffix;
        const char* lookupID;
    };

    std::unique_ptr<juce::Slider> makeSlider (const SliderSetup& s)
    {
        auto slider = std::make_unique<juce::Slider>();
        slider->setRange (s.minimum, s.maximum, s.interval);
        slider->setValue (s.value, juce::dontSendNotification);
        slider->setTextValueSuffix (s.suffix);
        // The bar cases depend on this id: "decayrate" reads Off at its maximum, while "drive" and
        // "decayRate" do not.
        slider->getProperties().set ("themeLookupID", s.lookupID);
        return slider;
    }
}

TEST (LookValueTexts, BarSliderValueTextDecimalsUnitAndRateOff)
{
    struct Case { SliderSetup slider; bool rateReadsOff; const char* expected; };
    // Decimals follow the interval: 0.01 gives two, 0.0001 gives four (0.12345 becomes 0.1235),
    // and intervals of 0.5 or 1 give none.
    const Case cases[] = {
        { { 0, 10, 0.01, 2.0, "", "drive" }, true, "2.00" },
        { { 0, 10, 0.5, 3.0, "", "drive" }, true, "3" },            // nearest integer to 0.301 is 0
        { { 0, 10, 1.0, 7.0, " Hz", "drive" }, true, "7 Hz" },
        { { 0, 10, 0.0, 0.3, "", "drive" }, true, "0" },            // a free slider shows no decimals
        { { -1, 1, 0.01, -0.001, " dB", "drive" }, true, "0.00 dB" },  // -0.00 loses its minus sign
        { { -1, 1, 0.01, -0.25, "", "drive" }, true, "-0.25" },
        { { 0, 1, 0.0001, 0.12345, "", "drive" }, true, "0.1235" },
        { { 0.1, 20, 0.1, 20.0, " Hz", "decayrate" }, true, "Off" },    // a rate at its maximum
        { { 0.1, 20, 0.1, 19.9, " Hz", "decayrate" }, true, "19.9 Hz" },
        { { 0.1, 20, 0.1, 20.0, " Hz", "decayrate" }, false, "20.0 Hz" },  // the width slider has no rate rule
        { { 0.1, 20, 0.1, 20.0, " Hz", "decayRate" }, true, "20.0 Hz" },   // "rate" is matched with its case
    };
    for (const auto& c : cases)
    {
        auto slider = makeSlider (c.slider);
        // Failures are labelled with the lookup id and value, since several cases share the same
        // expected text.
        EXPECT_EQ (VyrHorizontalSliderLookAndFeel::valueText (*slider, c.rateReadsOff), juce::String (c.expected))
            << c.slider.lookupID << " " << c.slider.value;
    }
}

TEST (LookValueTexts, TextSliderShowsNumberUnitAndStrengthWord)
{
    struct Case { SliderSetup slider; const char* expected; };
    // The word follows the value's place in the range, as the cases show. 0.2 of the range reads
    // Subtle, 0.25 Natural, 0.5 Strong and 0.75 Extreme. So 2.5 in 0..10 is Natural, and 0 in
    // −12..12 sits halfway and reads Strong.
    const Case cases[] = {
        { { 0, 1, 0.0, 0.5, "", "x" }, "50% Strong" },
        { { 0, 1, 0.0, 0.0, "", "x" }, "0%" },              // no word at the minimum
        { { 0, 1, 0.0, 0.2, "", "x" }, "20% Subtle" },
        { { 0, 1, 0.0, 0.25, "", "x" }, "25% Natural" },
        { { 0, 1, 0.0, 0.75, "", "x" }, "75% Extreme" },
        { { -12, 12, 0.1, 0.0, "dB", "x" }, "0dB Strong" },
        { { 0, 4, 0.0, 2.0, "%", "x" }, "200% Strong" },
        { { 0, 4, 0.0, 2.0, "", "x" }, "200% Strong" },     // unitless 0..4 reads as percent too
        { { 0, 10, 0.0, 5.0, "", "x" }, "5 Strong" },
        { { 0, 10, 0.001, 2.5, " ms", "x" }, "2.5 ms Natural" },  // interval 0.001: one decimal
        { { -1, 1, 0.0001, -0.00001, "dB", "x" }, "0.00dB Strong" },
    };
    for (const auto& c : cases)
    {
        auto slider = makeSlider (c.slider);
        EXPECT_EQ (VyrTextSliderLookAndFeel::valueText (*slider), juce::String (c.expected)) << c.expected;
    }
}

// "Intensity" (0..1) and "Sensitivity" (0..4) hold fractions in "%": every text of the slider
// shows the percentage and a typed percentage sets the fraction; a "%" value of 0..100 reads
// as it is.
TEST (LookValueTexts, FractionsInPercentShowAndAreTypedAsPercentages)
{
    struct Case
    {
        double maximum, interval, value;
        const char* shown;  // by the bar, the knob's hover text and the edit box alike
        const char* typed;
        double typedValue;
    };
    // A typed value with or without "%" divides by 100 for 0..1 and 0..4 ranges (for example,
    // "0.5%" gives 0.005). On a 0..100 range, "45%" stays 45.
    const Case cases[] = {
        { 1.0, 0.01, 0.5, "50%", "25%", 0.25 },
        { 1.0, 0.01, 0.5, "50%", "25", 0.25 },
        { 4.0, 0.01, 1.0, "100%", "200 %", 2.0 },
        { 4.0, 0.001, 0.1234, "12.3%", "0.5%", 0.005 },
        { 100.0, 1.0, 30.0, "30%", "45%", 45.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        // As the product's sliders are set up: the unit as a property and as the suffix.
        CustomSlider slider;
        // Passing through float means 0.01 arrives as the nearest float, not exactly 0.01. The
        // shown text must still carry the right number of decimals.
        slider.setRange (0.0, c.maximum, (float) c.interval); // parameter ranges are float
        slider.setValue (c.value, juce::dontSendNotification);
        slider.setTextValueSuffix ("%");
        slider.getProperties().set ("unit", "%");
        // This parser only reads the number, so turning "25" into 0.25 has to happen in
        // CustomSlider's own text conversion.
        slider.valueFromTextFunction = [] (const juce::String& text) { return text.getDoubleValue(); };
        HoverTextMouseListener hover (slider, {}, nullptr);

        // The bar, the hover text and the slider's own text must give the same string for the same
        // value.
        EXPECT_EQ (VyrHorizontalSliderLookAndFeel::valueText (slider, true), juce::String (c.shown));
        EXPECT_EQ (hover.valueText(), juce::String (c.shown));
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), juce::String (c.shown));
        EXPECT_NEAR (slider.getValueFromText (c.typed), c.typedValue, 1e-9);
    }
}

TEST (LookValueTexts, DropdownOptionsFallBackToNumberedEntriesAndUnknownIndexShowsQuestionMarks)
{
    auto slider = makeSlider ({ 0, 3, 0.0, 0.0, "", "x" });
    Theme::SliderDefinition definition;

    // With no theme list, a 0..3 range gives one numbered entry per whole value, four in all,
    // counted from 1.
    auto options = VyrDropdownLookAndFeel::optionsFor (*slider, definition);
    EXPECT_EQ (options, (std::vector<juce::String> { "Option 1", "Option 2", "Option 3", "Option 4" }));
    EXPECT_EQ (VyrDropdownLookAndFeel::selectedText (*slider, options), "Option 1");

    definition.dropdownOptions = std::vector<juce::String> { "Half Inch Master Tape", "Consumer Tape Deck" };
    options = VyrDropdownLookAndFeel::optionsFor (*slider, definition);
    EXPECT_EQ (options.size(), 2u);

    slider->setValue (1.5);  // halves go away from zero: index 2, past the list
    EXPECT_EQ (VyrDropdownLookAndFeel::selectedText (*slider, options), "???");
    // On a free slider 1.4 is not snapped, and it rounds to index 1, the second entry.
    slider->setValue (1.4);
    EXPECT_EQ (VyrDropdownLookAndFeel::selectedText (*slider, options), "Consumer Tape Deck");

    // The slider's own property replaces the theme's list, an empty array empties it.
    slider->getProperties().set ("dropdownOptions", juce::Array<juce::var> { "A", "B", "C" });
    EXPECT_EQ (VyrDropdownLookAndFeel::optionsFor (*slider, definition), (std::vector<juce::String> { "A", "B", "C" }));
    // An empty property array falls back to the four numbered entries rather than the theme's two.
    slider->getProperties().set ("dropdownOptions", juce::Array<juce::var>());
    EXPECT_EQ (VyrDropdownLookAndFeel::optionsFor (*slider, definition).size(), 4u);
}

TEST (LookValueTexts, ToggleWordsComeFromTheThemeThenTheSlider)
{
    auto slider = makeSlider ({ 0, 1, 1.0, 0.0, "", "x" });
    Theme::SliderDefinition definition;

    // The defaults are Off and On. The theme replaces both, and a slider property then replaces
    // only the word it names.
    EXPECT_EQ (VyrTextToggleLookAndFeel::wordsFor (*slider, definition), std::make_pair (juce::String ("Off"), juce::String ("On")));
    definition.toggleTextOff = "Mono";
    definition.toggleTextOn = "Stereo";
    EXPECT_EQ (VyrTextToggleLookAndFeel::wordsFor (*slider, definition), std::make_pair (juce::String ("Mono"), juce::String ("Stereo")));
    slider->getProperties().set ("toggleTextOn", "Wide");
    EXPECT_EQ (VyrTextToggleLookAndFeel::wordsFor (*slider, definition), std::make_pair (juce::String ("Mono"), juce::String ("Wide")));

    // The separator is compared as UTF-8 bytes between two spaces, so the expectation does not
    // depend on the source file's encoding.
    EXPECT_EQ (VyrTextToggleLookAndFeel::separator, juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x94 ")));
}

TEST (LookValueTexts, PanelLinkColoursAreHexDigitsAndOpacityIsClamped)
{
    juce::TextButton button;
    EXPECT_EQ (PanelLinkButtonLookAndFeel::colourProperty (button, "hoverColor", juce::Colours::white), juce::Colours::white);

    struct Case { const char* text; juce::uint32 argb; };
    // Six digits leave alpha at 0, and "80-ff-00-00" reads as 0x80ff0000, so characters between
    // the digits are skipped.
    for (const auto& c : { Case { "#FF336699", 0xff336699 }, Case { "#336699", 0x00336699 }, Case { "80-ff-00-00", 0x80ff0000 } })
    {
        button.getProperties().set ("hoverColor", c.text);
        EXPECT_EQ (PanelLinkButtonLookAndFeel::colourProperty (button, "hoverColor", juce::Colours::white).getARGB(), c.argb) << c.text;
    }

    struct Fill { float opacity; int alpha; };
    // Alpha is the opacity times 255, rounded and held to 0..255: 0.1 gives 25.5, which rounds to
    // 26; 1.2 gives 255; −0.5 gives 0.
    for (const auto& f : { Fill { 0.1f, 26 }, Fill { 0.15f, 38 }, Fill { 1.2f, 255 }, Fill { -0.5f, 0 }, Fill { 0.0f, 0 } })
        EXPECT_EQ (PanelLinkButtonLookAndFeel::hoverFill (juce::Colours::white, f.opacity).getAlpha(), f.alpha) << f.opacity;
}

TEST (LookValueTexts, DropdownMenuItemSizes)
{
    VyrDropdownLookAndFeel look;
    int width = 0, height = 0;

    // A separator is 50 by 6 whatever standard height is passed.
    look.getIdealPopupMenuItemSize ({}, true, 24, width, height);
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (50, 6));

    look.getIdealPopupMenuItemSize ("Consumer Tape Deck", false, 24, width, height);
    EXPECT_EQ (height, 24);
    look.getIdealPopupMenuItemSize ("Consumer Tape Deck", false, 0, width, height);
    // A standard height of 0 gives items 20 pixels high instead.
    EXPECT_EQ (height, 20);

    // Wider than the text by the item's margins, and growing with it.
    int shortWidth = 0;
    look.getIdealPopupMenuItemSize ("Deck", false, 0, shortWidth, height);
    // width still holds the result for "Consumer Tape Deck", so it is compared with the shorter
    // "Deck".
    EXPECT_GT (width, shortWidth);
    EXPECT_GT (shortWidth, 24);
    EXPECT_EQ (look.getPopupMenuBorderSize(), 1);
}
