// The theme document: comment stripping, the JSON dialect, includes and their merge, and the
// refusal of files and texts that are unsafe to read.

#include "theme/ThemeParser.h"
#include "theme/ThemeText.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Theme;

TEST (ThemeDocument, StripCommentsKeepsStringsAndLineBreaks)
{
    const struct { const char* in; const char* out; } cases[] {
        { R"({"url": "http://x/*y*/"} // note)",   R"({"url": "http://x/*y*/"} )" },
        { R"("a\"//b" // gone)",                    R"("a\"//b" )" },
        { R"("a\\" // gone)",                       R"("a\\" )" },     // an escaped backslash escapes nothing after it
        { "a // to the end",                        "a " },
        { "a // c\r\nb",                            "a \r\nb" },
        { "a /* one\ntwo\nthree */b",               "a b" },
        { "a /* never closed\n b",                  "a " },
        { "a / b * c",                              "a / b * c" },
        { "'http://x'",                             "'http:" },         // only double quotes protect markers
        { "\"caf\xc3\xa9 // \xe2\x82\xac\"",       "\"caf\xc3\xa9 // \xe2\x82\xac\"" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Parsers::stripComments (juce::String::fromUTF8 (c.in)), juce::String::fromUTF8 (c.out)) << c.in;
}

TEST (ThemeDocument, OnlyAJsonObjectParses)
{
    const struct { const char* text; bool ok; } cases[] {
        { "[1, 2]", false },
        { "42", false },
        { "\"text\"", false },
        { "{ not json", false },
        { "", false },
        { "{}", true },
        { "// a theme\n{ \"topBar\": { \"height\": 40, }, }", true },   // trailing commas, as the embedded theme has
        { "{ \"topBar\": { \"height\": 99999999999999999999 } }", false }, // refused before JUCE's parser overflows
    };

    for (const auto& c : cases)
    {
        ThemeSections sections;
        sections.topBar.height = 7;
        EXPECT_EQ (Parsers::parseTheme ({}, c.text, sections), c.ok) << c.text;
        if (! c.ok)
        {
            EXPECT_EQ (sections.topBar.height, 7) << "a failed parse must leave the outputs alone";
        }
    }
}

TEST (ThemeDocument, DeepNestingIsRefusedBeforeParsing)
{
    // JUCE's JSON parser recurses once per level: this would overflow the stack.
    const int depth = 100000;
    const auto deep = "{\"global\": " + juce::String::repeatedString ("[", depth)
                    + juce::String::repeatedString ("]", depth) + "}";
    ThemeSections sections;
    EXPECT_FALSE (Parsers::parseTheme ({}, deep, sections));

    // Brackets inside strings of either quote style are not nesting.
    const auto braces = juce::String::repeatedString ("{[", 1000);
    EXPECT_TRUE (ThemeText::passesJsonScreen ("{\"a\": \"" + braces + "\", \"b\": '" + braces + "'}"));
    EXPECT_TRUE (ThemeText::passesJsonScreen ("{\"a\": \"\\\"" + braces + "\"}"));
    EXPECT_FALSE (ThemeText::passesJsonScreen ("{\"a\": \"\\\\\"" + braces + "}"));
    EXPECT_TRUE (ThemeText::passesJsonScreen (juce::String::repeatedString ("[", ThemeText::maxNestingDepth)));
    EXPECT_FALSE (ThemeText::passesJsonScreen (juce::String::repeatedString ("[", ThemeText::maxNestingDepth + 1)));
}

TEST (ThemeDocument, TextsJuceWouldMisreadAreRefused)
{
    // JUCE's parser reads "-x" as the number -(code of x - code of 0), asserting on the way,
    // and asserts on an empty property name before failing.
    const struct { const char* text; bool passes; } cases[] {
        { R"({"a": -5, "b": - 2.5, "c": "-x", "d": '-y'})", true },
        { R"({"a": -x})", false },
        { R"({"a": -})", false },
        { R"({"": 1})", false },
        { R"({"a": 1, "" })", false },
        { R"({"a": {"b": ["", {"": 2}]}})", false },
        { R"({"a": "", "b": ""})", true },
        { R"({"a": ["", ""]})", true },
        { R"({"a": "\"": 1})", true },     // no empty key here: the text is just invalid JSON

        // Its integer reading overflows a signed 64-bit value (undefined behaviour) on a literal
        // beyond that range, also on the integer part of a fraction; an exponent is read into
        // an int. Decided by value, not by the number of digits.
        { R"({"a": 9223372036854775807, "b": -9223372036854775807})", true },
        { R"({"a": 0000000000000000000000000000001, "b": 1.5e300, "c": 1e-400, "d": "99999999999999999999"})", true },
        { R"({"a": 9223372036854775808})", false },
        { R"({"a": -9223372036854775808})", false },
        { R"({"a": 9999999999999999999})", false },
        { R"({"a": [1, 99999999999999999999.5]})", false },
        { R"({"a": 1e2147483648})", false },
        { R"({"a": -1.5E-99999999999})", false },

        // JUCE decodes each \u escape on its own: half of a surrogate pair becomes a lone
        // surrogate in the text, even beside its other half.
        { R"({"a": "\u00e9\u20AC", "b": "\\uD800", "c": "\uD8"})", true },
        { R"({"a": "\uD83D\uDE00"})", false },
        { R"({"\uD800": 1})", false },
        { R"({"a": "x\uDC00"})", false },
        { R"({"a": '\ud800\u0041'})", false },
        { R"({"a": "\uDE00\uD83D"})", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ThemeText::passesJsonScreen (c.text), c.passes) << c.text;
}

namespace
{
    struct ThemeFolder
    {
        TempFolder folder;

        juce::File write (const juce::String& name, const juce::String& text)
        {
            auto file = folder.root.getChildFile (name);
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (file.replaceWithText (text));
            return file;
        }
    };
}

TEST (ThemeDocument, IncludesMergeWithTheIncludingDocumentWinning)
{
    ThemeFolder themes;
    themes.write ("first.json", R"(// the first include
        { "topBar": { "height": 40, "paddingLeft": 3 },
          "global": { "colorText": "#FF00FF00", "fontBody": "Mono-11-plain", "canvasWidth": 999 },
          "panels": { "a": {} },
          "include": "never.json" })");
    themes.write ("sub/second.json", R"({ "topBar": { "height": 50, "paddingRight": 4 }, "globalSettings": { "fontH1": "X-9" } })");
    themes.write ("never.json", R"({ "topBar": { "buttonSize": 99 } })");
    themes.write ("broken.json", R"({ "topBar": )");
    themes.write ("array.json", R"([ { "topBar": { "buttonSize": 98 } } ])");

    const auto root = themes.write ("Theme.json", R"({
        "include": ["missing.json", "sub", "first.json", "broken.json", "array.json", "", "sub/second.json"],
        "global": { "colorText": "#FFFF0000", "canvasWidth": 500 },
        "panels": [ "kept whole" ]
    })");

    juce::File base;
    ThemeSections sections;
    ASSERT_TRUE (Parsers::parseThemeFile (base, root, sections));
    EXPECT_EQ (base, themes.folder.root);

    // Union of both includes' "topBar", the first include winning where both set a key.
    EXPECT_EQ (sections.topBar.height, 40);
    EXPECT_EQ (sections.topBar.paddingLeft, 3);
    EXPECT_EQ (sections.topBar.paddingRight, 4);
    EXPECT_EQ (sections.topBar.buttonSize, 20.0f) << "an included file's own include is not followed";
    EXPECT_EQ (sections.global.colorText, ColourValue::literal (juce::Colour (0xffff0000)));
    EXPECT_EQ (sections.global.fontBody, FontSpec ("Mono", 11.0f, 0));
    EXPECT_EQ (sections.global.canvasWidth, 500);
    EXPECT_EQ (sections.globalSettings.fontH1, FontSpec ("X", 9.0f, 0));
}

TEST (ThemeDocument, MergeKeepsArraysAndTypes)
{
    auto root = juce::JSON::parse (R"({"panels": ["a"], "global": 5, "topBar": {"x": {"deep": 1}}})");
    auto inc = juce::JSON::parse (R"({"panels": {"p": {}}, "global": {"canvasWidth": 1}, "topBar": {"x": {"deep": 2, "new": 3}}, "extra": null})");
    Parsers::deepMerge (*root.getDynamicObject(), *inc.getDynamicObject());

    EXPECT_TRUE (root["panels"].isArray());
    EXPECT_EQ (root["panels"].size(), 1);
    EXPECT_EQ (static_cast<int> (root["global"]), 5);
    EXPECT_EQ (static_cast<int> (root["topBar"]["x"]["deep"]), 1);
    EXPECT_EQ (static_cast<int> (root["topBar"]["x"]["new"]), 3);
    EXPECT_TRUE (root.getDynamicObject()->hasProperty ("extra"));
    EXPECT_EQ (juce::JSON::toString (root, true), R"({"panels": ["a"], "global": 5, "topBar": {"x": {"deep": 1, "new": 3}}, "extra": null})");
}

TEST (ThemeDocument, IncludeFromTextIsIgnored)
{
    ThemeFolder themes;
    themes.write ("inc.json", R"({ "topBar": { "height": 40 } })");
    const juce::String text = R"({ "include": "inc.json", "topBar": { "paddingLeft": 1 } })";

    ThemeSections fromText;
    ASSERT_TRUE (Parsers::parseTheme ({}, text, fromText));
    EXPECT_EQ (fromText.topBar.height, 56);
    EXPECT_EQ (fromText.topBar.paddingLeft, 1);

    ThemeSections withBase;
    ASSERT_TRUE (Parsers::parseTheme (themes.folder.root, text, withBase));
    EXPECT_EQ (withBase.topBar.height, 40);
}

TEST (ThemeDocument, UnsafeOrUnreadableFilesAreSkipped)
{
    ThemeFolder themes;
    const auto fifo = themes.folder.root.getChildFile ("pipe.json");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (fifo.existsAsFile()) << "JUCE calls a FIFO a file: the reader must not";

    // Just over the cap, yet valid JSON: only its size refuses it.
    const auto big = themes.write ("big.json", "{ \"topBar\": { \"height\": 41 }, \"pad\": \""
                                   + juce::String::repeatedString ("x", (int) ThemeText::maxFileBytes) + "\" }");
    themes.write ("ok.json", R"({ "topBar": { "paddingLeft": 2 } })");

    const auto absoluteDevice = juce::String ("/dev/zero");
    const auto root = themes.write ("Theme.json", "{ \"include\": [\"pipe.json\", \"big.json\", \""
                                    + absoluteDevice + "\", \"../../../../../../dev/zero\", \"ok.json\"] }");

    juce::File base;
    ThemeSections sections;
    ASSERT_TRUE (Parsers::parseThemeFile (base, root, sections));
    EXPECT_EQ (sections.topBar.height, 56);
    EXPECT_EQ (sections.topBar.paddingLeft, 2);

    // The root theme file itself is held to the same rules.
    for (const auto& file : { fifo, big, juce::File ("/dev/zero"), themes.folder.root, juce::File(), themes.folder.root.getChildFile ("none.json") })
    {
        juce::File untouchedBase ("/untouched");
        ThemeSections fresh;
        EXPECT_FALSE (Parsers::parseThemeFile (untouchedBase, file, fresh)) << file.getFullPathName();
        EXPECT_EQ (untouchedBase, juce::File ("/untouched"));
    }
}

TEST (ThemeDocument, Utf16FilesWithAByteOrderMarkRead)
{
    ThemeFolder themes;
    const auto file = themes.folder.root.getChildFile ("Theme.json");
    ASSERT_TRUE (file.replaceWithText (R"({ "topBar": { "pluginName": "Vyr )" + juce::String::fromUTF8 ("\xc3\xa9") + "\" } }",
                                       true, true, nullptr));
    juce::File base;
    ThemeSections sections;
    ASSERT_TRUE (Parsers::parseThemeFile (base, file, sections));
    EXPECT_EQ (sections.topBar.pluginName, "Vyr " + juce::String::fromUTF8 ("\xc3\xa9"));
}

namespace
{
    /** A JSON object of n keys "k0".."k(n-1)", each holding 0. */
    juce::String objectOfKeys (int n, const juce::String& prefix = "k")
    {
        juce::StringArray members;
        for (int i = 0; i < n; ++i)
            members.add ("\"" + prefix + juce::String (i) + "\": 0");
        return "{ " + members.joinIntoString (", ") + " }";
    }

    /** An include list naming n copies of one file. */
    juce::String includeList (int n, const juce::String& name)
    {
        juce::StringArray names;
        for (int i = 0; i < n; ++i)
            names.add ("\"" + name + "\"");
        return "[ " + names.joinIntoString (", ") + " ]";
    }
}

TEST (ThemeDocument, AThemeOverTheLoadBoundsFailsAsAWhole)
{
    // Each case sits just within a bound, then just over it; a theme over any bound fails the
    // load whatever else it holds. Without the bounds, such themes froze the host (hundreds
    // of thousands of includes or keys) or took memory without end.
    constexpr int maxKeys = ThemeLoadBudget::maxEntriesPerObject;
    constexpr int maxIncludes = ThemeLoadBudget::maxIncludes;
    const auto bigFill = juce::String::repeatedString (" ", (int) ThemeLoadBudget::maxTotalBytes / 2);

    struct Case
    {
        const char* what;
        juce::String root;
        std::vector<std::pair<juce::String, juce::String>> includes;
        bool loads;
    };
    const Case cases[] = {
        { "keys in one object, at the bound", "{ \"palette\": " + objectOfKeys (maxKeys) + " }", {}, true },
        { "keys in one object, over", "{ \"palette\": " + objectOfKeys (maxKeys + 1) + " }", {}, false },
        { "keys of the root itself, over", objectOfKeys (maxKeys + 1), {}, false },
        { "includes, at the bound", "{ \"include\": " + includeList (maxIncludes, "a.json") + " }", { { "a.json", "{}" } }, true },
        { "includes, over (even missing ones count)", "{ \"include\": " + includeList (maxIncludes + 1, "none.json") + " }", {}, false },
        { "a section merged from includes, at the bound",
          "{ \"include\": [\"a.json\"], \"components\": " + objectOfKeys (maxKeys / 2, "r") + " }",
          { { "a.json", "{ \"components\": " + objectOfKeys (maxKeys / 2, "i") + " }" } }, true },
        { "a section merged from includes, over",
          "{ \"include\": [\"a.json\"], \"components\": " + objectOfKeys (maxKeys / 2 + 1, "r") + " }",
          { { "a.json", "{ \"components\": " + objectOfKeys (maxKeys / 2, "i") + " }" } }, false },
        { "bytes of root and includes, within", "{ \"include\": [\"a.json\"] }" + bigFill.substring (1000),
          { { "a.json", "{}" + bigFill } }, true },
        { "bytes of root and includes, over", "{ \"include\": [\"a.json\"] }" + bigFill,
          { { "a.json", "{}" + bigFill + "  " } }, false },
    };

    for (const auto& c : cases)
    {
        ThemeFolder themes;
        for (const auto& [name, text] : c.includes)
            themes.write (name, text);
        const auto root = themes.write ("Theme.json", c.root);

        juce::File base;
        ThemeSections sections;
        sections.topBar.height = 123;
        EXPECT_EQ (Parsers::parseThemeFile (base, root, sections), c.loads) << c.what;
        if (! c.loads)
            EXPECT_EQ (sections.topBar.height, 123) << c.what << ": a failed load leaves the sections untouched";
    }
}

TEST (ThemeDocument, ACancelledLoadStopsAndFails)
{
    ThemeFolder themes;
    themes.write ("a.json", R"({ "topBar": { "height": 40 } })");
    const auto root = themes.write ("Theme.json", R"({ "include": "a.json", "global": { "canvasWidth": 900 } })");

    const std::atomic<bool> cancelled { true };
    ThemeLoadBudget budget (cancelled);
    juce::File base;
    ThemeSections sections;
    EXPECT_FALSE (Parsers::parseThemeFile (base, root, sections, budget));

    const std::atomic<bool> running { false };
    ThemeLoadBudget unhurried (running);
    EXPECT_TRUE (Parsers::parseThemeFile (base, root, sections, unhurried));
    EXPECT_EQ (sections.topBar.height, 40);
}
