// The theme's scalar value forms: colours, fonts, anchors, blend modes and the presence rule
// of the typed readers.

#include "theme/ThemeValueParsers.h"

#include <gtest/gtest.h>

using namespace Theme;

namespace
{
    // Records a failure if the text is not a JSON object, but still returns the value so the test
    // goes on.
    juce::var json (const char* text)
    {
        auto v = juce::JSON::parse (text);
        EXPECT_TRUE (v.isObject()) << text;
        return v;
    }

    // Alpha defaults to -1. The cases without an "@" suffix expect this value, so -1 is what the
    // parser yields when no alpha is given.
    ColourValue literal (juce::uint32 argb, float alpha = -1.0f)  { return ColourValue::literal (juce::Colour (argb), alpha); }
    ColourValue ref (const char* name, float alpha = -1.0f)        { return ColourValue::reference (name, alpha); }
}

TEST (ThemeValueSyntax, ColourTexts)
{
    // Three hex digits are doubled, so "#1A3" becomes FF11AA33, and six digits gain an FF alpha.
    // An alpha suffix is divided by 100 without clamping: "accentPrimary@50" gives 0.5 and
    // "#FF0000@150" gives 1.5. A leading "$" is dropped, and a suffix that is empty or non-numeric
    // stays part of the name.
    const struct { const char* text; ColourValue expected; } cases[] {
        { "#FF0000",         literal (0xffff0000) },
        { "#f00",            literal (0xffff0000) },
        { "#1A3",            literal (0xff11aa33) },
        { "#80FF0000",       literal (0x80ff0000) },
        { "#12345",          literal (0x00012345) },     // neither 3, 6 nor 8 digits: as written
        { "#GG0000",         literal (0x00ff0000) },     // "FFGG0000": the Gs are skipped
        { "#123456789",      literal (0x23456789) },     // only the low 32 bits remain
        { "#",               literal (0x00000000) },
        { "accentPrimary@50", ref ("accentPrimary", 0.5f) },
        { "#FFFFFFFF@0",     literal (0xffffffff, 0.0f) },
        { "$text@100",       ref ("text", 1.0f) },
        { "$accent",         ref ("accent") },
        { "accent",          ref ("accent") },
        { "@50",             ref ("@50") },              // "@" first: no alpha suffix
        { "red@",            ref ("red@") },
        { "red@5x",          ref ("red@5x") },
        { "a@b@25",          ref ("a@b", 0.25f) },       // the last "@" counts
        { "#FF0000@150",     literal (0xffff0000, 1.5f) },
        { "",                ref ("") },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Parsers::parseColourValue (c.text), c.expected) << c.text;

    // An absurdly long alpha is still a finite "fully opaque".
    const auto longAlpha = Parsers::parseColourValue ("x@" + juce::String::repeatedString ("9", 400));
    // The 400 nines lie far beyond float range. The test asks only that the result is finite and
    // above 1, not for an exact value.
    EXPECT_TRUE (std::isfinite (longAlpha.alpha));
    EXPECT_GT (longAlpha.alpha, 1.0f);
}

TEST (ThemeValueSyntax, FontTexts)
{
    // A font text is name-size-style. A missing size gives 14 and a non-numeric one gives 0. Style
    // words ignore case, with plain 0, bold 1, italic 2 and bold italic 3. A value that is not a
    // string gives Inter, 14, plain.
    const struct { juce::var value; FontSpec expected; } cases[] {
        { "Inter-14-plain",                  { "Inter", 14.0f, 0 } },
        { "InterBold-14",                    { "InterBold", 14.0f, 0 } },
        { "Inter",                           { "Inter", 14.0f, 0 } },
        { "Mono-12.5-Bold Italic",           { "Mono", 12.5f, 3 } },
        { "Serif-9-ITALIC",                  { "Serif", 9.0f, 2 } },
        { "X-abc",                           { "X", 0.0f, 0 } },
        { "Inter--bold",                     { "Inter", 0.0f, 1 } },        // empty pieces count
        { "ProtoNerdFont_Regular-13-plain",  { "ProtoNerdFont_Regular", 13.0f, 0 } },
        { "A-10-plain-bold",                 { "A", 10.0f, 0 } },           // pieces past the third are ignored
        { 12,                                { "Inter", 14.0f, 0 } },
        { juce::var(),                       { "Inter", 14.0f, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Parsers::parseFontSpec (c.value), c.expected) << c.value.toString();
}

TEST (ThemeValueSyntax, AnchorsReadEachSideOnItsOwn)
{
    // One pipe makes a reference with a numeric offset, as in "panelA|-4". "a|b|c", with two
    // pipes, is no reference and reads as 0. A side the object lacks stays empty.
    const auto anchors = Parsers::parseAnchors (json (R"({"left": 10, "right": "panelA|-4", "top": "a|b|c"})"));
    EXPECT_EQ (anchors.left, AnchorValue (10.0f));
    EXPECT_EQ (anchors.right, AnchorValue (AnchorReference { "panelA", -4.0f }));
    EXPECT_EQ (anchors.top, AnchorValue (0.0f));
    EXPECT_FALSE (anchors.bottom.has_value());

    // A string's leading number is read, so "12.5px" gives 12.5. "none", true and null give 0, and
    // "|3" is a reference with an empty name.
    const struct { juce::var value; AnchorValue expected; } values[] {
        { 2.5,           2.5f },
        { "12.5px",      12.5f },
        { "none",        0.0f },
        { "|3",          AnchorReference { "", 3.0f } },
        { true,          0.0f },
        { juce::var(),   0.0f },
    };
    for (const auto& v : values)
        EXPECT_EQ (Parsers::parseAnchorValue (v.value), v.expected) << v.value.toString();

    // A value that is not an object leaves every side empty.
    EXPECT_EQ (Parsers::parseAnchors (juce::var (5)), Anchors {});
}

TEST (ThemeValueSyntax, BlendModeNamesIgnoreCase)
{
    // Names match regardless of case. "linear light", written with a space, is unknown and gives
    // 0, like "normal" and the empty name.
    EXPECT_EQ (Parsers::parseBlendMode ("Multiply"), 3);
    EXPECT_EQ (Parsers::parseBlendMode ("normal"), 0);
    EXPECT_EQ (Parsers::parseBlendMode ("LINEARLIGHT"), 18);
    EXPECT_EQ (Parsers::parseBlendMode ("phoenix"), 24);
    EXPECT_EQ (Parsers::parseBlendMode ("linear light"), 0);
    EXPECT_EQ (Parsers::parseBlendMode (""), 0);
}

// Each reader writes its optional only when the key is present. null counts as present and reads
// as zero, false or empty.
TEST (ThemeValueSyntax, ReadersSetPresentKeysOnlyAndNullCountsAsPresent)
{
    const auto v = json (R"({"n": null, "five": 5, "text": "12.7", "huge": 1e300, "inf": 1e999, "neg": -3.9, "yes": true,
                             "long": 99999999999, "longText": "-99999999999999999999"})");
    const auto& obj = *v.getDynamicObject();

    std::optional<int> i = 42;
    Parsers::readInt (obj, "absent", i);
    EXPECT_EQ (i, 42);                          // absent: untouched
    Parsers::readInt (obj, "n", i);
    EXPECT_EQ (i, 0);                           // null is present
    Parsers::readInt (obj, "text", i);
    EXPECT_EQ (i, 12);
    Parsers::readInt (obj, "neg", i);
    EXPECT_EQ (i, -3);                          // truncated toward zero
    Parsers::readInt (obj, "huge", i);
    // 1e300 is beyond int range and clamps to the maximum.
    EXPECT_EQ (i, std::numeric_limits<int>::max());
    Parsers::readInt (obj, "long", i);          // a 64-bit integer saturates, never wraps
    EXPECT_EQ (i, std::numeric_limits<int>::max());
    Parsers::readInt (obj, "longText", i);
    // Text beyond even the 64-bit range still saturates, here to the minimum.
    EXPECT_EQ (i, std::numeric_limits<int>::min());

    std::optional<float> f;
    Parsers::readFloat (obj, "inf", f);
    EXPECT_EQ (f, 0.0f);                        // not finite: unreadable
    Parsers::readFloat (obj, "huge", f);
    // 1e300 is beyond float range too, yet the float reader yields a finite value.
    EXPECT_TRUE (std::isfinite (*f));
    Parsers::readFloat (obj, "text", f);
    // Numeric text is converted, so "12.7" reads as 12.7.
    EXPECT_FLOAT_EQ (*f, 12.7f);

    std::optional<bool> b;
    Parsers::readBool (obj, "yes", b);
    EXPECT_EQ (b, true);
    Parsers::readBool (obj, "n", b);
    EXPECT_EQ (b, false);

    std::optional<juce::String> s;
    Parsers::readString (obj, "five", s);
    // Numbers convert to their text.
    EXPECT_EQ (s, juce::String ("5"));
    Parsers::readString (obj, "n", s);
    EXPECT_EQ (s, juce::String());

    std::optional<ColourValue> c;
    Parsers::readColour (obj, "n", c);
    // A null colour reads like the text "" above, a reference with an empty name. The number 5
    // reads like the text "5".
    EXPECT_EQ (c, ref (""));
    Parsers::readColour (obj, "five", c);
    EXPECT_EQ (c, ref ("5"));

    std::optional<double> d;
    Parsers::readDouble (obj, "Five", d);      // keys are case-sensitive
    EXPECT_FALSE (d.has_value());
}
