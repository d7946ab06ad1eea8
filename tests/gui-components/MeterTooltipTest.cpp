// The meter tooltips: rows and their colours by level zone, the panel's size, a click that
// resets the whole group, and where the window goes beside the pointer.

#include "gui-components/MeterTooltipManager.h"
#include "gui-components/VisualMeter.h"
#include "theme/ThemeAccessors.h"

#include "look-and-feels/LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Fixture with two meters in group "meter1" and a third in "tapetone", so a test can tell a
    // whole group from one meter in another group; members are destroyed in reverse order, so the
    // manager goes before the meters it holds pointers to.
    struct Pair
    {
        Pair()
        {
            // Only the two grouped meters are sized 8x100 and placed under the parent; the third
            // is registered but left unsized and without a parent.
            for (auto* meter : { &left, &right })
            {
                meter->setSize (8, 100);
                parent.addAndMakeVisible (*meter);
            }
            // Moves the right meter to x = 10 so the two meters sit side by side instead of
            // overlapping at the origin.
            right.setTopLeftPosition (10, 0);
            // Registration order sets row order: the first meter registered in a group, "L", gives
            // rows[0].
            manager.registerMeter ("meter1", &left, "L");
            manager.registerMeter ("meter1", &right, "R");
            // A separate group, so the reset test can check that a click on "meter1" leaves this
            // meter's peak alone.
            manager.registerMeter ("tapetone", &other, "G");
        }

        juce::Component parent;
        VisualMeter left { false }, right { false }, other { false };
        MeterTooltipManager manager;
    };
}

TEST (MeterTooltips, RowsShowEachChannelsPeakInItsZoneColour)
{
    Pair p;
    p.left.setLevelDb (-3.25f);
    p.right.setLevelDb (-3.0f); // exactly the critical threshold: still the warning zone

    // One row per meter in the group, in registration order; the label is the registered name plus
    // " Peak:" and the value has two decimals, so -3.25 dB reads "-3.25dB" and -3.0 reads
    // "-3.00dB".
    const auto rows = p.manager.buildSections ("meter1");
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].label, "L Peak:");
    EXPECT_EQ (rows[0].value, "-3.25dB");
    EXPECT_EQ (rows[1].value, "-3.00dB");
    EXPECT_EQ (rows[1].valueColour, Theme::getLevelWarningColour());
    // The label colour is a fixed grey whatever the level.
    EXPECT_EQ (rows[0].labelColour, juce::Colour (0xff808080));

    struct Case { float peak; juce::Colour colour; };
    // One fresh meter per zone: -1 dB, above the -3 dB boundary, is critical; -10 dB is normal;
    // -30 dB falls in a lower zone drawn in a fixed light blue.
    for (const auto c : { Case { -1.0f, Theme::getLevelCriticalColour() }, Case { -10.0f, Theme::getLevelNormalColour() },
                          Case { -30.0f, juce::Colour (0xff71bdff) } })
    {
        VisualMeter meter (false);
        MeterTooltipManager manager;
        // An empty name still gets the suffix, which gives the label " Peak:" with its leading
        // space.
        manager.registerMeter ("solo", &meter, "");
        meter.setLevelDb (c.peak);
        const auto row = manager.buildSections ("solo").at (0);
        EXPECT_EQ (row.valueColour, c.colour) << c.peak;
        EXPECT_EQ (row.label, " Peak:");
    }

    // Only registered meters belong to a group; other components never open the window.
    juce::Component stranger;
    EXPECT_EQ (p.manager.findGroupForMeter (&p.right), "meter1");
    EXPECT_EQ (p.manager.findGroupForMeter (&stranger), "");
    VisualMeter unregistered (false);
    EXPECT_EQ (p.manager.findGroupForMeter (&unregistered), "");
}

TEST (MeterTooltips, AClickResetsTheWholeGroup)
{
    Pair p;
    p.left.setLevelDb (2.0f);
    p.right.setLevelDb (-4.1f);
    p.other.setLevelDb (-1.0f);
    // One ballistics step lets the +2 dB level latch as a clip, so the click below has a clip to
    // clear.
    p.left.advanceBallistics();
    ASSERT_TRUE (p.left.isClipped());

    // The click lands on the right meter only, yet every meter in its group is reset: both peaks
    // read "-inf", and the left meter loses its clip and displayed level.
    p.manager.mouseDown (LookTestSupport::mouseAt (p.right, { 4.0f, 50.0f }));
    for (const auto& row : p.manager.buildSections ("meter1"))
        EXPECT_EQ (row.value, "-inf");
    EXPECT_FALSE (p.left.isClipped());
    EXPECT_FLOAT_EQ (p.left.getDisplayedLevel(), 0.0f);
    EXPECT_FLOAT_EQ (p.other.getPeakDb(), -1.0f); // another group keeps its peak
}

TEST (MeterTooltips, PanelSizeFollowsItsRows)
{
    // With no rows the panel sizes itself to empty bounds.
    MeterTooltipPanel panel;
    panel.updateSize();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> ());

    panel.setRows ({ { "L Peak:", "-3.25dB", {}, {} } });
    panel.updateSize();
    const int oneRowHeight = panel.getHeight();
    const int oneRowWidth = panel.getWidth();
    // One row is 20 pixels of padding plus one font height.
    EXPECT_EQ (oneRowHeight, (int) (20.0f + panel.valueFont.getHeight()));
    // The width must exceed the padding plus the 4-pixel gap, so some text width is counted.
    EXPECT_GT (oneRowWidth, 20 + 4);

    panel.setRows ({ { "L Peak:", "-3.25dB", {}, {} }, { "R Peak:", "-104.10dB", {}, {} } });
    panel.updateSize();
    // Each further row adds one font height and a 4-pixel gap between rows.
    EXPECT_EQ (panel.getHeight(), (int) (20.0f + 2.0f * panel.valueFont.getHeight() + 4.0f));
    // The longer "-104.10dB" value makes the panel wider.
    EXPECT_GT (panel.getWidth(), oneRowWidth);
}

TEST (MeterTooltips, WindowPlacementBesideThePointer)
{
    const juce::Rectangle<int> screen (0, 0, 1920, 1080);
    const juce::Point<int> size (100, 50);
    // Below right of the pointer by (15, 5); flipped left or up near the right or bottom edge.
    EXPECT_EQ (MeterTooltipManager::placeBeside ({ 500, 500 }, size, screen, 15, 5), juce::Rectangle<int> (515, 505, 100, 50));
    // 1850 + 15 + 100 = 1965 passes 1920, so the window flips to the left: 1850 - 15 - 100 = 1735.
    EXPECT_EQ (MeterTooltipManager::placeBeside ({ 1850, 500 }, size, screen, 15, 5), juce::Rectangle<int> (1735, 505, 100, 50));
    // 1060 + 5 + 50 = 1115 passes 1080, so it flips upward: 1060 - 5 - 50 = 1005.
    EXPECT_EQ (MeterTooltipManager::placeBeside ({ 500, 1060 }, size, screen, 15, 5), juce::Rectangle<int> (515, 1005, 100, 50));
    // Never beyond the top-left of the user area.
    EXPECT_EQ (MeterTooltipManager::placeBeside ({ 50, 20 }, { 100, 1080 }, screen, 15, 5), juce::Rectangle<int> (65, 0, 100, 1080));
}
