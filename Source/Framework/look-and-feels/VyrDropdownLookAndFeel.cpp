/*
 * Draws a choice slider as a bordered box holding its current option and a small down-pointing
 * triangle, and styles the pop-up menu of options. Palette colours are read once into members and
 * kept until themeChanged resets them. Definitions come from a cache shared by every instance of
 * this class. Each paint rebuilds the option list from the theme definition, the slider's own
 * property or generated names, and maps the value to one entry.
 */
#include "VyrDropdownLookAndFeel.h"

#include <cmath>

Theme::SliderStyleCache& VyrDropdownLookAndFeel::styleCache()
{
    // The function-local static is made on the first call and shared by every dropdown look, so
    // one theme change clears it for all of them.
    static Theme::SliderStyleCache cache;
    return cache;
}

void VyrDropdownLookAndFeel::themeChanged()
{
    // The reset runs on the message thread, where painting reads these members. Clearing the flag
    // makes the next paint read the palette again.
    onMessageThread ([this]
                     {
                         styleCache().clear();
                         coloursResolved = false;
                         bodyText = accentPrimary = accentSecondary = menuBackground = {};
                     });
}

void VyrDropdownLookAndFeel::resolveColours()
{
    if (coloursResolved)
        return;

    bodyText = paletteOr ("textBody", juce::Colour (0xff5e5e5e));
    accentPrimary = paletteOr ("accentPrimary", juce::Colour (0xffff8c45));
    accentSecondary = paletteOr ("accentSecondary", juce::Colour (0xff45ddff));
    menuBackground = Theme::Lookups::settingsWindowBackground (juce::Colour (0xff0a0a0a));
    coloursResolved = true;
}

std::vector<juce::String> VyrDropdownLookAndFeel::optionsFor (const juce::Slider& slider,
                                                             const Theme::SliderDefinition& definition)
{
    std::vector<juce::String> options;
    if (definition.dropdownOptions.has_value())
        options = *definition.dropdownOptions;

    // getArray gives null unless the property is an array. An empty array still clears the theme's
    // list, which then falls through to the generated names.
    if (const auto* array = slider.getProperties()["dropdownOptions"].getArray())
    {
        options.clear();
        for (const auto& element : *array)
            options.push_back (element.toString());
    }

    if (options.empty())
    {
        // The count is the integer range plus one. Example: min 0, max 3 gives "Option 1" to
        // "Option 4"; a range of 2.9 truncates to 3, giving 4 options.
        const int count = (int) (slider.getMaximum() - slider.getMinimum()) + 1;
        for (int i = 1; i <= count; ++i)
            options.push_back ("Option " + juce::String (i));
    }
    return options;
}

juce::String VyrDropdownLookAndFeel::selectedText (const juce::Slider& slider, const std::vector<juce::String>& options)
{
    const auto index = std::lround (slider.getValue() - slider.getMinimum());
    if (index < 0 || (size_t) index >= options.size())
        return "???";
    return options[(size_t) index];
}

void VyrDropdownLookAndFeel::drawControl (juce::Graphics& g, juce::Rectangle<int> area, float, juce::Slider& slider)
{
    resolveColours();
    const auto& definition = styleCache().get (slider);

    auto colour = Theme::Lookups::resolveColour (definition.textColor, bodyText);
    // The hover colour changes only the text and the arrow, with the resting colour as its
    // fallback; the border below always stays bodyText.
    if (isHovered (slider, true) && definition.fillHoverColor.has_value())
        colour = Theme::Lookups::resolveColour (definition.fillHoverColor, colour);

    const auto box = area.toFloat();
    g.setColour (bodyText);
    g.drawRect (box, 1.0f);

    g.setColour (colour);
    g.setFont (textFontFor (definition));
    g.drawText (selectedText (slider, optionsFor (slider, definition)),
                juce::Rectangle<float> (box.getX() + 6.0f, box.getY(), juce::jmax (box.getWidth() - 12.0f, 0.0f),
                                        juce::jmax (box.getHeight(), 0.0f)),
                juce::Justification::centredLeft, false);

    // The triangle is 5 px wide and 4 px tall, pointing down, centred vertically and ending 6 px
    // from the right edge. It reuses the text colour still set on the context.
    const auto right = box.getRight();
    const auto cy = box.getY() + box.getHeight() / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (right - 11.0f, cy - 2.0f, right - 6.0f, cy - 2.0f, right - 8.5f, cy + 2.0f);
    g.fillPath (arrow);
}

juce::Font VyrDropdownLookAndFeel::menuFont() const
{
    // The theme's body font is used when it has one; otherwise the 12 px UI font.
    if (const auto body = Theme::Lookups::bodyFont())
        return Theme::Lookups::font (*body);
    return Theme::Lookups::uiFont (12.0f, false);
}

void VyrDropdownLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Colours are resolved here as well, since a menu can open before the control has painted.
    resolveColours();
    g.fillAll (menuBackground);
    g.setColour (bodyText);
    g.drawRect (0, 0, width, height, 1);
}

void VyrDropdownLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                bool isActive, bool isHighlighted, bool isTicked, bool,
                                                const juce::String& text, const juce::String&, const juce::Drawable*,
                                                const juce::Colour*)
{
    resolveColours();

    if (isSeparator)
    {
        g.setColour (bodyText.withAlpha (0.3f));
        // A separator is a 1 px line at the row's top, inset 5 px on each side, in faint body
        // text.
        g.fillRect (area.getX() + 5, area.getY(), juce::jmax (area.getWidth() - 10, 0), 1);
        return;
    }

    // A highlighted, active row uses the secondary accent. The ticked row, the current option,
    // uses the primary accent. An inactive highlighted row is drawn as ticked or plain.
    g.setColour (isHighlighted && isActive ? accentSecondary : isTicked ? accentPrimary : bodyText);
    g.setFont (menuFont());
    // The text starts 10 px in and ends 10 px before the right edge. Example: a 100 px row gives
    // 80 px of text.
    g.drawText (text,
                juce::Rectangle<int> (area.getX() + 10, area.getY(), juce::jmax (juce::jmax (area.getWidth() - 4, 0) - 16, 0),
                                      juce::jmax (area.getHeight(), 0)),
                juce::Justification::centredLeft, true);
}

void VyrDropdownLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                        int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // A separator always asks for a fixed 50x6 px size.
        idealWidth = 50;
        idealHeight = 6;
        return;
    }

    // The 24 px covers the 20 px of insets drawPopupMenuItem leaves, plus slack. A height below 1
    // falls back to 20.
    idealWidth = (int) menuFont().getStringWidthFloat (text) + 24;
    idealHeight = standardMenuItemHeight >= 1 ? standardMenuItemHeight : 20;
}
