/*
 * Tests the theme manager: all-or-nothing loads, listener notification, colour resolution through
 * palette, global colours and alpha, palette propagation, font lookup, layered component
 * definitions with their cache, and panel sizing at commit. Each test builds its own ThemeManager
 * and changes it only through the calls shown, so no state carries between tests.
 * RecordingListener and CountingListener observe themeChanged calls: the first logs names in call
 * order and can act from inside a callback, the second only counts. Tests that add a listener
 * remove it again before the listener goes out of scope.
 */
#include "theme/EmbeddedResource.h"
#include "theme/EmbeddedFonts.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeValueParsers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Theme::ColourValue;
using Theme::FontSpec;
using Theme::ThemeManager;

namespace
{
    // Appends its name to a log owned by the test, then runs the optional hook. The log is held by
    // reference, so the vector must outlive the listener.
    struct RecordingListener : ThemeManager::Listener
    {
        RecordingListener (std::vector<juce::String>& logToUse, juce::String nameToUse)
            : log (logToUse), name (std::move (nameToUse)) {}
        // The name is logged before the hook runs, so this listener shows in the log even when its
        // hook removes another listener.
        void themeChanged() override
        {
            log.push_back (name);
            // An unset std::function compares equal to nullptr, so a listener without a hook only
            // logs.
            if (onChange != nullptr)
                onChange();
        }
        std::vector<juce::String>& log;
        juce::String name;
        std::function<void()> onChange;
    };

    // Counts notifications so a test can show that failed loads send none: the count must not move
    // across them.
    struct CountingListener : ThemeManager::Listener
    {
        void themeChanged() override { ++calls; }
        int calls = 0;
    };
}

TEST (ThemeManager, ALoadIsAllOrNothing)
{
    ThemeManager manager;
    CountingListener listener;
    manager.addListener (&listener);

    // A successful load notifies once, taking the count from 0 to 1.
    ASSERT_TRUE (manager.loadThemeFromString (R"({ "topBar": { "height": 70 }, "global": { "canvasWidth": 1000 } })"));
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (manager.topBar.height, 70);

    // A root array, a bare number, a truncated object and empty text are all refused, as is an
    // empty File. After these eight failed calls the count is still 1 and the earlier 70 and 1000
    // remain.
    for (const char* broken : { "[ { \"topBar\": { \"height\": 90 } } ]", "42", "{ \"topBar\": ", "" })
    {
        EXPECT_FALSE (manager.loadThemeFromString (broken)) << broken;
        EXPECT_FALSE (manager.loadThemeFromFile (juce::File())) << broken;
    }
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (manager.topBar.height, 70);
    EXPECT_EQ (manager.global.canvasWidth, 1000);

    // A document without "topBar" brings back the built-in top bar, not the previous theme's.
    TempFolder folder;
    const auto themeFile = folder.root.getChildFile ("Mine.json");
    ASSERT_TRUE (themeFile.replaceWithText (R"({ "global": { "canvasHeight": 300 } })"));
    ASSERT_TRUE (manager.loadThemeFromFile (themeFile));
    EXPECT_EQ (listener.calls, 2);
    // 56 and 800 are the built-in values, and 300 comes from the file: a commit starts from the
    // defaults, not from the previous theme.
    EXPECT_EQ (manager.topBar.height, 56);
    EXPECT_EQ (manager.global.canvasWidth, 800);
    EXPECT_EQ (manager.global.canvasHeight, 300);
    EXPECT_EQ (manager.loadedThemeFile, themeFile.getFullPathName());

    ASSERT_TRUE (manager.loadThemeFromString ("{}"));
    // A load from text has no file, so the recorded path is cleared.
    EXPECT_TRUE (manager.loadedThemeFile.isEmpty());
    // The listener was declared after the manager and is destroyed first, so it is removed here.
    manager.removeListener (&listener);
}

TEST (ThemeManager, ListenersHearOfChangesInTheOrderTheyWereAdded)
{
    ThemeManager manager;
    std::vector<juce::String> log;
    RecordingListener first (log, "first"), second (log, "second"), third (log, "third");

    manager.addListener (&first);
    manager.addListener (&second);
    // Adding the same listener twice and adding nullptr change nothing: the expected log has three
    // entries, with second only once.
    manager.addListener (&second); // held once
    manager.addListener (nullptr);
    manager.addListener (&third);
    manager.setPaletteColour ("accentPrimary", juce::Colours::red);
    EXPECT_EQ (log, (std::vector<juce::String> { "first", "second", "third" }));

    // One removed by an earlier callback is not called any more.
    log.clear();
    // While second is being notified, its hook removes third, and third is then not called in that
    // same round.
    second.onChange = [&] { manager.removeListener (&third); };
    manager.setPaletteColour ("accentPrimary", juce::Colours::blue);
    EXPECT_EQ (log, (std::vector<juce::String> { "first", "second" }));

    log.clear();
    manager.removeListener (&second);
    // Removing a listener that is already gone is allowed, and first is the only one left.
    manager.removeListener (&second);
    manager.setPaletteColour ("accentPrimary", juce::Colours::green);
    EXPECT_EQ (log, (std::vector<juce::String> { "first" }));
    manager.removeListener (&first);
}

TEST (ThemeManager, ResolvesLiteralsReferencesAndAlpha)
{
    ThemeManager manager;
    manager.global.palette["accentPrimary"] = juce::Colours::red;
    const auto red = juce::Colour (0xffff0000);

    // An empty optional value stands for an unset colour, which yields the fallback exactly as
    // given.
    struct Case { const char* what; std::optional<ColourValue> value; juce::Colour fallback; juce::Colour expected; };
    const Case cases[] = {
        { "unset gives the fallback untouched", std::nullopt, juce::Colour (0x80123456), juce::Colour (0x80123456) },
        { "built-in palette", ColourValue ("primary"), red, juce::Colour (0xffd9a35a) },
        { "literal with alpha 0", ColourValue::literal (juce::Colours::white, 0.0f), red, juce::Colour (0x00ffffff) },
        { "unknown name, alpha 0.5 on the fallback", ColourValue::reference ("noSuchName", 0.5f), red, juce::Colour (0x80ff0000) },
        { "palette entry, alpha 0.25", ColourValue::reference ("accentPrimary", 0.25f), juce::Colours::black, juce::Colour (0x40ff0000) },
        { "alpha above 1 is opaque", ColourValue::literal (juce::Colour (0x10abcdef), 1.5f), red, juce::Colour (0xffabcdef) },
        { "negative alpha keeps the colour's", ColourValue::literal (juce::Colour (0x10abcdef), -1.0f), red, juce::Colour (0x10abcdef) },
        { "names are exact", ColourValue ("Primary"), juce::Colours::black, juce::Colours::black },
        // A written alpha rounds as juce::Colour::withAlpha does: halves to the even neighbour.
        { "\"@30\" (76.5) rounds down to 76", Theme::Parsers::parseColourValue ("#FFFFFF@30"), red, juce::Colour (0x4cffffff) },
        { "\"@70\" (178.5) rounds down to 178", Theme::Parsers::parseColourValue ("accentPrimary@70"), red, juce::Colour (0xb2ff0000) },
        { "\"@50\" (127.5) rounds up to 128", Theme::Parsers::parseColourValue ("#000000@50"), red, juce::Colour (0x80000000) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (manager.resolveColour (c.value, c.fallback), c.expected) << c.what;
}

TEST (ThemeManager, WellKnownNamesFollowTheGlobalColoursWhenThePaletteLacksThem)
{
    ThemeManager manager;
    auto& global = manager.global;
    global.palette.erase ("primary");
    global.palette.erase ("secondary");
    global.palette["brand"] = juce::Colour (0xff112233);
    global.colorPrimary = ColourValue ("secondary");
    global.colorSecondary = ColourValue::reference ("brand", 0.5f);
    // primary is missing from the palette, so colorPrimary is used; it names secondary, which
    // resolves through colorSecondary to brand at 0.5. The result is 0x80112233.
    EXPECT_EQ (manager.resolveColour (ColourValue ("primary"), juce::Colours::black), juce::Colour (0x80112233));

    // Two global colours naming each other end in the fallback, not in endless recursion.
    global.colorSecondary = ColourValue ("primary");
    // primary leads to secondary and back to primary, and this cycle yields the orange fallback.
    EXPECT_EQ (manager.resolveColour (ColourValue ("primary"), juce::Colours::orange), juce::Colours::orange);
}

TEST (ThemeManager, PaletteChangesReachDirectReferencesOnly)
{
    ThemeManager manager;
    ASSERT_TRUE (manager.loadThemeFromString (R"({ "global": { "palette": {
        "accentPrimary": "#FFFF0000", "levelLow": "accentPrimary", "zFollower": "levelLow" } } })"));
    // A palette entry that names another entry is resolved at load: levelLow takes accentPrimary's
    // red.
    EXPECT_EQ (manager.global.palette.at ("levelLow"), juce::Colour (0xffff0000));

    manager.setPaletteColour ("accentPrimary", juce::Colour (0xff00ff00));
    EXPECT_EQ (manager.global.palette.at ("levelLow"), juce::Colour (0xff00ff00));
    // Propagation goes one step only: zFollower still holds the red it took from levelLow.
    EXPECT_EQ (manager.global.palette.at ("zFollower"), juce::Colour (0xffff0000)); // follows levelLow, not accentPrimary

    manager.setPaletteColour ("levelLow", juce::Colour (0xffff0000));
    // Giving levelLow a literal keeps its link to accentPrimary: the later blue still reaches it.
    manager.setPaletteColour ("accentPrimary", juce::Colour (0xff0000ff));
    EXPECT_EQ (manager.global.palette.at ("levelLow"), juce::Colour (0xff0000ff));

    // Setting a name the palette lacks adds it as a new entry.
    manager.setPaletteColour ("brandNew", juce::Colour (0xff010203));
    EXPECT_EQ (manager.global.palette.at ("brandNew"), juce::Colour (0xff010203));
}

TEST (ThemeManager, FontsComeFromTheEmbeddedFacesOrTheThemesTypefaces)
{
    ThemeManager manager;
    auto regular = Theme::EmbeddedFonts::interRegular();
    auto bold = Theme::EmbeddedFonts::interBold();
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    // What the font files themselves say they are.
    EXPECT_EQ (regular->getName(), "Inter");
    EXPECT_EQ (bold->getStyle(), "Bold");

    auto registered = Theme::EmbeddedResource::find ("ProtoNerdFont_Regular_ttf").createTypeface();
    ASSERT_NE (registered, nullptr);
    // The face is registered under "Mono", so specs naming that family get this exact typeface
    // object.
    manager.assets.registerTypeface ("Mono", registered);

    struct Case { const char* what; std::optional<FontSpec> spec; juce::Typeface::Ptr typeface; float height; };
    // Typefaces are compared by pointer, so getFont must return the very objects handed out above.
    // Unknown and system families, and any style number, fall back to Inter Regular; with no spec
    // the height is 14.
    const Case cases[] = {
        { "unset", std::nullopt, regular, 14.0f },
        { "Inter", FontSpec ("Inter", 11.0f, 0), regular, 11.0f },
        { "InterBold", FontSpec ("InterBold", 14.0f, 0), bold, 14.0f },
        { "a registered typeface", FontSpec ("Mono", 13.0f, 0), registered, 13.0f },
        { "an unknown family is drawn in Inter", FontSpec ("AkzidenzLight", 10.0f, 1), regular, 10.0f },
        { "a system family is drawn in Inter too", FontSpec ("DejaVu Sans", 12.0f, 0), regular, 12.0f },
    };
    for (const auto& c : cases)
    {
        const auto font = manager.getFont (c.spec);
        EXPECT_EQ (font.getTypefacePtr(), c.typeface) << c.what;
        EXPECT_FLOAT_EQ (font.getHeight(), c.height) << c.what;
    }

    // Italic is forced the way JUCE's style flags do it.
    EXPECT_TRUE (manager.getFont (FontSpec ("Inter", 12.0f, 2)).isItalic());
}

TEST (EmbeddedFonts, TheLastResortIsAnInstalledFaceThatDrawsText)
{
    for (int style : { juce::Font::plain, juce::Font::bold })
    {
        const auto font = Theme::EmbeddedFonts::lastResort (12.0f, style);
        EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
        EXPECT_EQ (font.isBold(), style == juce::Font::bold);
        // A width above 10 for five characters shows that the fallback face really draws glyphs,
        // not only that it exists.
        EXPECT_GT (font.getStringWidthFloat ("Theme"), 10.0f);
    }
}

TEST (ThemeManager, LookupsLayerDefaultsTheKindEntryAndTheIdEntry)
{
    ThemeManager manager;
    // Before any load: the built-in defaults.
    const auto builtIn = manager.getSliderDefinition ("anything");
    // With no theme loaded, a slider has a 20 text box and a "foreground" track and no
    // look-and-feel, and a meter is 30 wide.
    EXPECT_EQ (builtIn.textBoxHeight, 20.0f);
    EXPECT_EQ (builtIn.trackColor, ColourValue ("foreground"));
    EXPECT_FALSE (builtIn.lookAndFeel.has_value());
    EXPECT_EQ (manager.getMeterDefinition ("").width, 30.0f);

    ASSERT_TRUE (manager.loadThemeFromString (R"({ "components": {
        "slider": { "type": "slider", "trackColor": "#FF102030", "lookAndFeel": "KindLook", "width": 90 },
        "gain": { "type": "slider", "height": 44 },
        "bypass": { "type": "button", "lookAndFeel": "ButtonLook", "width": 33 },
        "meter": { "type": "meter", "width": 12 },
        "outL": { "type": "meter", "height": 150, "peakColor": "accent" }
    } })"));

    // A slider entry carries the built-in defaults as set fields, so the id layer brings the
    // built-in track colour and width back over the kind entry's; it sets no look-and-feel.
    const auto gain = manager.getSliderDefinition ("gain");
    // The gain layer puts back the built-in foreground track and 60 width over the kind entry's.
    // Its look-and-feel stays KindLook because gain sets none, and its own 44 height wins.
    EXPECT_EQ (gain.trackColor, ColourValue ("foreground"));
    EXPECT_EQ (gain.lookAndFeel, juce::String ("KindLook"));
    EXPECT_EQ (gain.width, 60.0f);
    EXPECT_EQ (gain.height, 44.0f);

    // An id naming an entry of another kind, an unknown id and no id: defaults and kind entry only.
    for (const char* id : { "bypass", "noSuchControl", "" })
    {
        // bypass is a button entry, unknown ids have no entry and "" names none, so each gets the
        // kind layer's 90 width and its colour.
        const auto slider = manager.getSliderDefinition (id);
        EXPECT_EQ (slider.trackColor, ColourValue::literal (juce::Colour (0xff102030))) << id;
        EXPECT_EQ (slider.width, 90.0f) << id;
        EXPECT_EQ (slider.lookAndFeel, juce::String ("KindLook")) << id;
    }
    EXPECT_EQ (manager.getButtonDefinition ("bypass").lookAndFeel, juce::String ("ButtonLook"));
    // 80 is the built-in button width: gain's slider entry adds nothing here.
    EXPECT_EQ (manager.getButtonDefinition ("gain").width, 80.0f); // a slider entry is no button layer

    // Meter entries start empty, so only what they set covers the layers below.
    const auto outL = manager.getMeterDefinition ("outL");
    EXPECT_EQ (outL.width, 12.0f);
    EXPECT_EQ (outL.height, 150.0f);
    EXPECT_EQ (outL.peakColor, ColourValue ("accent"));
    // -6 is the built-in warning threshold, which neither meter entry sets.
    EXPECT_EQ (outL.warningThreshold, -6.0f);

    ASSERT_NE (manager.findComponentDefinition ("bypass"), nullptr);
    EXPECT_EQ (manager.findComponentDefinition ("bypass")->type, Theme::ComponentType::button);
    // Ids are matched case-sensitively, so "Bypass" finds nothing.
    EXPECT_EQ (manager.findComponentDefinition ("Bypass"), nullptr);
}

TEST (ThemeManager, MergedDefinitionsAreCachedUntilTheNextChange)
{
    ThemeManager manager;
    ASSERT_TRUE (manager.loadThemeFromString (R"({ "components": { "gain": { "type": "slider", "height": 44 } } })"));
    EXPECT_EQ (manager.getSliderDefinition ("gain").height, 44.0f);

    // The components map changed behind the cache's back: the cached record still answers...
    std::get<Theme::SliderDefinition> (manager.components.at ("gain").definition).height = 55.0f;
    // The cache keeps answering 44 even though the stored entry now holds 55.
    EXPECT_EQ (manager.getSliderDefinition ("gain").height, 44.0f);

    // ...until a palette change empties the cache, and a commit does too.
    manager.setPaletteColour ("accentPrimary", juce::Colours::red);
    // A palette change empties the cache, so the next lookup merges again and reads 55.
    EXPECT_EQ (manager.getSliderDefinition ("gain").height, 55.0f);
    ASSERT_TRUE (manager.loadThemeFromString (R"({ "components": { "gain": { "type": "slider", "height": 66 } } })"));
    EXPECT_EQ (manager.getSliderDefinition ("gain").height, 66.0f);

    // A failed load keeps the theme and its cache.
    std::get<Theme::SliderDefinition> (manager.components.at ("gain").definition).height = 77.0f;
    EXPECT_FALSE (manager.loadThemeFromString ("[]"));
    // The refused "[]" keeps both the committed theme and its cache: 66, not the 77 written behind
    // it.
    EXPECT_EQ (manager.getSliderDefinition ("gain").height, 66.0f);
}

TEST (ThemeManager, ACommitSizesThePanelsFromTheControlsThatNameThem)
{
    ThemeManager manager;
    ASSERT_TRUE (manager.loadThemeFromString (R"({
        "components": {
            "a": { "type": "slider", "panel": "tone", "width": 80, "height": 100 },
            "b": { "type": "meter", "panel": "tone" },
            "c": { "type": "slider", "panel": "tone", "width": 0, "height": -5 }
        },
        "panels": { "tone": { "x": 0, "y": 0 }, "empty": { "x": 0, "y": 0 } } })"));
    // Three 80 x 100 controls in the default three columns: 3 x 80 + 2 x 20 + 20 wide.
    ASSERT_NE (manager.findPanelDefinition ("tone"), nullptr);
    // The existing note derives the 300.
    EXPECT_EQ (manager.findPanelDefinition ("tone")->width, 300.0f);
    // A panel that no control names comes out 100 wide and 50 high.
    EXPECT_EQ (manager.findPanelDefinition ("empty")->width, 100.0f);
    EXPECT_EQ (manager.findPanelDefinition ("empty")->height, 50.0f);
}
