// The default theme compiled into the plug-in: it parses, holds the values the editor relies
// on, and lays out every control and meter the processor exposes, each on its name's line of
// the background text art, inside the canvas and clear of every other control.

#include "EmbeddedResources.h"
#include "processor/FrameworkProcessor.h"
#include "theme/ThemeParser.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int topBarHeight = 62, canvasWidth = 836, canvasHeight = 450;

    // The background draws text line r at canvas y = 73 + 13 r, cell c at x = 20 + c times the
    // monospaced face's advance (Vyr.json's layout grid).
    constexpr int firstLineY = 73, lineHeight = 13, firstCellX = 20;

    juce::String themeText()
    {
        return juce::String::fromUTF8 (EmbeddedResources::Vyr_json, EmbeddedResources::Vyr_jsonSize);
    }

    // The text art's lines without their colour tags.
    juce::StringArray textArtLines()
    {
        auto text = juce::String::fromUTF8 (EmbeddedResources::VyrASCII_txt, EmbeddedResources::VyrASCII_txtSize);
        for (const char* tag : { "{a}", "{b}", "{/}" })
            text = text.replace (tag, "");
        juce::StringArray lines;
        lines.addTokens (text, "\n", "");
        for (auto& line : lines)
            line = line.trimCharactersAtEnd ("\r");
        return lines;
    }

    struct Placed
    {
        juce::String name;
        juce::Rectangle<float> canvasBounds;
    };

    Theme::ThemeSections parsedTheme()
    {
        Theme::ThemeSections sections;
        EXPECT_TRUE (Theme::Parsers::parseTheme (juce::File(), themeText(), sections));
        return sections;
    }

    // Canvas bounds of a slider or meter record (placed below the top bar), when it has a place.
    template <typename Definition>
    std::optional<juce::Rectangle<float>> placeOf (const Definition& d)
    {
        if (! (d.x && d.y && d.width && d.height))
            return std::nullopt;
        return juce::Rectangle<float> (*d.x, *d.y + (float) topBarHeight, *d.width, *d.height);
    }

    // Canvas bounds of a display's "default" style entry.
    template <typename Style>
    juce::Rectangle<float> displayBounds (const std::map<juce::String, Style>& section)
    {
        const auto& d = section.at ("default");
        return { d.x.value_or (-1000.0f), d.y.value_or (-1000.0f), d.width.value_or (0.0f), d.height.value_or (0.0f) };
    }
}

TEST (DefaultTheme, IsPlainAsciiAndParsesIntoTheCanvasAndPalette)
{
    const auto text = themeText();
    for (int i = 0; i < EmbeddedResources::Vyr_jsonSize; ++i)
        ASSERT_LT ((unsigned char) EmbeddedResources::Vyr_json[i], 0x80) << "byte " << i << " is not ASCII";

    const auto sections = parsedTheme();
    EXPECT_EQ (sections.global.canvasWidth, canvasWidth);
    EXPECT_EQ (sections.global.canvasHeight, canvasHeight);
    EXPECT_EQ (sections.topBar.height, topBarHeight);
    // A reference resolves against a literal of the same palette.
    EXPECT_EQ (sections.global.palette.at ("levelLow"), juce::Colour (0xffd74949));
    EXPECT_EQ (sections.global.palette.at ("levelCritical"), juce::Colour (0xff3fbad8));
    EXPECT_EQ (sections.global.palette.at ("foreground"), juce::Colour (0xff3e3e3e));
    ASSERT_TRUE (sections.global.fontMono.has_value());
    EXPECT_EQ (sections.global.fontMono->family, "ProtoNerdFont_Regular");

    // Every font family the theme names is one it registers or one the manager builds in.
    const auto theme = juce::JSON::parse (Theme::Parsers::stripComments (text));
    juce::StringArray registered { "Inter", "InterBold", "AkzidenzLight" };
    for (const auto& f : theme["assets"]["fonts"].getDynamicObject()->getProperties())
    {
        registered.add (f.name.toString());
        int size = 0;
        EXPECT_NE (EmbeddedResources::getNamedResource (f.value.toString().toRawUTF8(), size), nullptr) << f.value.toString();
    }
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        const auto font = line.fromFirstOccurrenceOf ("Font\": \"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        if (font.isNotEmpty())
            EXPECT_TRUE (registered.contains (font.upToFirstOccurrenceOf ("-", false, false))) << font;
    }
    // Looks are applied by name, and a misspelt name silently leaves a control unstyled.
    const juce::StringArray productLooks { "VyrHorizontalSlider", "VyrHorizontalSliderNarrow", "VyrWidthSlider", "VyrDropdown", "VyrMeter" };
    for (const auto& [name, definition] : sections.components)
    {
        std::optional<juce::String> look;
        if (const auto* slider = std::get_if<Theme::SliderDefinition> (&definition.definition))
            look = slider->lookAndFeel;
        else if (const auto* meter = std::get_if<Theme::MeterDefinition> (&definition.definition))
            look = meter->lookAndFeel;
        if (look.has_value())
            EXPECT_TRUE (productLooks.contains (*look)) << name << ": " << *look;
    }

    for (const auto& image : theme["assets"]["images"].getDynamicObject()->getProperties())
    {
        int size = 0;
        EXPECT_NE (EmbeddedResources::getNamedResource (image.value["source"].toString().toRawUTF8(), size), nullptr) << image.name.toString();
    }
}

TEST (DefaultTheme, PlacesEveryControlAndMeterOfTheProcessorOnTheCanvasWithoutOverlap)
{
    FrameworkProcessor processor;
    const auto& bridge = processor.getParameterBridge();
    const auto theme = parsedTheme();
    const auto& range = theme.rangeSliders.at ("default");
    const auto lines = textArtLines();
    ASSERT_EQ (lines.size(), 28);

    // The grid's cell: the advance of the theme's monospaced face at its size, as the
    // background measures it (the width of "M").
    ASSERT_TRUE (theme.global.fontMono.has_value());
    int size = 0;
    const char* face = EmbeddedResources::getNamedResource ((theme.global.fontMono->family + "_ttf").toRawUTF8(), size);
    ASSERT_NE (face, nullptr);
    const auto mono = juce::Font (juce::Typeface::createSystemTypefaceFor (face, (size_t) size)).withHeight (theme.global.fontMono->size);
    EXPECT_EQ (mono.getHeight(), (float) lineHeight);
    const float cellWidth = mono.getStringWidthFloat ("M");

    std::vector<Placed> placed {
        { "spectrum", displayBounds (theme.spectrumAnalyzers) },
        { "bar graph", displayBounds (theme.scrollingBarGraphs) },
        { "scope", displayBounds (theme.xyScopes) },
        { "range slider", displayBounds (theme.rangeSliders) },
    };

    ASSERT_FALSE (bridge.getParameterThemeKeys().empty());
    for (const auto& [parameterID, themeKey] : bridge.getParameterThemeKeys())
    {
        SCOPED_TRACE ((parameterID + " (" + themeKey + ")").toStdString());
        const auto entry = theme.components.find (themeKey);
        ASSERT_NE (entry, theme.components.end()) << "no slider entry";
        const auto* slider = std::get_if<Theme::SliderDefinition> (&entry->second.definition);
        ASSERT_NE (slider, nullptr) << "not a slider entry";

        // The bandwidth limits are the range slider's; their own sliders are hidden.
        if (slider->visible.has_value() && ! *slider->visible)
        {
            EXPECT_TRUE (range.lowParameterID == themeKey || range.highParameterID == themeKey);
            continue;
        }

        const auto bounds = placeOf (*slider);
        ASSERT_TRUE (bounds.has_value()) << "no place";
        placed.push_back ({ themeKey, *bounds });

        // On its name's line, starting on a cell of the text art's grid, the name to its left.
        const float row = (bounds->getCentreY() - (float) firstLineY) / (float) lineHeight - 0.5f;
        ASSERT_NEAR (row, std::round (row), 0.01) << "not centred on a text line";
        const float column = (bounds->getX() - (float) firstCellX) / cellWidth;
        EXPECT_NEAR (column, std::round (column), 0.02) << "not on a cell of the grid";
        const auto line = lines[(int) std::round (row)];
        const auto firstWord = bridge.findParameter (parameterID)->getName (64).upToFirstOccurrenceOf (" ", false, false);
        EXPECT_TRUE (line.contains (firstWord)) << "line \"" << line << "\" lacks " << firstWord;
    }

    for (const auto& output : bridge.getOutputs())
    {
        SCOPED_TRACE (output.id.toStdString());
        const auto entry = theme.components.find (output.id);
        ASSERT_NE (entry, theme.components.end()) << "no meter entry";
        const auto* meter = std::get_if<Theme::MeterDefinition> (&entry->second.definition);
        ASSERT_NE (meter, nullptr) << "not a meter entry";
        EXPECT_NE (meter->enabled, std::optional<bool> (false));
        const auto bounds = placeOf (*meter);
        ASSERT_TRUE (bounds.has_value()) << "no place";
        placed.push_back ({ output.id, *bounds });
    }

    const juce::Rectangle<float> canvasBelowTopBar (0.0f, (float) topBarHeight, (float) canvasWidth, (float) (canvasHeight - topBarHeight));
    for (size_t i = 0; i < placed.size(); ++i)
    {
        EXPECT_TRUE (canvasBelowTopBar.contains (placed[i].canvasBounds)) << placed[i].name << " leaves the canvas";
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE (placed[i].canvasBounds.intersects (placed[j].canvasBounds)) << placed[i].name << " overlaps " << placed[j].name;
    }
}

TEST (DefaultTheme, TextArtHasTheBackgroundsFormat)
{
    const auto text = juce::String::fromUTF8 (EmbeddedResources::VyrASCII_txt, EmbeddedResources::VyrASCII_txtSize);
    EXPECT_EQ (juce::StringArray::fromTokens (text, "\n", "").size(), 28);
    EXPECT_EQ (text.indexOf ("\n"), text.indexOf ("\r\n") + 1) << "lines are separated by CR LF";
    EXPECT_EQ (text.length() - text.replace ("\r\n", "").length(), 27 * 2);

    int opened = 0, closed = 0;
    for (auto line : juce::StringArray::fromLines (text))
    {
        opened += line.length() - line.replace ("{a}", "").replace ("{b}", "").length();
        closed += line.length() - line.replace ("{/}", "").length();
        for (auto c : line.replace ("{a}", "").replace ("{b}", "").replace ("{/}", ""))
            EXPECT_TRUE ((c >= 0x20 && c < 0x7f) || (c >= 0x2500 && c <= 0x259f)) << "character " << (int) c;
    }
    EXPECT_EQ (opened, closed) << "every tag is closed on its line";
    EXPECT_GT (opened, 0);
}
