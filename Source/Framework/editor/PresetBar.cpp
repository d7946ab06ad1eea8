/*
 * Builds and lays out the preset strip and steps through presets. The name and functions buttons
 * only set flags and call the owner's callbacks, leaving the menus to others. The arrows list the
 * presets with PresetTreeOrder::flatten over a fresh scan on each press, find the current file in
 * that list and load its neighbour, passing failures to onPresetLoadError. The three icon buttons
 * get their paths registered with the shared top-bar look-and-feel, and the destructor removes
 * those registrations.
 */
#include "PresetBar.h"

#include "PresetTreeOrder.h"
#include "theme/ThemeManager.h"

namespace
{
    const char* const threeBars =
        "M0 1.2C0 0.537258 0.537259 0 1.2 0H10.8C11.4627 0 12 0.537258 12 1.2C12 1.86274 11.4627 2.4 10.8 2.4H1.2"
        "C0.537259 2.4 0 1.86274 0 1.2Z M0 6C0 5.33726 0.537259 4.8 1.2 4.8H10.8C11.4627 4.8 12 5.33726 12 6"
        "C12 6.66274 11.4627 7.2 10.8 7.2H1.2C0.537259 7.2 0 6.66274 0 6Z M0 10.8C0 10.1373 0.537259 9.6 1.2 9.6H10.8"
        "C11.4627 9.6 12 10.1373 12 10.8C12 11.4627 11.4627 12 10.8 12H1.2C0.537259 12 0 11.4627 0 10.8Z";
    const char* const chevron =
        "M1.14647 5.8033L6.09622 0.853554C6.29148 0.658292 6.29148 0.341709 6.09622 0.146447C5.90096 -0.0488149 "
        "5.58438 -0.0488151 5.38911 0.146447L0.439367 5.09619C-0.14642 5.68198 -0.14642 6.63173 0.439367 7.21751"
        "L5.38911 12.1673C5.58438 12.3625 5.90096 12.3625 6.09622 12.1673C6.29148 11.972 6.29148 11.6554 6.09622 11.4602"
        "L1.14647 6.51041C0.951212 6.31515 0.951212 5.99856 1.14647 5.8033Z";
}

PresetBar::PresetBar (PresetManager& manager, PresetButtonLookAndFeel& presetLookAndFeel,
                      TopBarButtonLookAndFeel& buttonLookAndFeel)
    : presetManager (manager), topBarLookAndFeel (buttonLookAndFeel)
{
    nameButton.setButtonText (presetManager.getCurrentPresetName());
    nameButton.setLookAndFeel (&presetLookAndFeel);
    nameButton.onClick = [this]
    {
        // The name button marks itself menuOpen before asking for the menu, so
        // PresetButtonLookAndFeel draws it in the hover colour.
        nameButton.getProperties().set ("menuOpen", true);
        nameButton.repaint();
        if (onShowPresetMenu)
            onShowPresetMenu();
    };
    addAndMakeVisible (nameButton);

    functionsIcon = juce::Drawable::parseSVGPath (threeBars);
    previousIcon = juce::Drawable::parseSVGPath (chevron);
    // One parsed path serves both arrows; the next button is marked rotateIcon instead of having
    // its own path.
    nextIcon = previousIcon;
    // The three icon buttons share one set-up loop: look-and-feel, icon registration, the
    // presetNavButton flag and a tooltip each.
    const std::tuple<juce::TextButton*, juce::Path*, const char*> iconButtons[] = {
        { &functionsButton, &functionsIcon, "Preset functions" },
        { &previousButton, &previousIcon, "Previous preset" },
        { &nextButton, &nextIcon, "Next preset" },
    };
    for (const auto& [button, icon, tooltip] : iconButtons)
    {
        button->setLookAndFeel (&buttonLookAndFeel);
        buttonLookAndFeel.setButtonIcon (button, *icon);
        button->getProperties().set ("presetNavButton", true);
        button->setTooltip (tooltip);
        addAndMakeVisible (*button);
    }
    nextButton.getProperties().set ("rotateIcon", true);

    functionsButton.onClick = [this]
    {
        if (onShowPresetFunctionsMenu)
            onShowPresetFunctionsMenu();
    };
    previousButton.onClick = [this] { loadPreviousPreset(); };
    nextButton.onClick = [this] { loadNextPreset(); };
}

PresetBar::~PresetBar()
{
    // The look-and-feel keeps icons keyed by these buttons; removing them here leaves no entry for
    // a destroyed button.
    for (auto* button : { &functionsButton, &previousButton, &nextButton })
        topBarLookAndFeel.removeButtonIcon (button);
}

void PresetBar::refreshPresetName()
{
    nameButton.setButtonText (presetManager.getCurrentPresetName());
}

void PresetBar::setFunctionsMenuOpen (bool open)
{
    // Unlike the name button, the functions button sets no flag itself; the caller sets it open
    // and clears it.
    functionsButton.getProperties().set ("menuOpen", open);
    functionsButton.repaint();
}

juce::Array<juce::File> PresetBar::collectPresetFiles() const
{
    // The manager is asked for a scan on every call, so presets added or removed since the last
    // press are picked up.
    return PresetTreeOrder::flatten (presetManager.scanPresets());
}

void PresetBar::loadPreviousPreset() { loadPresetAt (-1); }
void PresetBar::loadNextPreset() { loadPresetAt (1); }

void PresetBar::loadPresetAt (int step)
{
    const auto list = collectPresetFiles();
    if (list.isEmpty())
        return;

    // Paths are compared without case. When the current file is not in the list, index stays -1.
    const auto currentPath = presetManager.getCurrentPresetFile().getFullPathName();
    int index = -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].getFullPathName().equalsIgnoreCase (currentPath))
        {
            index = i;
            break;
        }

    // Both directions wrap around; a current preset outside the list starts at either end.
    int target = 0;
    // With four presets: from index 0, previous loads 3; from index 3, next loads 0. With index
    // -1, previous loads 3 and next loads 0.
    if (step < 0)
        target = index > 0 ? index - 1 : list.size() - 1;
    else
        target = index >= 0 && index < list.size() - 1 ? index + 1 : 0;

    // The name changes only on success; on failure the old name stays and the result's title,
    // message and details are passed on.
    const auto result = presetManager.loadPreset (list[target]);
    if (result.success)
        refreshPresetName();
    else if (onPresetLoadError)
        onPresetLoadError (result.title, result.message, result.details);
}

void PresetBar::paint (juce::Graphics& g)
{
    const auto& theme = Theme::ThemeManager::getInstance();
    // A theme without a preset background gives transparent black. The check below turns it into
    // white at alpha 0x33 (51 of 255), the same alpha an alpha-1 colour is raised to.
    auto colour = theme.resolveColour (theme.topBar.presetBackgroundColor, juce::Colours::transparentBlack);
    // A transparent (or all but transparent) background still shows a faint outline.
    if (colour.getAlpha() == 0)
        colour = juce::Colour (0x33ffffff);
    else if (colour.getAlpha() == 1)
        colour = colour.withAlpha ((juce::uint8) 51);

    g.setColour (colour);
    // The outline sits 2 px inside each edge, with the half-pixel offset and the extra pixel
    // removed so the 1 px stroke fits. A bar 100 wide gives w = 95, drawn from x 2.5 to 97.5.
    const float w = (float) juce::jmax (juce::jmax (getWidth() - 4, 0) - 1, 0);
    const float h = (float) juce::jmax (juce::jmax (getHeight() - 4, 0) - 1, 0);
    g.drawRoundedRectangle (2.5f, 2.5f, w, h, 8.0f, 1.0f);
}

void PresetBar::resized()
{
    const auto& theme = Theme::ThemeManager::getInstance().topBar;
    const int width = getWidth(), height = getHeight();
    // Example with the defaults, height 40 and width 300: navWidth is 20 and top is 2. The spacing
    // of 5 gives an inset of 3, truncated from 3.5. Next sits at x 270 and previous at x 247.
    const int buttonSize = (int) theme.buttonSize.value_or (36.0f);
    const int navWidth = (int) ((float) height * 0.5f);
    const int top = (height - buttonSize) / 2;
    const int inset = (int) ((float) (int) theme.buttonSpacing.value_or (5.0f) * 0.7f);
    const int paddingRight = theme.paddingRight.value_or (10);
    const int nameWidth = (int) ((float) width * 0.63f);

    // The functions and name buttons are buttonSize tall and centred vertically, while the arrows
    // take the full height. The functions button sits at a fixed x of 10, and the name is centred
    // at 63% of the width.
    functionsButton.setBounds (10, top, navWidth, buttonSize);
    nameButton.setBounds ((width - nameWidth) / 2, top, nameWidth, buttonSize);
    previousButton.setBounds (width - paddingRight - navWidth - inset - navWidth, 0, navWidth, height);
    nextButton.setBounds (width - paddingRight - navWidth, 0, navWidth, height);
}
