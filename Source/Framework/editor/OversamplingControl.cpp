/*
 * Shows the oversampling choice on a top-bar button and changes it through a popup menu. A timer
 * compares the button's text with the text computed from the parameter and rewrites it when they
 * differ. Opening the menu marks the button "menuOpen" and fills the shared look-and-feel's kept
 * tick column names; the menu's close callback undoes both. SafePointer guards it, since the
 * control may be gone by then. Choosing a factor sets the parameter through its normalised range.
 */
#include "OversamplingControl.h"

#include "theme/ThemeManager.h"

#include <cmath>

namespace
{
    // Choice index i maps to factors[i], so index 3 shows "OS: 8x". The five entries match the 5
    // written into getButtonText and buildMenu.
    constexpr int factors[] = { 1, 2, 4, 8, 16 };

    int menuItemHeight()
    {
        // The theme's dropdown item height, else 24, becomes the menu's standard item height.
        return Theme::ThemeManager::getInstance().topBar.dropdownItemHeight.value_or (24);
    }
}

OversamplingControl::OversamplingControl (juce::AudioParameterChoice* parameter, PresetButtonLookAndFeel& presetLookAndFeel,
                                          TopBarButtonLookAndFeel& buttonLookAndFeel, std::function<double()> rateProvider)
    : oversamplingParameter (parameter), sampleRateProvider (std::move (rateProvider)), topBarLookAndFeel (buttonLookAndFeel)
{
    button.setButtonText (getButtonText());
    button.setLookAndFeel (&presetLookAndFeel);
    button.setTooltip ("Oversampling");
    button.onClick = [this] { showOversamplingMenu(); };
    addAndMakeVisible (button);
    // The parameter changes from the host, presets, undo and the settings window too; its
    // value is an atomic read, so polling keeps the audio thread out of it.
    if (oversamplingParameter != nullptr)
        startTimer (100);
}

OversamplingControl::~OversamplingControl()
{
    stopTimer();
}

juce::String OversamplingControl::getButtonText() const
{
    const int index = oversamplingParameter != nullptr ? oversamplingParameter->getIndex() : 0;
    // An index outside 0..4 falls back to 1x instead of reading past the table.
    return "OS: " + juce::String (index >= 0 && index < 5 ? factors[index] : 1) + "x";
}

void OversamplingControl::updateButtonText()
{
    button.setButtonText (getButtonText());
}

void OversamplingControl::timerCallback()
{
    if (button.getButtonText() != getButtonText())
        updateButtonText();
}

void OversamplingControl::closeMenu()
{
    button.getProperties().set ("menuOpen", false);
    button.repaint();
}

juce::String OversamplingControl::factorItemText (int factor, double sampleRate)
{
    const double kHz = factor * sampleRate * 0.001;
    const double nearest = std::round (kHz); // halves away from zero
    // A value within 0.01 of a whole number counts as whole. 2x at 48000 Hz gives 96.0, shown as
    // "96"; 1x at 44100 Hz gives 44.1, 0.1 off 44, shown as "44.1".
    const auto rateText = std::abs (kHz - nearest) >= 0.01 ? juce::String (kHz, 1) : juce::String ((juce::int64) nearest);
    return juce::String (factor) + "x (" + rateText + "k)";
}

juce::PopupMenu OversamplingControl::buildMenu (double sampleRate)
{
    juce::PopupMenu menu;
    // This look-and-feel is shared with other top-bar menus. Its kept names are therefore cleared
    // before this menu adds its own, and cleared again when the menu closes.
    menu.setLookAndFeel (&topBarLookAndFeel);
    // "Advanced..." keeps the factors' tick column although it contains a full stop.
    topBarLookAndFeel.clearKeptTickColumnNames();
    topBarLookAndFeel.keptTickColumnNames.insert ("Advanced...");

    menu.addSectionHeader ("Oversampling Factor");
    // Without a parameter, index 0 (1x) is ticked.
    const int current = oversamplingParameter != nullptr ? oversamplingParameter->getIndex() : 0;
    for (int i = 0; i < 5; ++i)
        menu.addItem (factorItemText (factors[i], sampleRate), true, i == current,
                      [safeThis = juce::Component::SafePointer<OversamplingControl> (this), i]
                      {
                          // Each item holds a SafePointer and its own index, so a choice arriving
                          // after the control is deleted does nothing.
                          if (safeThis != nullptr)
                              safeThis->chooseFactor (i);
                      });
    menu.addSeparator();
    menu.addItem ("Advanced...", [safeThis = juce::Component::SafePointer<OversamplingControl> (this)]
    {
        if (safeThis != nullptr && safeThis->onAdvancedClicked)
            safeThis->onAdvancedClicked();
    });
    return menu;
}

void OversamplingControl::chooseFactor (int index)
{
    if (oversamplingParameter != nullptr)
    {
        const auto& range = oversamplingParameter->getNormalisableRange();
        // The index is snapped to the range and converted to the 0..1 value that
        // setValueNotifyingHost takes; with five choices, index 2 maps to 0.5.
        oversamplingParameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue ((float) index)));
    }
    // The text updates at once instead of waiting for the next timer tick.
    updateButtonText();
}

void OversamplingControl::showOversamplingMenu()
{
    if (oversamplingParameter == nullptr)
        return;
    // Without a rate provider, the items are labelled at 44100 Hz.
    const double rate = sampleRateProvider ? sampleRateProvider() : 44100.0;
    auto menu = buildMenu (rate);

    // menuOpen makes PresetButtonLookAndFeel draw the button in its hover colour while the menu is
    // up.
    button.getProperties().set ("menuOpen", true);
    button.repaint();
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (&button)
                            .withMinimumWidth (button.getWidth())
                            .withStandardItemHeight (menuItemHeight()),
                        [safeThis = juce::Component::SafePointer<OversamplingControl> (this)] (int)
                        {
                            // The callback runs for any result, including dismissal, so the flag
                            // and kept names are always reset.
                            if (safeThis == nullptr)
                                return;
                            safeThis->closeMenu();
                            safeThis->topBarLookAndFeel.clearKeptTickColumnNames();
                        });
}

void OversamplingControl::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0x33ffffff));
    // The rectangle is inset half a pixel and shrunk by one so the 1 px stroke stays inside the
    // bounds. jmax keeps a zero-sized control from giving a negative size.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0), 8.0f, 1.0f);
}

void OversamplingControl::resized()
{
    button.setBounds (getLocalBounds());
}
