/*
 * Tests ParameterExtractor and DSPParameterBridge::parseMenuItems. The extractor is fed through
 * its UI base interface: declare calls attach metadata to a zone, and the next add call on that
 * zone records a control or a bargraph with that metadata. The static label helpers turn one label
 * into a display name, a parameter ID base and an output ID base. parseMenuItems turns a style
 * string into item names placed at their indexes.
 */
#include "processor/DSPParameterBridge.h"
#include "processor/ParameterExtractor.h"

#include <gtest/gtest.h>

TEST (ParameterExtractor, RecordsControlsWithTheirOwnMetadataInDeclarationOrder)
{
    double a = 0, b = 0, meterL = 0, meterR = 0;
    ParameterExtractor x;
    // Every call goes through the UI reference, so the test reaches the extractor only through its
    // overrides, as any holder of a UI would.
    UI& ui = x;
    ui.openVerticalBox ("Unit");
    ui.openHorizontalBox ("ignored");
    // This declare comes before the bargraph of the same zone, so that bargraph gets the themeID
    // checked below.
    ui.declare (&meterL, "themeID", "meter_l");
    ui.addHorizontalBargraph ("[1]Left", &meterL, -70, 6);
    ui.declare (&a, "unit", "dB");
    ui.declare (&a, "unit", "%");      // a second declare of a key replaces the first
    ui.declare (&a, "scale", "log");   // keys other than the four kept ones are ignored
    ui.declare (&a, "style", "knob");
    ui.declare (&a, "enabledWhen", "x>0");
    ui.addHorizontalSlider ("v:Mix/Dry (%)", &a, 50, 0, 100, 1);
    ui.declare (&a, "unit", "Hz");      // after the add: carries over to nothing
    ui.addButton ("Go", &b);
    ui.addVerticalBargraph ("[2]Right", &meterR, -70, 6);
    ui.closeBox();
    ui.closeBox();

    // Only sliders and buttons land in controls: the bargraphs go to their own list, and the two
    // boxes make no entry.
    ASSERT_EQ (x.controls.size(), 2u);
    EXPECT_EQ (x.controls[0].label, "v:Mix/Dry (%)");
    EXPECT_EQ (x.controls[0].kind, "hslider");
    EXPECT_EQ (x.controls[0].unit, "%");
    EXPECT_EQ (x.controls[0].style, "knob");
    EXPECT_EQ (x.controls[0].enabledWhen, "x>0");
    EXPECT_EQ (x.controls[1].kind, "button");
    EXPECT_EQ (x.controls[1].unit, "");
    // addButton passes no range, yet the button is recorded with max 1 and step 1.
    EXPECT_EQ (x.controls[1].max, 1.0);
    EXPECT_EQ (x.controls[1].step, 1.0);

    ASSERT_EQ (x.bargraphs.size(), 2u);
    EXPECT_EQ (x.bargraphs[0].themeID, "meter_l");
    EXPECT_EQ (x.bargraphs[0].kind, "hbargraph");
    EXPECT_EQ (x.bargraphs[1].kind, "vbargraph");
    EXPECT_EQ (x.bargraphs[1].unit, ""); // the stray declare stays with zone a
}

TEST (ParameterExtractor, LabelRules)
{
    // In each case the display name is the text after the last slash, and the ID base keeps the
    // "v:" or "h:" prefix, lower-cased, without spaces or slashes ("v:Mix/Dry (%)" gives
    // "v:mixdry%"); the output base differs only in dropping brackets ("[1]Left" gives "1left").
    struct Case { const char* label; const char* name; const char* idBase; const char* outputBase; };
    const Case cases[] = {
        { "h:Extra/Chew", "Chew", "h:extrachew", "h:extrachew" },
        { "h:Tape/Wow Rate", "Wow Rate", "h:tapewowrate", "h:tapewowrate" },
        { "v:Mix/Dry (%)", "Dry (%)", "v:mixdry%", "v:mixdry%" },
        { "h:Makeup Gain", "Makeup Gain", "h:makeupgain", "h:makeupgain" },
        { "Drive", "Drive", "drive", "drive" },
        { "[1]Left", "[1]Left", "[1]left", "1left" },
        { "", "", "", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ParameterExtractor::displayName (c.label), c.name) << c.label;
        EXPECT_EQ (ParameterExtractor::parameterIDBase (c.label), c.idBase) << c.label;
        EXPECT_EQ (ParameterExtractor::outputIDBase (c.label), c.outputBase) << c.label;
    }
    // The suffix keeps the "#" and what follows it; a name with no "#" gives an empty suffix.
    EXPECT_EQ (ParameterExtractor::instanceSuffix ("LevelMeterDSP#1"), "#1");
    EXPECT_EQ (ParameterExtractor::instanceSuffix ("TapeTone"), "");
}

TEST (ParameterExtractor, MenuItems)
{
    using Items = std::vector<juce::String>;
    // Items sit at their own indexes, with empty strings filling gaps ("Low":0, "High":2 gives
    // Low, "", High); a later item with the same index replaces the earlier one; a negative index
    // or an unclosed brace gives no items; a pair before "menu{" still counts; the entry with an
    // oversized index is dropped while "A" stays.
    const std::pair<const char*, Items> cases[] = {
        { "menu{'Half Inch':0;'Quarter Inch':1;'Consumer':2;'Micro':3}", { "Half Inch", "Quarter Inch", "Consumer", "Micro" } },
        { "menu{'Off':0;'On':1}", { "Off", "On" } },
        { "menu{\"Low\":0, \"High\":2}", { "Low", "", "High" } },
        { "menu{'A':1;'B':1}", { "", "B" } },
        { "menu{'A':-1}", {} },
        { "menu{", {} },
        { "knob", {} },
        { "'X':3 menu{'A':0}", { "A", "", "", "X" } },
        { "menu{'Big':99999999999;'A':0}", { "A" } },
    };
    for (const auto& [style, expected] : cases)
        EXPECT_EQ (DSPParameterBridge::parseMenuItems (style), expected) << style;
}
