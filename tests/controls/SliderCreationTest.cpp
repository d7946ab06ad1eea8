// Which parameters get a slider, and what the theme and the parameter bridge make of it.

#include "SliderTestSupport.h"

#include "controls/ParameterNaming.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace SliderTestSupport;

// Builds the real processor under the default theme and checks which parameters get sliders, their
// order, and the properties, range, text conversion and lookups that creation sets on them.
TEST (SliderCreation, EveryVisibleFloatParameterOfTheProductInProcessorOrder)
{
    // The theme is in scope before createSliders, because the theme properties and bar look
    // checked below are read at creation.
    TestProcessor p;
    ScopedTestTheme theme (defaultThemeText());
    SliderManager manager (p.processor);
    manager.createSliders();

    // No choices (oversampling), no auto-gain parameters, and the two band limits the default
    // theme hides behind its range slider.
    const std::vector<juce::String> expected { "sensitivity", "saturation", "compression", "intensity", "calibration",
                                               "character", "h:entropyage", "h:extrachew", "h:entropyflutter",
                                               "h:makeupgain", "h:extranoise", "h:rangewidth", "h:entropywow" };
    // sliderIDs reads each slider's "parameterID" property, so this compares the created order
    // with the processor's parameter order.
    EXPECT_EQ (sliderIDs (manager), expected);
    // sliders and sliderParameters are parallel: entry i of one belongs to entry i of the other,
    // and the ASSERT keeps the indexed loop within bounds.
    ASSERT_EQ (manager.sliderParameters.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (manager.sliderParameters[i]->getParameterID(), expected[i]);
    EXPECT_FALSE (manager.isTimerRunning()); // this product has no modulation source

    auto* wow = sliderFor (manager, "h:entropywow");
    // ASSERT ends the test here, so the property reads below never go through a null pointer.
    ASSERT_NE (wow, nullptr);
    const auto& properties = wow->getProperties();
    EXPECT_EQ (properties["themeLookupID"].toString(), "wow");
    EXPECT_EQ (wow->getName(), "Wow");
    EXPECT_EQ (properties["displayName"].toString(), "Wow");
    EXPECT_EQ (properties["unit"].toString(), "%");
    // themeX keeps its fraction (369.63) rather than being rounded, which layout later turns into
    // a sub-pixel offset.
    EXPECT_NEAR ((double) properties["themeX"], 369.63, 1e-4);
    EXPECT_DOUBLE_EQ ((double) properties["themeY"], 50.0);
    EXPECT_DOUBLE_EQ ((double) properties["themeWidth"], 212.0);
    EXPECT_DOUBLE_EQ ((double) properties["defaultDisplayValue"], 0.0);
    // With no "themePanel" the slider is placed by its own theme position, not in a panel grid.
    EXPECT_FALSE (properties.contains ("themePanel"));
    EXPECT_EQ (wow->getMinimum(), 0.0);
    EXPECT_EQ (wow->getMaximum(), 100.0);
    EXPECT_FLOAT_EQ ((float) wow->getInterval(), 0.1f);
    EXPECT_EQ (wow->getMouseDragSensitivity(), 200); // 2 x the default "sliderSensitivity" of 100
    EXPECT_GT (wow->barWidth, 0.0f);                 // the theme's bar look was applied

    // The default display value is the control's own: 100 for the range width where wow's is 0.
    EXPECT_DOUBLE_EQ ((double) sliderFor (manager, "h:rangewidth")->getProperties()["defaultDisplayValue"], 100.0);

    // A range across zero puts 0 in the middle; the others stay linear.
    auto* makeup = sliderFor (manager, "h:makeupgain");
    // makeupgain's range crosses zero symmetrically: 0 lands at proportion 0.5 and the top value
    // 12 at 1.0.
    EXPECT_NEAR (makeup->valueToProportionOfLength (0.0), 0.5, 1e-9);
    EXPECT_NEAR (makeup->valueToProportionOfLength (12.0), 1.0, 1e-9);
    // wow stays linear over 0..100, so 25 maps to 25 / 100 = 0.25.
    EXPECT_NEAR (wow->valueToProportionOfLength (25.0), 0.25, 1e-9);

    // The menu control: option texts both ways.
    auto* character = sliderFor (manager, "character");
    // "menuOptions" holds the option texts joined by "|"; this control has four.
    const auto options = character->getProperties()["menuOptions"].toString();
    EXPECT_EQ (juce::StringArray::fromTokens (options, "|", "").size(), 4);
    const auto second = juce::StringArray::fromTokens (options, "|", "")[1];
    // A value converts to the option text at that index, so 1 gives the second token.
    EXPECT_EQ (character->getTextFromValue (1.0), second);
    EXPECT_EQ (character->getValueFromText (second), 1.0);
    // A typed number that is not an option text is read as the number itself.
    EXPECT_EQ (character->getValueFromText ("3"), 3.0);
    // A value with no option (7 of four) falls back to its plain number.
    EXPECT_EQ (character->getTextFromValue (7.0), "7");

    // The theme lookup ID is a separate key from the parameter ID, and both reach the same slider.
    EXPECT_EQ (manager.findSliderByThemeLookupID ("makeup"), makeup);
    EXPECT_EQ (manager.findSliderByParameterID ("nothing"), nullptr);
    // Every slider here has a parameter ID, so the empty ID matches none of them.
    EXPECT_EQ (manager.findSliderByParameterID ({}), nullptr);
    // Auto-gain parameters get no slider, so their IDs find nothing.
    EXPECT_EQ (manager.findSliderByParameterID ("lufsAutoGain_manualGain"), nullptr);
}

// Adds controls of each widget kind and checks which get sliders, display names, sort orders, menu
// options and depth controls.
TEST (SliderCreation, WidgetKindsReservedIDsAndTheFrameworkSourceNames)
{
    struct Case
    {
        std::string label, kind;
        bool getsSlider;
        juce::String displayName;
        // -1 stands for "themeSortOrder" absent; the check below maps a missing property to -1.
        int sortOrder; // -1: not written
        // The number of "|"-separated menu options, 0 when "menuOptions" is absent.
        int options;
    };
    // "micx" is matched exactly, so "micx2" still gets a slider; only numbered "lfo" and "env"
    // prefixes take the renamed, sorted form.
    const Case cases[] = {
        { "checked", "checkbox", false, {}, -1, 0 },
        { "pressed", "button", false, {}, -1, 0 },
        { "flipped", "sliderToggle", true, "flipped", -1, 0 },
        { "micx", "hslider", false, {}, -1, 0 },      // the room units' IDs, compared exactly
        { "micx2", "hslider", true, "micx2", -1, 0 },
        { "lfo1_div", "hslider", true, "Beats", 10, 13 },
        { "lfo1_foo", "hslider", true, "lfo1_foo", 9999, 0 },
        { "lfo_rate", "hslider", true, "lfo_rate", -1, 0 }, // no number: not an LFO parameter
        { "env2_attack", "hslider", true, "Attack", -1, 0 },
    };

    TestProcessor p;
    for (const auto& c : cases)
        p.addControl (c.label, 0.0, 0.0, 12.0, 1.0, c.kind);
    SliderManager manager (p.processor);
    manager.createSliders();

    for (const auto& c : cases)
    {
        // Tags any failure inside this iteration with the case's label.
        SCOPED_TRACE (c.label);
        auto* slider = sliderFor (manager, c.label);
        // ASSERT returns from the whole test on a mismatch, so later cases are not checked after
        // one fails.
        ASSERT_EQ (slider != nullptr, c.getsSlider);
        if (slider == nullptr)
            continue;
        const auto& properties = slider->getProperties();
        EXPECT_EQ (properties["displayName"].toString(), c.displayName);
        EXPECT_EQ (properties.contains ("themeSortOrder") ? (int) properties["themeSortOrder"] : -1, c.sortOrder);
        EXPECT_EQ (properties.contains ("menuOptions") ? juce::StringArray::fromTokens (properties["menuOptions"].toString(), "|", "").size() : 0,
                   c.options);
        // rfind (prefix, 0) == 0 is a starts-with test: only the lfo1 and env2 sliders carry a
        // depth control.
        EXPECT_EQ (slider->depthControl != nullptr, c.label.rfind ("lfo1", 0) == 0 || c.label.rfind ("env2", 0) == 0);
    }
    EXPECT_EQ (sliderFor (manager, "env2_attack")->getTextValueSuffix(), " ms");
    // 12 is the last of the 13 division options (indices 0..12), whose text is "1/8T".
    EXPECT_EQ (sliderFor (manager, "lfo1_div")->getTextFromValue (12.0), "1/8T");
}

// Theme min and max labels replace the unit text at the range ends, and a theme skew overrides the
// default.
TEST (SliderCreation, LabelsReplaceTheUnitAtTheEndsOfTheRange)
{
    TestProcessor p;
    // Arguments: label, init, min, max, step, kind, theme ID, unit.
    p.addControl ("mix", 0.5, 0.0, 1.0, 0.01, "hslider", "mixer", "%");
    p.addControl ("gain", 0.0, -6.0, 6.0, 0.5, "hslider", "gainer", "dB");
    // Components are keyed by the controls' theme IDs, "mixer" and "gainer", not by their labels.
    ScopedTestTheme theme (R"({ "components": {
        "mixer": { "type": "slider", "minLabel": "Dry", "maxLabel": "Wet" },
        "gainer": { "type": "slider", "skew": 0.5 } } })");
    SliderManager manager (p.processor);
    manager.createSliders();

    auto* mix = sliderFor (manager, "mix");
    // With end labels given, the "unit" property is cleared.
    EXPECT_EQ (mix->getProperties()["unit"].toString(), "");
    EXPECT_EQ (mix->getTextFromValue (0.0), "Dry");
    EXPECT_EQ (mix->getTextFromValue (1.0), "Wet");
    // A fraction in "%" reads and is typed as its percentage.
    EXPECT_EQ (mix->getTextFromValue (0.25), "25 %");
    // "25 %" reads back as 0.25, so a typed percentage is divided by 100.
    EXPECT_DOUBLE_EQ (mix->getValueFromText ("25 %"), 0.25);

    // The theme's skew wins over the mid-point rule; the unit goes into the suffix.
    auto* gain = sliderFor (manager, "gain");
    EXPECT_DOUBLE_EQ (gain->getSkewFactor(), 0.5);
    // The unit goes into the suffix with a leading blank, and the property keeps the bare "dB".
    EXPECT_EQ (gain->getTextValueSuffix(), " dB");
    EXPECT_EQ (gain->getProperties()["unit"].toString(), "dB");
}

TEST (SliderCreation, EnabledWhenFollowsTheControllingParameter)
{
    TestProcessor p;
    // "switchy" is the enabler's theme ID; the dependent names it as its enabledWhen, not the
    // parameter ID "enabler".
    auto* enabler = p.addControl ("enabler", 0.0, 0.0, 1.0, 1.0, "hslider", "switchy");
    p.addControl ("dependent", 0.0, 0.0, 1.0, 0.01, "hslider", {}, {}, {}, "switchy");
    SliderManager manager (p.processor);
    manager.createSliders();

    auto* dependent = sliderFor (manager, "dependent");
    // The enabler starts at 0, so the dependent starts disabled.
    EXPECT_FALSE (dependent->isEnabled());
    *enabler = 1.0f;
    // Enabled state follows only once changes are polled; writing the parameter alone does not
    // touch the slider.
    manager.pollParameterChanges();
    EXPECT_TRUE (dependent->isEnabled());
}

TEST (SliderCreation, ThemeReloadMovesTheSlidersPropertiesAlong)
{
    TestProcessor p;
    p.addControl ("placed", 0.0, 0.0, 1.0, 0.01, "hslider", "placed");
    SliderManager manager (p.processor);
    {
        // This theme goes out of scope right after creation, and the slider keeps what it was
        // given.
        ScopedTestTheme theme (R"({ "components": { "placed": { "type": "slider", "x": 5, "y": 6, "width": 199.5, "panel": "p", "sortOrder": 3 } } })");
        manager.createSliders();
    }
    auto* slider = sliderFor (manager, "placed");
    ASSERT_NE (slider, nullptr);
    EXPECT_DOUBLE_EQ ((double) slider->getProperties()["themeWidth"], 199.5);

    ScopedTestTheme reloaded (R"({ "components": { "placed": { "type": "slider", "y": 6 } } })");
    // refreshSliderThemes rewrites the slider's theme properties from the reloaded theme, removing
    // those that entry no longer sets.
    manager.refreshSliderThemes();
    const auto& properties = slider->getProperties();
    EXPECT_FALSE (properties.contains ("themeX"));
    EXPECT_FALSE (properties.contains ("themeY")); // both go when either is missing
    EXPECT_FALSE (properties.contains ("themePanel"));
    EXPECT_FALSE (properties.contains ("themeSortOrder"));
    // An entry of its own starts from the built-in slider defaults, whose width is 60.
    EXPECT_DOUBLE_EQ ((double) properties["themeWidth"], 60.0);
    // The text box position is one of those built-in slider defaults.
    EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::TextBoxBelow);
}

TEST (SliderCreation, VirtualSlidersAreAdoptedAndFoundByTheirThemeID)
{
    TestProcessor p;
    SliderManager manager (p.processor);
    manager.createSliders();
    const auto parameterSliders = manager.sliders.size();

    juce::Component parent;
    // A null slider or a null parent is ignored: neither call adds anything.
    manager.createVirtualSlider (nullptr, "ghost", &parent);
    manager.createVirtualSlider (std::make_unique<juce::Slider>(), "ghost", nullptr);
    EXPECT_EQ (manager.sliders.size(), parameterSliders);

    auto owned = std::make_unique<juce::Slider>();
    auto* virtualSlider = owned.get();
    manager.createVirtualSlider (std::move (owned), "ghost", &parent);
    EXPECT_EQ (manager.sliders.size(), parameterSliders + 1);
    // A virtual slider gets a null parameter entry, which keeps sliders and sliderParameters the
    // same length.
    EXPECT_EQ (manager.sliderParameters.back(), nullptr);
    EXPECT_EQ (virtualSlider->getParentComponent(), &parent);
    EXPECT_TRUE (virtualSlider->isVisible());
    EXPECT_EQ (manager.findSliderByThemeLookupID ("ghost"), virtualSlider);
    // A virtual slider has no "parameterID", which reads as the empty text.
    EXPECT_EQ (manager.findSliderByParameterID ({}), virtualSlider);
}

// hasNumberedPrefix needs the prefix at the start, then at least one digit, then an underscore:
// "lfo2" and "lfo2rate" lack the underscore, "lfoX_rate" the digit.
TEST (SliderCreation, NumberedPrefixesOfTheFrameworksSourceParameters)
{
    const std::pair<const char*, bool> cases[] = {
        { "lfo2_rate", true }, { "lfo12_depth", true }, { "lfo_rate", false }, { "lfo2", false },
        { "lfoX_rate", false }, { "xlfo2_rate", false }, { "lfo2rate", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (hasNumberedPrefix (text, "lfo"), expected) << text;
}
