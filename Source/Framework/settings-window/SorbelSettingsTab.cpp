/*
 * Edits four theme palette colours held as ARGB in currentColours. The constructor seeds them from
 * the theme, swatch clicks open a call-out picker and preset buttons apply whole palettes. Every
 * path goes through setColour, which writes the stored value and the theme palette and fires
 * onColoursApplied. reportColour then hands the colour to its own callback: once per picker
 * change, and once per colour after a palette. paint draws the stored colours beneath the
 * transparent swatch buttons, and resized places everything at fixed offsets clipped to the tab's
 * size.
 */
#include "SorbelSettingsTab.h"

#include "GlobalSettingsStyles.h"
#include "SettingsTheme.h"

#include <juce_gui_extra/juce_gui_extra.h>

// Index i of this array, of currentColours and of the callback table in reportColour all name the
// same colour.
const std::array<const char*, 4> SorbelSettingsTab::paletteEntries { "accentPrimary", "accentSecondary", "textBody",
                                                                      "backgroundGradientBottom" };

// Each preset lists primary, secondary, text and background ARGB in that order; array order is the
// order of buttons 1 to 7.
const std::array<SorbelSettingsTab::Preset, 7> SorbelSettingsTab::presets { {
    { "Radical", { 0xff86ff45, 0xffff4388, 0xff3a5ccf, 0xff2f0026 } },
    { "Cold", { 0xffacc4d0, 0xff8aa5b3, 0xff4a6169, 0xff181b23 } },
    { "Orange Glow", { 0xff91c6bc, 0xffe37434, 0xff5e5e5e, 0xff120500 } },
    { "Green Bean", { 0xffbff0e3, 0xff41e5b7, 0xff689689, 0xff0e2118 } },
    { "HC Lime", { 0xff13ff00, 0xffffffff, 0xffffffff, 0xff000000 } },
    { "Clean", { 0xffffffff, 0xff8cc3d8, 0xff5b9db6, 0xff00638a } },
    { "Entropy", { 0xffb2ffc2, 0xff73b8d2, 0xff1f323a, 0xff06090a } },
} };

namespace
{
    /** The colours of the picker's call-out box and selector, from the window's section. */
    class ColorSelectorLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        // The selector, text box and slider colours are read once from the settings window's
        // colours, when the picker is made.
        ColorSelectorLookAndFeel()
        {
            using namespace GlobalSettingsLAF;
            for (auto id : { (int) juce::ColourSelector::backgroundColourId, (int) juce::ResizableWindow::backgroundColourId })
                setColour (id, windowBackground());
            for (auto id : { (int) juce::ColourSelector::labelTextColourId, (int) juce::Label::textColourId })
                setColour (id, colorBody());
            for (auto id : { (int) juce::TextEditor::backgroundColourId, (int) juce::Slider::backgroundColourId,
                             (int) juce::Slider::textBoxBackgroundColourId })
                setColour (id, controlBackground());
            for (auto id : { (int) juce::TextEditor::textColourId, (int) juce::TextEditor::highlightedTextColourId,
                             (int) juce::Slider::textBoxTextColourId })
                setColour (id, colorControl());
            for (auto id : { (int) juce::TextEditor::outlineColourId, (int) juce::TextEditor::focusedOutlineColourId,
                             (int) juce::Slider::textBoxOutlineColourId })
                setColour (id, controlBorder());
            setColour (juce::TextEditor::highlightColourId, controlHighlight());
            setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
            setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
            // The slider track and thumb take fixed colours rather than section colours.
            setColour (juce::Slider::trackColourId, juce::Colour (0xff1a1a1a));
            setColour (juce::Slider::thumbColourId, juce::Colour (0xffffffff));
        }

        juce::Font getLabelFont (juce::Label&) override { return GlobalSettingsLAF::getRowLabelFont(); }

        // Ignores the arrow path and cached image. It fills the whole box as a rounded rectangle
        // and strokes a 1 px border inset by half a pixel, so the line covers whole pixels; jmax
        // keeps a tiny box from getting a negative size.
        void drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path&, juce::Image&) override
        {
            const auto area = box.getLocalBounds().toFloat();
            g.setColour (GlobalSettingsLAF::windowBackground());
            g.fillRoundedRectangle (area, 4.0f);
            g.setColour (GlobalSettingsLAF::controlBorder());
            g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, area.getWidth() - 1.0f),
                                    juce::jmax (0.0f, area.getHeight() - 1.0f), 4.0f, 1.0f);
        }
    };

    /** The colour picker in the call-out box: a colour selector without alpha, and a hidden
        button over its preview that copies the colour as six hex digits. */
    class ThemedColorPicker : public juce::Component, private juce::ChangeListener
    {
    public:
        ThemedColorPicker (SorbelSettingsTab& tab, int whichColour, juce::Colour initial)
            : owner (&tab), which (whichColour)
        {
            // Both the picker and its selector use the local look-and-feel; the destructor clears
            // both references before that member is destroyed.
            setLookAndFeel (&lookAndFeel);
            selector.setLookAndFeel (&lookAndFeel);
            // Setting the colour without notification keeps the starting colour from being written
            // back to the tab as a change.
            selector.setCurrentColour (initial, juce::dontSendNotification);
            selector.addChangeListener (this);
            addAndMakeVisible (selector);

            for (auto id : { (int) juce::TextButton::buttonColourId, (int) juce::TextButton::buttonOnColourId,
                             (int) juce::ComboBox::outlineColourId })
                copyButton.setColour (id, juce::Colours::transparentBlack);
            copyButton.setTooltip ("Copy the colour as hex");
            // Alpha is forced to 1, and toDisplayString (false) leaves out the alpha digits, so
            // six hex digits reach the clipboard.
            copyButton.onClick = [this]
            { juce::SystemClipboard::copyTextToClipboard (selector.getCurrentColour().withAlpha (1.0f).toDisplayString (false)); };
            addAndMakeVisible (copyButton);
            // The transparent button sits in front of the selector over its top 44 px, where
            // showColourAtTop draws the preview, so a click there copies instead of reaching the
            // selector.
            copyButton.toFront (false);
        }

        ~ThemedColorPicker() override
        {
            selector.removeChangeListener (this);
            selector.setLookAndFeel (nullptr);
            setLookAndFeel (nullptr);
        }

        void resized() override
        {
            selector.setBounds (getLocalBounds());
            copyButton.setBounds (0, 0, getWidth(), 44);
        }

    private:
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            // The tab may be destroyed while the box stays open; the SafePointer then reads null
            // and the change is dropped.
            if (owner == nullptr)
                return;
            // Every selector change, including each step of a drag, is stored opaque in the tab
            // and the theme, then reported through that colour's callback.
            owner->setColour (which, selector.getCurrentColour().withAlpha (1.0f));
            owner->reportColour (which);
        }

        ColorSelectorLookAndFeel lookAndFeel;
        juce::Component::SafePointer<SorbelSettingsTab> owner;
        int which;
        juce::ColourSelector selector { juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders
                                            | juce::ColourSelector::showColourspace,
                                        4, 7 };
        juce::TextButton copyButton;
    };
}

SorbelSettingsTab::SorbelSettingsTab (GlobalSettingsLAF::ComboBoxLookAndFeel& comboLaf,
                                      GlobalSettingsLAF::ButtonLookAndFeel& buttonLaf, DefaultPalette palette)
    : comboBoxLookAndFeel (comboLaf), buttonLookAndFeel (buttonLaf), defaultPalette (palette)
{
    // A missing palette entry, or one whose ARGB is 0, falls back to the constructor's default
    // palette.
    for (size_t i = 0; i < 4; ++i)
    {
        const auto themed = SettingsTheme::paletteColour (paletteEntries[i]);
        const auto argb = themed.has_value() ? themed->getARGB() : 0u;
        currentColours[i] = argb != 0 ? argb : defaultPalette[i];
    }

    const char* const rowTexts[] = { "Primary Color", "Secondary Color", "Text Color", "Background" };
    for (size_t i = 0; i < 4; ++i)
    {
        rowLabels[i].setText (rowTexts[i], juce::dontSendNotification);
        GlobalSettingsLAF::styleRowLabel (rowLabels[i], juce::Justification::left);
        addAndMakeVisible (rowLabels[i]);

        auto& swatch = swatches[i];
        for (auto id : { (int) juce::TextButton::buttonColourId, (int) juce::TextButton::buttonOnColourId,
                         (int) juce::TextButton::textColourOffId, (int) juce::ComboBox::outlineColourId })
            swatch.setColour (id, juce::Colours::transparentBlack);
        // The index is captured by value, so each swatch opens the picker for its own colour.
        swatch.onClick = [this, i] { showColorPicker ((int) i); };
        addAndMakeVisible (swatch);
    }

    presetsTitle.setText ("Presets", juce::dontSendNotification);
    GlobalSettingsLAF::styleSectionTitle (presetsTitle, juce::Justification::centredLeft);
    addAndMakeVisible (presetsTitle);

    presetButtons[0].setButtonText ("Default");
    // Button 0 is Default and presets fill buttons 1 to 7, so the grid shows Default followed by
    // the presets in array order.
    presetButtons[0].onClick = [this] { applyPalette (defaultPalette); };
    for (size_t i = 0; i < presets.size(); ++i)
    {
        presetButtons[i + 1].setButtonText (presets[i].name);
        presetButtons[i + 1].onClick = [this, i] { applyPalette (presets[i].colours); };
    }
    for (auto& button : presetButtons)
    {
        // Each button keeps a pointer to the shared look-and-feel; the destructor clears it again.
        button.setLookAndFeel (&buttonLookAndFeel);
        addAndMakeVisible (button);
    }
}

SorbelSettingsTab::~SorbelSettingsTab()
{
    for (auto& button : presetButtons)
        button.setLookAndFeel (nullptr);
}

void SorbelSettingsTab::setColour (int which, juce::Colour colour)
{
    // Indices outside 0..3 are ignored.
    if (which < 0 || which > 3)
        return;
    currentColours[(size_t) which] = colour.getARGB();
    SettingsTheme::setPaletteColour (paletteEntries[(size_t) which], colour);
    // This fires once per colour, so applyPalette fires it four times.
    if (onColoursApplied)
        onColoursApplied();
    repaint();
}

void SorbelSettingsTab::setPrimaryColour (juce::Colour c)    { setColour (0, c); }
void SorbelSettingsTab::setSecondaryColour (juce::Colour c)  { setColour (1, c); }
void SorbelSettingsTab::setTextColour (juce::Colour c)       { setColour (2, c); }
void SorbelSettingsTab::setBackgroundColour (juce::Colour c) { setColour (3, c); }

void SorbelSettingsTab::reportColour (int which)
{
    const std::function<void (juce::Colour)>* callbacks[] = { &onPrimaryChanged, &onSecondaryChanged, &onTextChanged,
                                                              &onBackgroundChanged };
    // The table maps 0..3 to the primary, secondary, text and background callbacks; an
    // out-of-range index or an unset callback reports nothing.
    if (which >= 0 && which < 4 && *callbacks[which])
        (*callbacks[which]) (getColour (which));
}

void SorbelSettingsTab::applyPalette (const DefaultPalette& colours)
{
    const DefaultPalette chosen = colours; // the argument may be the default palette itself
    // All four are set before any is reported, so each callback already sees the whole new palette
    // in the theme and in getColour.
    for (int i = 0; i < 4; ++i)
        setColour (i, juce::Colour (chosen[(size_t) i]));
    for (int i = 0; i < 4; ++i)
        reportColour (i);
}

void SorbelSettingsTab::showColorPicker (int which)
{
    if (which < 0 || which > 3)
        return;
    // The picker starts at the stored colour and holds a SafePointer to this tab.
    auto picker = std::make_unique<ThemedColorPicker> (*this, which, getColour (which));
    picker->setSize (300, 400);
    // The call-out box takes ownership of the picker, points at the swatch's screen bounds and is
    // shown asynchronously.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (picker),
                                                        swatches[(size_t) which].getScreenBounds(), nullptr);
    // The box takes its first child's look-and-feel, so its background is drawn by that
    // look-and-feel's drawCallOutBoxBackground.
    if (auto* content = box.getChildComponent (0))
        box.setLookAndFeel (&content->getLookAndFeel());
}

void SorbelSettingsTab::paint (juce::Graphics& g)
{
    // The swatch buttons are fully transparent, and the parent paints before its children, so each
    // stored colour shows through its button with a 1 px outline.
    for (size_t i = 0; i < 4; ++i)
    {
        const auto bounds = swatches[i].getBounds();
        g.setColour (juce::Colour (currentColours[i]));
        g.fillRect (bounds);
        g.setColour (GlobalSettingsLAF::whiteAt (204));
        g.drawRect (bounds, 1);
    }
}

void SorbelSettingsTab::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    // Clips a height so that a control starting at y never extends past the tab's bottom and never
    // goes below 0. For example, with height 100, a row at y 76 asking for 28 gets 24, and one at
    // y 114 gets 0.
    auto limited = [height] (int y, int h) { return juce::jmax (0, juce::jmin (h, height - y)); };

    for (int i = 0; i < 4; ++i)
    {
        // Rows sit 38 apart at 0, 38, 76 and 114. Each swatch starts at x 130, 10 right of the
        // 120-wide label column, and is at most 48 wide.
        const int y = 38 * i;
        const int labelWidth = juce::jmin (width, 120);
        rowLabels[(size_t) i].setBounds (0, y, labelWidth, limited (y, 28));
        swatches[(size_t) i].setBounds (130, y, juce::jmax (0, juce::jmin (width - 130, 48)), limited (y, 24));
    }
    presetsTitle.setBounds (0, 162, width, limited (162, 20));

    for (int i = 0; i < 8; ++i)
    {
        // Three buttons per row, 95 apart. Button 4 lands at x 95, y 230; button 7 lands at x 95,
        // y 268.
        const int x = 95 * (i % 3);
        const int y = 192 + 38 * (i / 3);
        // Buttons are 85 wide, cut to the tab's width, so the third column at x 190 needs a width
        // of 275 to show fully.
        presetButtons[(size_t) i].setBounds (x, y, juce::jmax (0, juce::jmin (85, width - x)), limited (y, 28));
    }
}
