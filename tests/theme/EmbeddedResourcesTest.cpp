// The embedded resource table: exact-name lookup (a hash collision must not return another
// resource), every name the editor and themes can ask for with the bytes of the file it was made
// from, concurrent callers, fonts that make typefaces of their face, and pictures of their size.

#include "EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace
{
    // The classic name hash (hash * 31 + signed byte), to build colliding names in the test.
    juce::uint32 nameHash (const char* name)
    {
        // Unsigned arithmetic wraps modulo 2^32. Each byte is sign-extended through signed char
        // before it is added. For example, "ab" gives 97 × 31 + 98 = 3105.
        juce::uint32 hash = 0;
        for (; *name != 0; ++name)
            hash = hash * 31u + (juce::uint32) (juce::int32) (signed char) *name;
        return hash;
    }

    // Maps the character to glyphs and outlines only the first. If no glyph comes back, the path
    // stays empty, which the callers treat as a missing character.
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

// Every miss writes 0 to size, even though it starts at 1234. The name must match whole and in
// exact case: a trailing space, a truncated name or a dot in place of the underscore all miss.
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

// Lookup by name returns the generated array itself, not a copy, along with its size constant.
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

// Walks the generated name list, so names outside namesAskedFor are covered too.
TEST (EmbeddedResources, EveryListedNameFindsItself)
{
    for (int i = 0; i < EmbeddedResources::namedResourceListSize; ++i)
    {
        int size = 0;
        EXPECT_NE (EmbeddedResources::getNamedResource (EmbeddedResources::namedResourceList[i], size), nullptr)
            << EmbeddedResources::namedResourceList[i];
    }
}

namespace
{
    // Where a resource's bytes come from: a Debian font package, the npm font cache that the
    // setup script fills, or the project's Resources folder.
    enum class From { debian, npmCache, resources };

    // The meaning of path depends on from: it is absolute for From::debian and relative to a
    // folder otherwise.
    struct Source
    {
        const char* name;
        From from;
        const char* path;
    };

    // Both folder macros must be defined by the build for this to compile. The resources case
    // breaks out of the switch and reaches the final return.
    juce::File fileOf (const Source& s)
    {
        switch (s.from)
        {
            case From::debian:   return juce::File (s.path);
            case From::npmCache: return juce::File (VYR_FONT_CACHE).getChildFile (s.path);
            case From::resources: break;
        }
        return juce::File (VYR_RESOURCES_DIR).getChildFile (s.path);
    }

    // Every name a theme or the editor can ask for, with the file its bytes must be.
    const Source everyResource[] = {
        // Asked for by name.
        { "Vyr_json", From::resources, "Vyr.json" },
        { "Actions_json", From::resources, "Actions.json" },
        { "Inter_18ptRegular_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-Regular.otf" },
        { "Inter_18ptBold_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-Bold.otf" },
        { "VyrASCII_txt", From::resources, "VyrASCII.txt" },
        // Named by the default theme's assets.
        { "SorbelSubtract_svg", From::resources, "Images/SorbelSubtract.svg" },
        { "Vyrlogo_svg", From::resources, "Images/Vyrlogo.svg" },
        { "ProtoNerdFont_Regular_ttf", From::debian, "/usr/share/fonts/truetype/hack/Hack-Regular.ttf" },
        { "ProtoNerdFont_Bold_ttf", From::debian, "/usr/share/fonts/truetype/hack/Hack-Bold.ttf" },
        { "ProtoNerdFont_Italic_ttf", From::debian, "/usr/share/fonts/truetype/hack/Hack-Italic.ttf" },
        // Used by code directly, and by name too.
        { "VyrKnob_png", From::resources, "Images/VyrKnob.png" },
        { "VyrButton_png", From::resources, "Images/VyrButton.png" },
        { "VyrMark_svg", From::resources, "Images/VyrMark.svg" },
        { "VyrReels00_png", From::resources, "Images/Reels/VyrReels00.png" },
        { "VyrReels01_png", From::resources, "Images/Reels/VyrReels01.png" },
        { "VyrReels02_png", From::resources, "Images/Reels/VyrReels02.png" },
        { "VyrReels03_png", From::resources, "Images/Reels/VyrReels03.png" },
        { "VyrReels04_png", From::resources, "Images/Reels/VyrReels04.png" },
        { "VyrReels05_png", From::resources, "Images/Reels/VyrReels05.png" },
        { "VyrReels06_png", From::resources, "Images/Reels/VyrReels06.png" },
        { "VyrReels07_png", From::resources, "Images/Reels/VyrReels07.png" },
        { "VyrReels08_png", From::resources, "Images/Reels/VyrReels08.png" },
        { "VyrReels09_png", From::resources, "Images/Reels/VyrReels09.png" },
        { "VyrReels10_png", From::resources, "Images/Reels/VyrReels10.png" },
        { "VyrReels11_png", From::resources, "Images/Reels/VyrReels11.png" },
        // The background frames' second names.
        { "BackgroundFrame00_png", From::resources, "Images/Reels/VyrReels00.png" },
        { "BackgroundFrame01_png", From::resources, "Images/Reels/VyrReels01.png" },
        { "BackgroundFrame02_png", From::resources, "Images/Reels/VyrReels02.png" },
        { "BackgroundFrame03_png", From::resources, "Images/Reels/VyrReels03.png" },
        { "BackgroundFrame04_png", From::resources, "Images/Reels/VyrReels04.png" },
        { "BackgroundFrame05_png", From::resources, "Images/Reels/VyrReels05.png" },
        { "BackgroundFrame06_png", From::resources, "Images/Reels/VyrReels06.png" },
        { "BackgroundFrame07_png", From::resources, "Images/Reels/VyrReels07.png" },
        { "BackgroundFrame08_png", From::resources, "Images/Reels/VyrReels08.png" },
        { "BackgroundFrame09_png", From::resources, "Images/Reels/VyrReels09.png" },
        { "BackgroundFrame10_png", From::resources, "Images/Reels/VyrReels10.png" },
        { "BackgroundFrame11_png", From::resources, "Images/Reels/VyrReels11.png" },
        // The rest of the Inter family.
        { "Inter_18ptThin_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-Thin.otf" },
        { "Inter_18ptThinItalic_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-ThinItalic.otf" },
        { "Inter_18ptExtraLight_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-ExtraLight.otf" },
        { "Inter_18ptExtraLightItalic_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-ExtraLightItalic.otf" },
        { "Inter_18ptLight_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-Light.otf" },
        { "Inter_18ptLightItalic_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-LightItalic.otf" },
        { "Inter_18ptItalic_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-Italic.otf" },
        { "Inter_18ptMedium_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-Medium.otf" },
        { "Inter_18ptMediumItalic_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-MediumItalic.otf" },
        { "Inter_18ptSemiBold_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf" },
        { "Inter_18ptSemiBoldItalic_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-SemiBoldItalic.otf" },
        { "Inter_18ptBoldItalic_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-BoldItalic.otf" },
        { "Inter_18ptExtraBold_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-ExtraBold.otf" },
        { "Inter_18ptExtraBoldItalic_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-ExtraBoldItalic.otf" },
        { "Inter_18ptBlack_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-Black.otf" },
        { "Inter_18ptBlackItalic_ttf", From::debian, "/usr/share/fonts/opentype/inter/Inter-BlackItalic.otf" },
        // DM Mono, DM Sans and Nunito Sans, from npm.
        { "DMMonoLight_ttf", From::npmCache, "dm-mono-0.4.2/300Light/DMMono_300Light.ttf" },
        { "DMMonoLightItalic_ttf", From::npmCache, "dm-mono-0.4.2/300Light_Italic/DMMono_300Light_Italic.ttf" },
        { "DMMonoRegular_ttf", From::npmCache, "dm-mono-0.4.2/400Regular/DMMono_400Regular.ttf" },
        { "DMMonoItalic_ttf", From::npmCache, "dm-mono-0.4.2/400Regular_Italic/DMMono_400Regular_Italic.ttf" },
        { "DMMonoMedium_ttf", From::npmCache, "dm-mono-0.4.2/500Medium/DMMono_500Medium.ttf" },
        { "DMMonoMediumItalic_ttf", From::npmCache, "dm-mono-0.4.2/500Medium_Italic/DMMono_500Medium_Italic.ttf" },
        { "DMSansRegular_ttf", From::npmCache, "dm-sans-0.4.2/400Regular/DMSans_400Regular.ttf" },
        { "DMSansMedium_ttf", From::npmCache, "dm-sans-0.4.2/500Medium/DMSans_500Medium.ttf" },
        { "DMSansBold_ttf", From::npmCache, "dm-sans-0.4.2/700Bold/DMSans_700Bold.ttf" },
        { "NunitoSansRegular_ttf", From::npmCache, "nunito-sans-0.4.2/400Regular/NunitoSans_400Regular.ttf" },
        // The free grotesque that stands in for a commercial face.
        { "AkzidenzGroteskLight_otf", From::debian, "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Light.ttf" },
        // Icons and pictures for themes.
        { "IconPlay_svg", From::resources, "Images/Icons/IconPlay.svg" },
        { "IconPause_svg", From::resources, "Images/Icons/IconPause.svg" },
        { "IconStop_svg", From::resources, "Images/Icons/IconStop.svg" },
        { "IconRecord_svg", From::resources, "Images/Icons/IconRecord.svg" },
        { "IconArrowLeft_svg", From::resources, "Images/Icons/IconArrowLeft.svg" },
        { "IconArrowRight_svg", From::resources, "Images/Icons/IconArrowRight.svg" },
        { "IconLock_svg", From::resources, "Images/Icons/IconLock.svg" },
        { "IconPower_svg", From::resources, "Images/Icons/IconPower.svg" },
        { "IconLink_svg", From::resources, "Images/Icons/IconLink.svg" },
        { "IconInfo_svg", From::resources, "Images/Icons/IconInfo.svg" },
        { "IconSettings_svg", From::resources, "Images/Icons/IconSettings.svg" },
        { "IconReel_svg", From::resources, "Images/Icons/IconReel.svg" },
        { "IconCassette_svg", From::resources, "Images/Icons/IconCassette.svg" },
        { "IconTapeMachine_svg", From::resources, "Images/Icons/IconTapeMachine.svg" },
        { "TapeReel_png", From::resources, "Images/TapeReel.png" },
        { "TapeReelShadow_png", From::resources, "Images/TapeReelShadow.png" },
    };
}

// Compares every embedded resource byte for byte with the file it came from. The files must exist
// on the machine running the test.
TEST (EmbeddedResources, EveryNameGivesTheBytesOfItsFile)
{
    // Names and file paths are tracked separately because some names share a file.
    std::set<std::string> expectedNames;
    std::set<juce::String> distinctFiles;
    for (const auto& r : everyResource)
    {
        SCOPED_TRACE (r.name);
        expectedNames.insert (r.name);
        const auto file = fileOf (r);
        distinctFiles.insert (file.getFullPathName());
        juce::MemoryBlock expected;
        // Size starts at -1, so a hit must overwrite it.
        int size = -1;
        const char* data = EmbeddedResources::getNamedResource (r.name, size);
        // A missing resource or unreadable file records one failure and moves on to the next
        // entry.
        if (! file.loadFileAsData (expected) || data == nullptr)
        {
            ADD_FAILURE() << (data == nullptr ? "no such resource" : "cannot read " + file.getFullPathName());
            continue;
        }
        EXPECT_EQ ((size_t) size, expected.getSize());
        // memcmp runs only when the lengths agree, so it never reads past the shorter buffer.
        if ((size_t) size == expected.getSize())
        {
            EXPECT_EQ (std::memcmp (data, expected.getData(), expected.getSize()), 0) << "same length, other bytes";
        }
    }

    // A frame's two names give the one array.
    for (int i = 0; i < 12; ++i)
    {
        // The index is padded to two characters: 7 becomes "07" and 11 stays "11".
        const auto index = juce::String (i).paddedLeft ('0', 2);
        int first = 0, second = 0;
        EXPECT_EQ (EmbeddedResources::getNamedResource (("VyrReels" + index + "_png").toRawUTF8(), first),
                   EmbeddedResources::getNamedResource (("BackgroundFrame" + index + "_png").toRawUTF8(), second)) << i;
    }

    // The table above is the whole of the embedded one: no name missing, none unaccounted for.
    std::set<std::string> embeddedNames;
    // Collects every generated name for comparison with the table's names.
    for (int i = 0; i < EmbeddedResources::namedResourceListSize; ++i)
        embeddedNames.insert (EmbeddedResources::namedResourceList[i]);
    EXPECT_EQ (embeddedNames, expectedNames);
    // Twelve frames each have two names, so resourceCount is twelve less than the number of names.
    EXPECT_EQ (EmbeddedResources::resourceCount, (int) distinctFiles.size());
}

// Builds a name that hashes the same as a real one but differs in its bytes, so only a full name
// comparison can reject it.
TEST (EmbeddedResources, ANameWithTheSameHashIsNotTheResource)
{
    // Raising the next-to-last byte by one and lowering the last by 31 keeps the hash.
    for (const char* real : namesAskedFor)
    {
        std::string twin (real);
        // Take a real name whose next-to-last byte is 'o' (111) and whose last byte is 'n' (110).
        // They become 'p' (112) and 'O' (79). The +1 is multiplied by 31 once more and cancels the
        // -31, so the hash is unchanged.
        twin[twin.size() - 2] = (char) (twin[twin.size() - 2] + 1);
        twin[twin.size() - 1] = (char) (twin[twin.size() - 1] - 31);
        // The assertion ends the test if the twin's hash differs, since the rest would prove
        // nothing.
        ASSERT_EQ (nameHash (twin.c_str()), nameHash (real)) << twin;

        // Size starts at 99 so the test sees the miss reset it to 0.
        int size = 99;
        EXPECT_EQ (EmbeddedResources::getNamedResource (twin.c_str(), size), nullptr) << twin << " collides with " << real;
        EXPECT_EQ (size, 0);
    }
}

// Six threads each look up every asked-for name 2000 times. Each sequence of pointers must equal
// the first thread's, so concurrent lookups never change a result.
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
    // get() waits for that thread's vector. Each thread fills its own vector, so the test shares
    // no state between threads.
    const auto first = runs.front().get();
    for (size_t t = 1; t < runs.size(); ++t)
        EXPECT_EQ (runs[t].get(), first);
}

TEST (EmbeddedResources, FontsMakeTypefacesOfTheirFamilyAndStyle)
{
    // The style is FreeType's name for the face, so a face embedded under another face's name shows.
    struct Expected { const char* name; const char* family; const char* style; bool monospaced; };
    // Each expected family and style is what the created typeface reports.
    const Expected fonts[] = {
        { "Inter_18ptThin_ttf", "Inter", "Thin", false },
        { "Inter_18ptThinItalic_ttf", "Inter", "Thin Italic", false },
        { "Inter_18ptExtraLight_ttf", "Inter", "Extra Light", false },
        { "Inter_18ptExtraLightItalic_ttf", "Inter", "Extra Light Italic", false },
        { "Inter_18ptLight_ttf", "Inter", "Light", false },
        { "Inter_18ptLightItalic_ttf", "Inter", "Light Italic", false },
        { "Inter_18ptRegular_ttf", "Inter", "Regular", false },
        { "Inter_18ptItalic_ttf", "Inter", "Italic", false },
        { "Inter_18ptMedium_ttf", "Inter", "Medium", false },
        { "Inter_18ptMediumItalic_ttf", "Inter", "Medium Italic", false },
        { "Inter_18ptSemiBold_ttf", "Inter", "Semi Bold", false },
        { "Inter_18ptSemiBoldItalic_ttf", "Inter", "Semi Bold Italic", false },
        { "Inter_18ptBold_ttf", "Inter", "Bold", false },
        { "Inter_18ptBoldItalic_ttf", "Inter", "Bold Italic", false },
        { "Inter_18ptExtraBold_ttf", "Inter", "Extra Bold", false },
        { "Inter_18ptExtraBoldItalic_ttf", "Inter", "Extra Bold Italic", false },
        { "Inter_18ptBlack_ttf", "Inter", "Black", false },
        { "Inter_18ptBlackItalic_ttf", "Inter", "Black Italic", false },
        { "ProtoNerdFont_Regular_ttf", "Hack", "Regular", true },
        { "ProtoNerdFont_Bold_ttf", "Hack", "Bold", true },
        { "ProtoNerdFont_Italic_ttf", "Hack", "Italic", true },
        { "DMMonoLight_ttf", "DM Mono", "Light", true },
        { "DMMonoLightItalic_ttf", "DM Mono", "Light Italic", true },
        { "DMMonoRegular_ttf", "DM Mono", "Regular", true },
        { "DMMonoItalic_ttf", "DM Mono", "Italic", true },
        { "DMMonoMedium_ttf", "DM Mono", "Medium", true },
        { "DMMonoMediumItalic_ttf", "DM Mono", "Medium Italic", true },
        { "DMSansRegular_ttf", "DM Sans", "Regular", false },
        { "DMSansMedium_ttf", "DM Sans", "Medium", false },
        { "DMSansBold_ttf", "DM Sans", "Bold", false },
        { "NunitoSansRegular_ttf", "Nunito Sans", "Regular", false },
        { "AkzidenzGroteskLight_otf", "Roboto", "Light", false },
    };

    for (const auto& f : fonts)
    {
        SCOPED_TRACE (f.name);
        int size = 0;
        const char* data = EmbeddedResources::getNamedResource (f.name, size);
        ASSERT_NE (data, nullptr);
        // A failed assertion here ends the whole test, not just this font, so later fonts go
        // unchecked.
        auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), f.family);
        EXPECT_EQ (typeface->getStyle(), f.style);

        // Real outlines (CFF curves included), and fixed advances only in the monospaced face.
        const juce::Font font = juce::Font (typeface).withHeight (20.0f);
        // A non-empty 'g' outline shows the face has real glyph shapes.
        EXPECT_FALSE (outlineOf (*typeface, 'g').isEmpty());
        // At height 20, four 'i's and four 'M's match in a monospaced face. In a proportional
        // face, the 'i's must be under 60% of the 'M's.
        const float i = font.getStringWidthFloat ("iiii"), m = font.getStringWidthFloat ("MMMM");
        EXPECT_GT (i, 0.0f);
        if (f.monospaced)
            EXPECT_FLOAT_EQ (i, m);
        else
            EXPECT_LT (i, m * 0.6f);
    }

    // The monospaced face draws the box-drawing and shade characters of the background text art.
    int size = 0;
    // Only the regular monospaced face is checked for the background's characters.
    const char* mono = EmbeddedResources::getNamedResource ("ProtoNerdFont_Regular_ttf", size);
    auto typeface = juce::Typeface::createSystemTypefaceFor (mono, (size_t) size);
    for (juce::juce_wchar c : { 0x2500, 0x2502, 0x250C, 0x2518, 0x254B, 0x2591, 0x2592, 0x2588 })
        EXPECT_FALSE (outlineOf (*typeface, c).isEmpty()) << std::hex << (int) c;
}

TEST (EmbeddedResources, ActionsFileIsTheFourBuiltInActions)
{
    const auto text = juce::String::fromUTF8 (EmbeddedResources::Actions_json, EmbeddedResources::Actions_jsonSize);
    // The root must be an object, or the test stops.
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
    // Exactly four top-level properties, so an added or removed action fails here.
    EXPECT_EQ (root->getProperties().size(), 4);
    for (const auto& a : expected)
    {
        // A missing key gives an empty var whose text is empty, so a missing field shows up as a
        // mismatch.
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
    // Expected decoded width, height and whether an alpha channel exists.
    struct Picture { std::string name; int width, height; bool alpha; };
    std::vector<Picture> pictures = {
        { "VyrKnob_png", 229, 23100, true },   // 100 frames of 229 x 231
        { "VyrButton_png", 200, 905, false },  // 6 frames of 200 x 150, the last 5 rows unused
        { "TapeReel_png", 400, 400, true },
        { "TapeReelShadow_png", 404, 404, true },
    };
    // Adds the twelve reel frames, each 132 × 70 with alpha. Indices below 10 get a leading zero,
    // so 3 gives the suffix "03".
    for (int i = 0; i < 12; ++i)
        pictures.push_back ({ "VyrReels" + std::string (i < 10 ? "0" : "") + std::to_string (i) + "_png", 132, 70, true });

    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        int size = 0;
        const char* data = EmbeddedResources::getNamedResource (p.name.c_str(), size);
        ASSERT_NE (data, nullptr);
        // The decoder is chosen from the bytes themselves.
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), p.width);
        EXPECT_EQ (image.getHeight(), p.height);
        EXPECT_EQ (image.hasAlphaChannel(), p.alpha);
    }

    // Each knob frame is a knob: opaque at its centre, transparent in its corners; and the
    // pointer turns, so neighbouring frames differ.
    int size = 0;
    // Frames are stacked vertically, 231 rows each. Frame f starts at row f × 231, so frame 49's
    // centre is (114, 11433).
    const char* knobData = EmbeddedResources::getNamedResource ("VyrKnob_png", size);
    const auto knob = juce::ImageFileFormat::loadFrom (knobData, (size_t) size);
    for (int frame : { 0, 49, 99 })
    {
        // The centre must be opaque and the (2, 2) corner transparent in the first, middle and
        // last frames.
        EXPECT_EQ (knob.getPixelAt (114, frame * 231 + 114).getAlpha(), 255) << frame;
        EXPECT_EQ (knob.getPixelAt (2, frame * 231 + 2).getAlpha(), 0) << frame;
    }

    // The red pointer sweeps 270 degrees clockwise: lower left at the first frame, straight up
    // in the middle, lower right at the last.
    const auto isPointerRed = [] (juce::Colour c) { return c.getRed() > 150 && c.getRed() > c.getGreen() + 60 && c.getRed() > c.getBlue() + 60; };
    // The direction (sin a, -cos a) puts 0° straight up, with positive angles turning clockwise on
    // screen. For frame 0 at -135°, the tip sits 55 px out at about (75.6, 153.4), which is lower
    // left. The opposite point (153.4, 75.6) must not be red.
    const juce::Point<float> centre (114.5f, 114.5f);
    for (const auto& [frame, degrees] : { std::pair<int, float> { 0, -135.0f }, { 99, 135.0f } })
    {
        const float a = juce::degreesToRadians (degrees);
        const auto tip = centre + juce::Point<float> (std::sin (a), -std::cos (a)) * 55.0f;
        EXPECT_TRUE (isPointerRed (knob.getPixelAt ((int) tip.x, frame * 231 + (int) tip.y))) << "frame " << frame;
        const auto opposite = centre - juce::Point<float> (std::sin (a), -std::cos (a)) * 55.0f;
        EXPECT_FALSE (isPointerRed (knob.getPixelAt ((int) opposite.x, frame * 231 + (int) opposite.y))) << "frame " << frame;
    }
    // With 100 frames there is no single middle frame, so frame 49 or 50 must show red 55 px above
    // the centre at (114, 59).
    bool upright = false;
    for (int frame : { 49, 50 })
        upright = upright || isPointerRed (knob.getPixelAt (114, frame * 231 + 114 - 55));
    EXPECT_TRUE (upright);

    // The large reel turns about its centre: round and opaque out to its rim, with the spindle
    // hole see-through; its shadow is only ever a translucent black.
    const auto decodeNamed = [] (const char* name)
    {
        int bytes = 0;
        const char* data = EmbeddedResources::getNamedResource (name, bytes);
        // A missing resource gives an invalid Image, so the isValid check covers both a miss and a
        // failed decode.
        return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) bytes) : juce::Image();
    };
    const auto reel = decodeNamed ("TapeReel_png");
    ASSERT_TRUE (reel.isValid());
    // On the 400 × 400 reel, the centre (200, 200) is see-through. Points 186 px up and 186 px
    // right are opaque, and all four corners are transparent.
    EXPECT_EQ (reel.getPixelAt (200, 200).getAlpha(), 0);
    EXPECT_EQ (reel.getPixelAt (200, 200 - 186).getAlpha(), 255);
    EXPECT_EQ (reel.getPixelAt (200 + 186, 200).getAlpha(), 255);
    for (const auto& corner : { juce::Point<int> (3, 3), { 396, 3 }, { 3, 396 }, { 396, 396 } })
        EXPECT_EQ (reel.getPixelAt (corner.x, corner.y).getAlpha(), 0);
    const auto shadow = decodeNamed ("TapeReelShadow_png");
    ASSERT_TRUE (shadow.isValid());
    // Samples every second pixel in each direction. darkest records the highest alpha, and
    // notBlack counts visible pixels with any brightness.
    int darkest = 0, notBlack = 0;
    for (int y = 0; y < shadow.getHeight(); y += 2)
        for (int x = 0; x < shadow.getWidth(); x += 2)
        {
            const auto c = shadow.getPixelAt (x, y);
            darkest = std::max (darkest, (int) c.getAlpha());
            notBlack += c.getAlpha() > 0 && c.getBrightness() > 0.0f ? 1 : 0;
        }
    EXPECT_EQ (notBlack, 0);
    EXPECT_GT (darkest, 64);
    EXPECT_LT (darkest, 255);
}

// Each SVG's viewBox text must read exactly "0 0 w h", and its drawn bounds must be non-empty and
// lie inside w × h.
TEST (EmbeddedResources, LogosAreDrawableSvgsOfTheirSizes)
{
    struct Logo { const char* name; float width, height; };
    const Logo logos[] = {
        { "VyrMark_svg", 104, 62 }, { "SorbelSubtract_svg", 128, 62 }, { "Vyrlogo_svg", 358, 83 },
        { "IconPlay_svg", 16, 16 }, { "IconPause_svg", 16, 16 }, { "IconStop_svg", 16, 16 }, { "IconRecord_svg", 16, 16 },
        { "IconArrowLeft_svg", 16, 16 }, { "IconArrowRight_svg", 16, 16 }, { "IconLock_svg", 16, 16 },
        { "IconPower_svg", 20, 20 }, { "IconLink_svg", 20, 20 }, { "IconInfo_svg", 20, 20 }, { "IconSettings_svg", 24, 24 },
        { "IconReel_svg", 48, 48 }, { "IconCassette_svg", 64, 40 }, { "IconTapeMachine_svg", 88, 76 },
    };
    for (const Logo& logo : logos)
    {
        SCOPED_TRACE (logo.name);
        int size = 0;
        const char* data = EmbeddedResources::getNamedResource (logo.name, size);
        ASSERT_NE (data, nullptr);
        auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
        ASSERT_NE (xml, nullptr);
        // Sizes are cast to int before formatting, so 104 gives "0 0 104 62".
        EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 " + juce::String ((int) logo.width) + " " + juce::String ((int) logo.height));
        auto drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr);
        const auto drawn = drawable->getDrawableBounds();
        EXPECT_FALSE (drawn.isEmpty());
        // The rectangle starts at the origin, so drawn content must lie within the viewBox area.
        EXPECT_TRUE (juce::Rectangle<float> (logo.width, logo.height).contains (drawn)) << drawn.toString();
    }

    // The product mark is the three bands the background expects: white, then orange, then
    // cyan, each slanting right by one pixel per line, over a 104 x 62 view box.
    {
        // Renders the mark at scale 1 into a transparent image of its viewBox size.
        auto xml = juce::parseXML (juce::String::fromUTF8 (EmbeddedResources::VyrMark_svg, EmbeddedResources::VyrMark_svgSize));
        auto mark = juce::Drawable::createFromSVG (*xml);
        juce::Image image (juce::Image::ARGB, 104, 62, true);
        {
            // The Graphics object sits in its own scope so it is destroyed before the pixels are
            // read.
            juce::Graphics g (image);
            mark->draw (g, 1.0f);
        }
        // Sample points pick out the white, orange and cyan bands and two empty areas.
        EXPECT_EQ (image.getPixelAt (10, 50), juce::Colours::white);
        EXPECT_EQ (image.getPixelAt (52, 40), juce::Colour (0xffff8c45));
        EXPECT_EQ (image.getPixelAt (72, 40), juce::Colour (0xff45ddff));
        EXPECT_EQ (image.getPixelAt (100, 10).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (60, 5).getAlpha(), 0);
    }

    // The background recolours the mark's two accent bands by their exact colours.
    const auto mark = juce::String::fromUTF8 (EmbeddedResources::VyrMark_svg, EmbeddedResources::VyrMark_svgSize);
    // contains is case-sensitive, so the file must spell these colours in upper case.
    EXPECT_TRUE (mark.contains ("#FF8C45"));
    EXPECT_TRUE (mark.contains ("#45DDFF"));
}
