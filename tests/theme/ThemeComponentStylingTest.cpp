/*
 * Checks how component definitions from the theme are applied to sliders and buttons. The
 * definition's look-and-feel is found in the shared registry and set on the component, and its
 * text font and colour are pushed into that look. The registry's looks are shared by every
 * component and test, so each test restores the settings it changed or clears the looks it set
 * before it ends.
 */
#include "look-and-feels/FilmstripButtonLookAndFeel.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/ThemedTextLookAndFeel.h"
#include "theme/ThemeComponentStyling.h"
#include "theme/ThemeManager.h"

#include <gtest/gtest.h>

namespace
{
    void loadTheme (const char* text)
    {
        ASSERT_TRUE (Theme::ThemeManager::getInstance().loadThemeFromString (text));
    }

    /** The registry's looks are shared: restore what a test pushed into one. */
    struct TextSettingsRestored
    {
        // Captures the look's font size, colour and typeface on construction. The destructor
        // writes them back, so later tests see the registry look unchanged even when an ASSERT
        // ends this test early.
        explicit TextSettingsRestored (Theme::ThemedTextLookAndFeel& l)
            : look (l), size (l.getFontSize()), colour (l.getTextColour()), typeface (l.getTypeface()) {}
        ~TextSettingsRestored()
        {
            look.setFontSize (size);
            look.setTextColour (colour);
            look.setTypeface (typeface);
        }
        Theme::ThemedTextLookAndFeel& look;
        float size;
        juce::Colour colour;
        juce::Typeface::Ptr typeface;
    };
}

TEST (ThemeComponentStyling, TheDefinitionsLookAndTextSettingsReachTheSlider)
{
    auto* look = dynamic_cast<Theme::ThemedTextLookAndFeel*> (Theme::LookAndFeelRegistry::getInstance()->find ("VyrTextSlider"));
    ASSERT_NE (look, nullptr);
    const TextSettingsRestored restored (*look);

    // "accentPrimary@50" refers to a palette colour with an alpha percentage: 50% of 255 rounds to
    // 128, 0x80, as the test at 324 expects.
    loadTheme (R"({ "global": { "palette": { "accentPrimary": "#FF112233" } },
                    "assets": { "fonts": { "Mono": "ProtoNerdFont_Regular_ttf" } },
                    "components": {
                        "mix": { "type": "slider", "lookAndFeel": "VyrTextSlider", "textFont": "Mono-17-plain", "textColor": "accentPrimary@50" },
                        "plain": { "type": "slider" },
                        "odd": { "type": "slider", "lookAndFeel": "NoSuchLook", "textFont": "Mono-30-plain" } } })");

    juce::Slider slider;
    // One call sets the registry look on the slider and pushes the definition's size 17, colour
    // and asset typeface into that shared look.
    ASSERT_TRUE (Theme::applySliderTheme (&slider, "mix"));
    EXPECT_EQ (&slider.getLookAndFeel(), look);
    EXPECT_EQ (look->getFontSize(), 17.0f);
    EXPECT_EQ (look->getTextColour(), juce::Colour (0x80112233));
    EXPECT_EQ (look->getTypeface(), Theme::ThemeManager::getInstance().assets.getTypeface ("Mono"));

    // An unknown look: false, and neither the slider nor the look's text settings change.
    EXPECT_FALSE (Theme::applySliderTheme (&slider, "odd"));
    EXPECT_EQ (&slider.getLookAndFeel(), look);
    EXPECT_EQ (look->getFontSize(), 17.0f);

    // No look in the definition: the slider's own look is cleared.
    EXPECT_TRUE (Theme::applySliderTheme (&slider, "plain"));
    EXPECT_EQ (&slider.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

    // A null component makes either call return false.
    EXPECT_FALSE (Theme::applySliderTheme (nullptr, "mix"));
    EXPECT_FALSE (Theme::applyButtonTheme (nullptr, "mix"));
}

TEST (ThemeComponentStyling, AnEmptyIdUsesTheKindEntryAsWrittenOrFails)
{
    loadTheme (R"({ "components": { "mix": { "type": "slider", "lookAndFeel": "VyrTextSlider" } } })");
    juce::Slider slider;
    juce::TextButton button;
    // With an empty id and no entry named after the kind, both calls fail and the slider keeps the
    // default look.
    EXPECT_FALSE (Theme::applySliderTheme (&slider, ""));
    EXPECT_FALSE (Theme::applyButtonTheme (&button, ""));
    EXPECT_EQ (&slider.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

    loadTheme (R"({ "components": {
        "slider": { "type": "slider", "lookAndFeel": "VyrHorizontalSlider" },
        "button": { "type": "button", "lookAndFeel": "VyrTextToggle" } } })");
    // An empty id falls back to the entry named after the kind, "slider" or "button".
    EXPECT_TRUE (Theme::applySliderTheme (&slider, ""));
    EXPECT_EQ (&slider.getLookAndFeel(), Theme::LookAndFeelRegistry::getInstance()->find ("VyrHorizontalSlider"));
    EXPECT_TRUE (Theme::applyButtonTheme (&button, ""));
    EXPECT_EQ (&button.getLookAndFeel(), Theme::LookAndFeelRegistry::getInstance()->find ("VyrTextToggle"));
    // Clears the looks so neither component still points at a shared registry look when it is
    // destroyed.
    slider.setLookAndFeel (nullptr);
    button.setLookAndFeel (nullptr);
}

TEST (ThemeComponentStyling, AButtonLeavesTheSharedFilmstripLookAloneUnlessItAppliesIt)
{
    auto* filmstrip = dynamic_cast<FilmstripButtonLookAndFeel*> (Theme::LookAndFeelRegistry::getInstance()->find ("FilmstripButton"));
    ASSERT_NE (filmstrip, nullptr);
    // Remembered so the shared look can be restored when the test ends.
    const auto sharedColour = filmstrip->textColour;

    loadTheme (R"({ "components": {
        "unknownLook": { "type": "button", "lookAndFeel": "NoSuchLook", "textColor": "#FF00FF00" },
        "noLook": { "type": "button", "textColor": "#FF0000FF" },
        "filmstrip": { "type": "button", "lookAndFeel": "FilmstripButton", "textColor": "#FFFF0000" } } })");

    // Both buttons draw with the shared filmstrip look: one set on it, one inherited from its parent.
    juce::Component parent;
    juce::TextButton own, inheriting;
    // The parent's look is what the inheriting button draws with, since that button has none of
    // its own.
    parent.setLookAndFeel (filmstrip);
    parent.addChildComponent (own);
    parent.addChildComponent (inheriting);
    own.setLookAndFeel (filmstrip);

    // An unknown look fails. The button keeps the look it had, and the shared look's colour is
    // untouched.
    EXPECT_FALSE (Theme::applyButtonTheme (&own, "unknownLook"));
    EXPECT_EQ (&own.getLookAndFeel(), filmstrip);
    EXPECT_EQ (filmstrip->textColour, sharedColour);

    // A definition without a look succeeds, yet its colour is not pushed into a look the button
    // only inherits.
    EXPECT_TRUE (Theme::applyButtonTheme (&inheriting, "noLook"));
    EXPECT_EQ (&inheriting.getLookAndFeel(), filmstrip);
    EXPECT_EQ (filmstrip->textColour, sharedColour);

    // Applying the look itself is what gives it the definition's colour.
    EXPECT_TRUE (Theme::applyButtonTheme (&own, "filmstrip"));
    EXPECT_EQ (filmstrip->textColour, juce::Colour (0xffff0000));

    // Undoes every change to shared state: the colour the filmstrip definition set, then the looks
    // on both components.
    filmstrip->textColour = sharedColour;
    own.setLookAndFeel (nullptr);
    parent.setLookAndFeel (nullptr);
}
