// The embedded resource table: exact-name lookup (a hash collision must not return another
// resource), every name the editor asks for, concurrent callers, and fonts that make typefaces.

#include "EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <vector>

namespace
{
    // The classic name hash (hash * 31 + signed byte), to build colliding names in the test.
    juce::uint32 nameHash (const char* name)
    {
        juce::uint32 hash = 0;
        for (; *name != 0; ++name)
            hash = hash * 31u + (juce::uint32) (juce::int32) (signed char) *name;
        return hash;
    }

    juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar character)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
        juce::Path outline;
        if (! glyphs.isEmpty())
            typeface.getOutlineForGlyph (glyphs[0], outline);
        return outline;
    }

    // Names the editor and the default theme ask for by name.
    const char* const namesAskedFor[] = {
        "Actions_json",
        "Inter_18ptRegular_ttf", "Inter_18ptBold_ttf",
        "ProtoNerdFont_Regular_ttf", "ProtoNerdFont_Bold_ttf", "ProtoNerdFont_Italic_ttf",
        "SorbelSubtract_svg", "Vyrlogo_svg",
    };
}

TEST (EmbeddedResources, NullEmptyAndUnknownNamesGiveNothing)
{
    for (const char* name : { (const char*) nullptr, "", "NoSuchResource_png", "actions_json", "ACTIONS_JSON",
                              "Actions_json ", "Actions_jso", "Actions.json" })
    {
        int size = 1234;
        EXPECT_EQ (EmbeddedResources::getNamedResource (name, size), nullptr) << (name != nullptr ? name : "(null)");
        EXPECT_EQ (size, 0);
    }
}

TEST (EmbeddedResources, EveryNameAskedForIsThereWithItsSize)
{
    for (const char* name : namesAskedFor)
    {
        int size = 0;
        const char* data = EmbeddedResources::getNamedResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        EXPECT_GT (size, 0) << name;
    }

    int size = 0;
    EXPECT_EQ (EmbeddedResources::getNamedResource ("Actions_json", size), EmbeddedResources::Actions_json);
    EXPECT_EQ (size, EmbeddedResources::Actions_jsonSize);
}

TEST (EmbeddedResources, EveryListedNameFindsItself)
{
    for (int i = 0; i < EmbeddedResources::namedResourceListSize; ++i)
    {
        int size = 0;
        EXPECT_NE (EmbeddedResources::getNamedResource (EmbeddedResources::namedResourceList[i], size), nullptr)
            << EmbeddedResources::namedResourceList[i];
    }
}

TEST (EmbeddedResources, ANameWithTheSameHashIsNotTheResource)
{
    // Raising the next-to-last byte by one and lowering the last by 31 keeps the hash.
    for (const char* real : namesAskedFor)
    {
        std::string twin (real);
        twin[twin.size() - 2] = (char) (twin[twin.size() - 2] + 1);
        twin[twin.size() - 1] = (char) (twin[twin.size() - 1] - 31);
        ASSERT_EQ (nameHash (twin.c_str()), nameHash (real)) << twin;

        int size = 99;
        EXPECT_EQ (EmbeddedResources::getNamedResource (twin.c_str(), size), nullptr) << twin << " collides with " << real;
        EXPECT_EQ (size, 0);
    }
}

TEST (EmbeddedResources, ConcurrentLookupsAgree)
{
    auto lookUpAll = []
    {
        std::vector<const char*> seen;
        for (int round = 0; round < 2000; ++round)
            for (const char* name : namesAskedFor)
            {
                int size = 0;
                seen.push_back (EmbeddedResources::getNamedResource (name, size));
            }
        return seen;
    };

    std::vector<std::future<std::vector<const char*>>> runs;
    for (int t = 0; t < 6; ++t)
        runs.push_back (std::async (std::launch::async, lookUpAll));
    const auto first = runs.front().get();
    for (size_t t = 1; t < runs.size(); ++t)
        EXPECT_EQ (runs[t].get(), first);
}

TEST (EmbeddedResources, FontsMakeTypefacesOfTheirFamilyAndStyle)
{
    struct Expected { const char* name; const char* family; bool bold, italic, monospaced; };
    const Expected fonts[] = {
        { "Inter_18ptRegular_ttf", "Inter", false, false, false },
        { "Inter_18ptBold_ttf", "Inter", true, false, false },
        { "ProtoNerdFont_Regular_ttf", "Hack", false, false, true },
        { "ProtoNerdFont_Bold_ttf", "Hack", true, false, true },
        { "ProtoNerdFont_Italic_ttf", "Hack", false, true, true },
    };

    for (const auto& f : fonts)
    {
        SCOPED_TRACE (f.name);
        int size = 0;
        const char* data = EmbeddedResources::getNamedResource (f.name, size);
        ASSERT_NE (data, nullptr);
        auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), f.family);
        EXPECT_EQ (typeface->getStyle().containsIgnoreCase ("Bold"), f.bold) << typeface->getStyle();
        EXPECT_EQ (typeface->getStyle().containsIgnoreCase ("Italic"), f.italic) << typeface->getStyle();

        // Real outlines (CFF curves included), and fixed advances only in the monospaced face.
        const juce::Font font = juce::Font (typeface).withHeight (20.0f);
        EXPECT_FALSE (outlineOf (*typeface, 'g').isEmpty());
        const float i = font.getStringWidthFloat ("iiii"), m = font.getStringWidthFloat ("MMMM");
        EXPECT_GT (i, 0.0f);
        if (f.monospaced)
            EXPECT_FLOAT_EQ (i, m);
        else
            EXPECT_LT (i, m * 0.6f);
    }

    // The monospaced face draws the box-drawing and shade characters of the background text art.
    int size = 0;
    const char* mono = EmbeddedResources::getNamedResource ("ProtoNerdFont_Regular_ttf", size);
    auto typeface = juce::Typeface::createSystemTypefaceFor (mono, (size_t) size);
    for (juce::juce_wchar c : { 0x2500, 0x2502, 0x250C, 0x2518, 0x254B, 0x2591, 0x2592, 0x2588 })
        EXPECT_FALSE (outlineOf (*typeface, c).isEmpty()) << std::hex << (int) c;
}

TEST (EmbeddedResources, ActionsFileIsTheFourBuiltInActions)
{
    const auto text = juce::String::fromUTF8 (EmbeddedResources::Actions_json, EmbeddedResources::Actions_jsonSize);
    const auto parsed = juce::JSON::parse (text);
    auto* root = parsed.getDynamicObject();
    ASSERT_NE (root, nullptr);

    struct Action { const char* id; const char* component; const char* event; const char* handler; };
    const Action expected[] = {
        { "showAboutModal", "settingsButton", "onMenuItemSelected", "ShowModal" },
        { "openAboutPanel", "aboutLinkButton", "onClick", "OpenPanel" },
        { "createAboutLink", "editorContent", "onComponentReady", "CreatePanelLink" },
        { "createLogoLink", "editorContent", "onComponentReady", "CreatePanelLink" },
    };
    EXPECT_EQ (root->getProperties().size(), 4);
    for (const auto& a : expected)
    {
        const auto action = parsed[a.id];
        EXPECT_EQ (action["handler"].toString(), a.handler) << a.id;
        EXPECT_EQ (action["trigger"]["componentId"].toString(), a.component) << a.id;
        EXPECT_EQ (action["trigger"]["event"].toString(), a.event) << a.id;
    }
    EXPECT_EQ (parsed["showAboutModal"]["params"]["modalType"].toString(), "about");
    EXPECT_EQ (parsed["openAboutPanel"]["params"]["panelType"].toString(), "globalSettings");
    EXPECT_EQ (parsed["openAboutPanel"]["params"]["tab"].toString(), "about");
    EXPECT_EQ (parsed["createAboutLink"]["params"]["buttonId"].toString(), "aboutLink");
    EXPECT_EQ (parsed["createLogoLink"]["params"]["buttonId"].toString(), "logoLink");
    for (const char* link : { "createAboutLink", "createLogoLink" })
        EXPECT_EQ (parsed[link]["params"]["action"].toString(), "openAboutPanel");

    // The file ends its top-level object with a comma, which the actions reader accepts.
    EXPECT_TRUE (text.trimEnd().dropLastCharacters (1).trimEnd().endsWithChar (','));
}

TEST (EmbeddedResources, PicturesDecodeToTheirSizesAndFrames)
{
    struct Picture { std::string name; int width, height; bool alpha; };
    std::vector<Picture> pictures = {
        { "VyrKnob_png", 229, 23100, true },   // 100 frames of 229 x 231
        { "VyrButton_png", 200, 905, false },  // 6 frames of 200 x 150, the last 5 rows unused
    };
    for (int i = 0; i < 12; ++i)
        pictures.push_back ({ "VyrReels" + std::string (i < 10 ? "0" : "") + std::to_string (i) + "_png", 132, 70, true });

    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        int size = 0;
        const char* data = EmbeddedResources::getNamedResource (p.name.c_str(), size);
        ASSERT_NE (data, nullptr);
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), p.width);
        EXPECT_EQ (image.getHeight(), p.height);
        EXPECT_EQ (image.hasAlphaChannel(), p.alpha);
    }

    // Each knob frame is a knob: opaque at its centre, transparent in its corners; and the
    // pointer turns, so neighbouring frames differ.
    int size = 0;
    const char* knobData = EmbeddedResources::getNamedResource ("VyrKnob_png", size);
    const auto knob = juce::ImageFileFormat::loadFrom (knobData, (size_t) size);
    for (int frame : { 0, 49, 99 })
    {
        EXPECT_EQ (knob.getPixelAt (114, frame * 231 + 114).getAlpha(), 255) << frame;
        EXPECT_EQ (knob.getPixelAt (2, frame * 231 + 2).getAlpha(), 0) << frame;
    }

    // The red pointer sweeps 270 degrees clockwise: lower left at the first frame, straight up
    // in the middle, lower right at the last.
    const auto isPointerRed = [] (juce::Colour c) { return c.getRed() > 150 && c.getRed() > c.getGreen() + 60 && c.getRed() > c.getBlue() + 60; };
    const juce::Point<float> centre (114.5f, 114.5f);
    for (const auto& [frame, degrees] : { std::pair<int, float> { 0, -135.0f }, { 99, 135.0f } })
    {
        const float a = juce::degreesToRadians (degrees);
        const auto tip = centre + juce::Point<float> (std::sin (a), -std::cos (a)) * 55.0f;
        EXPECT_TRUE (isPointerRed (knob.getPixelAt ((int) tip.x, frame * 231 + (int) tip.y))) << "frame " << frame;
        const auto opposite = centre - juce::Point<float> (std::sin (a), -std::cos (a)) * 55.0f;
        EXPECT_FALSE (isPointerRed (knob.getPixelAt ((int) opposite.x, frame * 231 + (int) opposite.y))) << "frame " << frame;
    }
    bool upright = false;
    for (int frame : { 49, 50 })
        upright = upright || isPointerRed (knob.getPixelAt (114, frame * 231 + 114 - 55));
    EXPECT_TRUE (upright);
}

TEST (EmbeddedResources, LogosAreDrawableSvgsOfTheirSizes)
{
    struct Logo { const char* name; float width, height; };
    for (const Logo& logo : { Logo { "VyrMark_svg", 104, 62 }, Logo { "SorbelSubtract_svg", 128, 62 }, Logo { "Vyrlogo_svg", 358, 83 } })
    {
        SCOPED_TRACE (logo.name);
        int size = 0;
        const char* data = EmbeddedResources::getNamedResource (logo.name, size);
        ASSERT_NE (data, nullptr);
        auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 " + juce::String ((int) logo.width) + " " + juce::String ((int) logo.height));
        auto drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr);
        const auto drawn = drawable->getDrawableBounds();
        EXPECT_FALSE (drawn.isEmpty());
        EXPECT_TRUE (juce::Rectangle<float> (logo.width, logo.height).contains (drawn)) << drawn.toString();
    }

    // The product mark is the three bands the background expects: white, then orange, then
    // cyan, each slanting right by one pixel per line, over a 104 x 62 view box.
    {
        auto xml = juce::parseXML (juce::String::fromUTF8 (EmbeddedResources::VyrMark_svg, EmbeddedResources::VyrMark_svgSize));
        auto mark = juce::Drawable::createFromSVG (*xml);
        juce::Image image (juce::Image::ARGB, 104, 62, true);
        {
            juce::Graphics g (image);
            mark->draw (g, 1.0f);
        }
        EXPECT_EQ (image.getPixelAt (10, 50), juce::Colours::white);
        EXPECT_EQ (image.getPixelAt (52, 40), juce::Colour (0xffff8c45));
        EXPECT_EQ (image.getPixelAt (72, 40), juce::Colour (0xff45ddff));
        EXPECT_EQ (image.getPixelAt (100, 10).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (60, 5).getAlpha(), 0);
    }

    // The background recolours the mark's two accent bands by their exact colours.
    const auto mark = juce::String::fromUTF8 (EmbeddedResources::VyrMark_svg, EmbeddedResources::VyrMark_svgSize);
    EXPECT_TRUE (mark.contains ("#FF8C45"));
    EXPECT_TRUE (mark.contains ("#45DDFF"));
}
