/*
 * Tests the look-and-feel registry. The built-in looks are handed out through a callback in a
 * fixed order. applyLookAndFeel finds a name in the shared singleton and sets that look on the
 * component; for sliders it also sets the style, the snapping and the CustomSlider mode flags.
 * Components given the same name share the one instance the registry holds, so each test sets its
 * components' looks back to nullptr when it is done with them. Registering a name again replaces
 * the held instance, and clearLookAndFeelCaches empties the per-class style caches while leaving
 * the registered looks in place.
 */
#include "look-and-feels/LookAndFeelRegistry.h"

#include "look-and-feels/CustomSlider.h"
#include "look-and-feels/ThemedLookAndFeel.h"
#include "look-and-feels/VyrHorizontalSliderLookAndFeel.h"
#include "look-and-feels/VyrTextToggleLookAndFeel.h"

#include <gtest/gtest.h>

#include <map>

using Theme::LookAndFeelRegistry;

namespace
{
    // Counts lookAndFeelChanged calls so a test can tell whether applying a look actually notified
    // the component. It forwards to CustomSlider so the base class's own handling still runs.
    struct CountingSlider : CustomSlider
    {
        void lookAndFeelChanged() override
        {
            ++changes;
            CustomSlider::lookAndFeelChanged();
        }
        int changes = 0;
    };
}

TEST (LookAndFeelRegistry, BuiltInLooksAreHandedOutInTheirFixedOrder)
{
    juce::StringArray order;
    // Each name arrives with a newly built look. Recording the names checks the order, and the
    // EXPECT checks that no look is null.
    Theme::registerBuiltInLookAndFeels ([&order] (const juce::String& name, std::unique_ptr<juce::LookAndFeel> lookAndFeel)
                                        {
                                            EXPECT_NE (lookAndFeel, nullptr) << name;
                                            order.add (name);
                                        });

    const juce::StringArray fixedOrder {
        "CompactBarSlider", "FilmstripButton", "FilmstripKnob", "FilmstripMeter", "Meter", "OpacitySlider",
        "PanelLinkButton", "SimpleMeter", "ThemedComboBox", "VyrDropdown", "VyrHorizontalSlider",
        "VyrHorizontalSliderNarrow", "VyrMeter", "VyrTextSlider", "VyrTextToggle", "VyrWidthSlider" };

    // All sixteen, each once, in their fixed order; the registry holds these (besides any look a
    // test of this process registered under a name of its own).
    EXPECT_EQ (order, fixedOrder);
    // The shared registry may also hold looks that other tests in this process registered, such as
    // TestOnlyLook below. Names outside the fixed list are dropped before the comparison.
    auto registered = LookAndFeelRegistry::getInstance()->getNames();
    registered.strings.removeIf ([&fixedOrder] (const juce::String& name) { return ! fixedOrder.contains (name); });
    EXPECT_EQ (registered, fixedOrder);
}

TEST (LookAndFeelRegistry, TextLooksStartWithTheirFontSizes)
{
    // Fresh instances, as the registry is built with: the shared ones carry whatever text
    // settings the theme styling of earlier tests in this process gave them.
    std::map<juce::String, std::unique_ptr<juce::LookAndFeel>> built;
    // The map keeps each fresh instance alive for the loop. operator[] on an unknown name would
    // default-construct a null pointer, which the ASSERT below then catches.
    Theme::registerBuiltInLookAndFeels ([&built] (const juce::String& name, std::unique_ptr<juce::LookAndFeel> lookAndFeel)
                                        { built[name] = std::move (lookAndFeel); });
    for (const auto* name : { "VyrDropdown", "VyrTextSlider", "VyrTextToggle", "VyrHorizontalSlider" })
    {
        // dynamic_cast yields null when the look is not a ThemedTextLookAndFeel. The ASSERT then
        // stops this test before the getters dereference it.
        auto* look = dynamic_cast<Theme::ThemedTextLookAndFeel*> (built[name].get());
        ASSERT_NE (look, nullptr) << name;
        EXPECT_EQ (look->getFontSize(), 12.0f) << name;
        EXPECT_EQ (look->getTextColour(), juce::Colours::white) << name;
        EXPECT_EQ (look->getTypeface(), nullptr) << name;
    }
}

TEST (LookAndFeelRegistry, RefusesNullComponentsAndEmptyOrUnknownNamesWithoutChangingAnything)
{
    // A null component is refused before any name lookup.
    EXPECT_FALSE (LookAndFeelRegistry::applyLookAndFeel (nullptr, "VyrHorizontalSlider"));

    juce::LookAndFeel_V4 ownLook;
    CustomSlider slider;
    // A look and a style set beforehand give the refused calls something to leave untouched. The
    // checks after the calls compare against exactly these.
    slider.setLookAndFeel (&ownLook);
    slider.setSliderStyle (juce::Slider::Rotary);

    EXPECT_FALSE (LookAndFeelRegistry::applyLookAndFeel (&slider, ""));
    EXPECT_FALSE (LookAndFeelRegistry::applyLookAndFeel (&slider, "VyrVerticalSlider"));
    EXPECT_FALSE (LookAndFeelRegistry::applyLookAndFeel (&slider, "vyrhorizontalslider"));  // names are case-sensitive
    EXPECT_EQ (&slider.getLookAndFeel(), &ownLook);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::Rotary);
    EXPECT_EQ (slider.bottomExclusion, 0.0f);
    slider.setLookAndFeel (nullptr);
}

TEST (LookAndFeelRegistry, SliderNamesSetStyleSnappingAndCustomSliderModes)
{
    struct Expect
    {
        const char* name;
        juce::Slider::SliderStyle style;
        bool snaps;
        float barWidth;
        bool toggle, dropdown;
    };
    // Sliders start rotary, not snapping, so every change shows.
    const Expect cases[] = {
        { "VyrHorizontalSlider",       juce::Slider::LinearHorizontal,             true,  141.0f, false, false },
        { "VyrHorizontalSliderNarrow", juce::Slider::LinearHorizontal,             true,  123.0f, false, false },
        { "VyrWidthSlider",            juce::Slider::LinearHorizontal,             true,  141.0f, false, false },
        { "VyrTextToggle",             juce::Slider::LinearHorizontal,             false, 0.0f,   true,  false },
        { "VyrTextSlider",             juce::Slider::RotaryHorizontalVerticalDrag, false, 0.0f,   false, false },
        { "VyrDropdown",               juce::Slider::LinearHorizontal,             false, 0.0f,   false, true },
        { "ThemedComboBox",            juce::Slider::Rotary,                       false, 0.0f,   false, false },
    };

    // Each case starts from a fresh slider that is rotary, has snapping off and holds one option.
    // That way every property a name changes shows up, and so does the kept option list.
    for (const auto& c : cases)
    {
        CustomSlider slider;
        slider.setSliderStyle (juce::Slider::Rotary);
        slider.setSliderSnapsToMousePosition (false);
        slider.options = { "kept" };

        ASSERT_TRUE (LookAndFeelRegistry::applyLookAndFeel (&slider, c.name)) << c.name;
        // find returns the registry's own instance. Pointer equality therefore confirms that the
        // slider uses the shared object itself.
        EXPECT_EQ (&slider.getLookAndFeel(), LookAndFeelRegistry::getInstance()->find (c.name)) << c.name;
        EXPECT_EQ (slider.getSliderStyle(), c.style) << c.name;
        EXPECT_EQ (slider.getSliderSnapsToMousePosition(), c.snaps) << c.name;
        EXPECT_EQ (slider.barWidth, c.barWidth) << c.name;
        EXPECT_EQ (slider.textToggleMode, c.toggle) << c.name;
        EXPECT_EQ (slider.dropdownMode, c.dropdown) << c.name;
        EXPECT_FALSE (slider.textSelectorMode) << c.name;
        EXPECT_EQ (slider.bottomExclusion, 0.0f) << c.name;
        EXPECT_EQ (slider.options, std::vector<juce::String> { "kept" }) << c.name;  // no definition: list kept
        slider.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeelRegistry, ModesAreOnlyEverTurnedOnAndPlainSlidersGetTheirStyle)
{
    CustomSlider slider;
    // Applying a second name does not clear the mode the first one turned on. After both calls,
    // both flags are set.
    ASSERT_TRUE (LookAndFeelRegistry::applyLookAndFeel (&slider, "VyrDropdown"));
    ASSERT_TRUE (LookAndFeelRegistry::applyLookAndFeel (&slider, "VyrTextToggle"));
    EXPECT_TRUE (slider.dropdownMode);
    EXPECT_TRUE (slider.textToggleMode);
    slider.setLookAndFeel (nullptr);

    // A plain juce::Slider, which has no CustomSlider fields, still gets its style and snapping.
    // The TextButton below shows that a non-slider component is accepted as well.
    juce::Slider plain;
    plain.setSliderStyle (juce::Slider::Rotary);
    ASSERT_TRUE (LookAndFeelRegistry::applyLookAndFeel (&plain, "VyrHorizontalSlider"));
    EXPECT_EQ (plain.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_TRUE (plain.getSliderSnapsToMousePosition());
    plain.setLookAndFeel (nullptr);

    juce::TextButton button;
    EXPECT_TRUE (LookAndFeelRegistry::applyLookAndFeel (&button, "PanelLinkButton"));
    button.setLookAndFeel (nullptr);
}

TEST (LookAndFeelRegistry, SameNameTwiceNotifiesOnceAndComponentsShareOneInstance)
{
    CountingSlider a, b;
    a.setSliderStyle (juce::Slider::LinearHorizontal);  // only the look itself changes below
    a.setSliderSnapsToMousePosition (true);
    const int before = a.changes;
    ASSERT_TRUE (LookAndFeelRegistry::applyLookAndFeel (&a, "VyrHorizontalSlider"));
    const int afterFirst = a.changes;
    EXPECT_GT (afterFirst, before);
    // Applying the name a slider already uses triggers no further lookAndFeelChanged, so the count
    // stays at afterFirst.
    ASSERT_TRUE (LookAndFeelRegistry::applyLookAndFeel (&a, "VyrHorizontalSlider"));
    EXPECT_EQ (a.changes, afterFirst);

    ASSERT_TRUE (LookAndFeelRegistry::applyLookAndFeel (&b, "VyrHorizontalSlider"));
    EXPECT_EQ (&a.getLookAndFeel(), &b.getLookAndFeel());

    // A colour set on the shared instance shows in both.
    a.getLookAndFeel().setColour (juce::Slider::trackColourId, juce::Colours::orange);
    // b never had its own colour set. It reads orange only because it resolves colours through the
    // same instance as a.
    EXPECT_EQ (b.findColour (juce::Slider::trackColourId), juce::Colours::orange);
    // Restores LookAndFeel_V4's default track colour, so the shared instance does not carry orange
    // into later tests in this process.
    a.getLookAndFeel().setColour (juce::Slider::trackColourId, juce::LookAndFeel_V4().findColour (juce::Slider::trackColourId));

    a.setLookAndFeel (nullptr);
    b.setLookAndFeel (nullptr);
}

TEST (LookAndFeelRegistry, RegisteringANameAgainReplacesItsInstance)
{
    // A local struct cannot capture, so the counter is static. It reads 1 after the second
    // registration only if the first Marker was destroyed.
    static int alive = 0;
    struct Marker : Theme::ThemedLookAndFeel
    {
        Marker()           { ++alive; }
        ~Marker() override { --alive; }
    };
    auto& registry = *LookAndFeelRegistry::getInstance();

    registry.registerLookAndFeel ("TestOnlyLook", std::make_unique<Marker>());
    juce::Label label;
    ASSERT_TRUE (LookAndFeelRegistry::applyLookAndFeel (&label, "TestOnlyLook"));
    auto* first = registry.find ("TestOnlyLook");
    EXPECT_EQ (&label.getLookAndFeel(), first);
    label.setLookAndFeel (nullptr);  // JUCE insists that no component uses a look it deletes

    registry.registerLookAndFeel ("TestOnlyLook", std::make_unique<Marker>());
    EXPECT_NE (registry.find ("TestOnlyLook"), nullptr);
    EXPECT_EQ (alive, 1);  // the previous instance was deleted
    const auto names = registry.getNames();
    // Replacing a name does not add a second entry for it in getNames.
    EXPECT_EQ (std::count (names.begin(), names.end(), juce::String ("TestOnlyLook")), 1);
}

TEST (LookAndFeelRegistry, ClearingCachesEmptiesTheStyleCachesAndKeepsTheLooks)
{
    auto& registry = *LookAndFeelRegistry::getInstance();
    auto* horizontal = registry.find ("VyrHorizontalSlider");

    CustomSlider bar, toggle;
    LookAndFeelRegistry::applyLookAndFeel (&bar, "VyrHorizontalSlider");
    LookAndFeelRegistry::applyLookAndFeel (&toggle, "VyrTextToggle");
    bar.setBounds (0, 0, 200, 20);
    toggle.setBounds (0, 0, 100, 20);

    // Painting both sliders into an offscreen image makes their looks compute styles. Each class's
    // cache then holds at least one entry.
    juce::Image image (juce::Image::ARGB, 200, 20, true);
    juce::Graphics g (image);
    bar.paintEntireComponent (g, false);
    toggle.paintEntireComponent (g, false);
    EXPECT_GE (VyrHorizontalSliderLookAndFeel::styleCache().size(), 1u);
    EXPECT_GE (VyrTextToggleLookAndFeel::styleCache().size(), 1u);

    // Both caches end up empty, yet find still returns the pointer taken before. The registered
    // look itself survives the clearing.
    clearLookAndFeelCaches();
    EXPECT_EQ (VyrHorizontalSliderLookAndFeel::styleCache().size(), 0u);
    EXPECT_EQ (VyrTextToggleLookAndFeel::styleCache().size(), 0u);
    EXPECT_EQ (registry.find ("VyrHorizontalSlider"), horizontal);

    bar.setLookAndFeel (nullptr);
    toggle.setLookAndFeel (nullptr);
}
