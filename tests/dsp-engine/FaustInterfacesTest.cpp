/*
 * Checks the recording test harness and the UI, metadata and dsp base contracts that every unit
 * relies on. RecordingUI logs each UI call and reports a protocol violation as a non-empty string;
 * MisbehavingUnit extends TestGainUnit and breaks the protocol in one chosen way, so each fault is
 * shown to be caught while the well-formed sequence passes. MetadataExtractor keeps the last value
 * declared for each key and iterates keys in byte order, and the dsp base reports zero latency and
 * restores control defaults in instanceInit.
 */
#include "dsp-engine/FaustInterfaces.h"
#include "dsp-engine/MetadataExtractor.h"
#include "support/RecordingUI.h"
#include "support/TestUnits.h"

#include <gtest/gtest.h>

namespace
{
    // A unit that breaks the protocol in a configurable way, to show the checker catches it.
    struct MisbehavingUnit : TestGainUnit
    {
        // Each fault other than none adds, moves or drops one call in buildUserInterface;
        // nestedBox, for example, opens a second box inside the first.
        enum class Fault { none, nestedBox, declareAfterAdd, declareOtherZone, noBox } fault = Fault::none;
        // A zone with no control of its own, used only as the target of the stray declare in
        // declareOtherZone.
        double other = 0;

        void buildUserInterface (UI* ui) override
        {
            if (fault != Fault::noBox)
                ui->openVerticalBox ("Unit");
            if (fault == Fault::nestedBox)
                ui->openHorizontalBox ("Inner");
            if (fault == Fault::declareOtherZone)
                ui->declare (&other, "unit", "dB");
            // A declare must target the zone of the next add call; declareOtherZone and
            // declareAfterAdd each break that pairing.
            ui->declare (&gain, "themeID", "gain");
            ui->addHorizontalSlider ("h:Group/Gain", &gain, 1, 0, 4, 0.01);
            if (fault == Fault::declareAfterAdd)
                ui->declare (&gain, "unit", "dB");
            if (fault == Fault::nestedBox)
                ui->closeBox();
            if (fault != Fault::noBox)
                ui->closeBox();
        }
    };
}

TEST (RecordingUI, AcceptsDeclareThenAddInsideOneBox)
{
    MisbehavingUnit unit;
    RecordingUI ui;
    unit.buildUserInterface (&ui);

    // An empty string means no violation was seen.
    EXPECT_EQ (ui.protocolViolation(), "");
    const auto controls = ui.controls();
    ASSERT_EQ (controls.size(), 1u);
    EXPECT_EQ (controls[0].label, "h:Group/Gain");
    EXPECT_EQ (controls[0].zone, &unit.gain);
    // meta looks up, by key, a declare attached to the recorded control.
    EXPECT_EQ (controls[0].meta ("themeID"), "gain");
}

TEST (RecordingUI, RejectsEveryProtocolFault)
{
    using Fault = MisbehavingUnit::Fault;
    // none is left out because it is the accepted case checked in the test above.
    for (auto fault : { Fault::nestedBox, Fault::declareAfterAdd, Fault::declareOtherZone, Fault::noBox })
    {
        MisbehavingUnit unit;
        unit.fault = fault;
        RecordingUI ui;
        unit.buildUserInterface (&ui);
        // The fault is streamed as an int because the enum class has no stream operator.
        EXPECT_NE (ui.protocolViolation(), "") << "fault " << (int) fault;
    }
}

TEST (MetadataExtractor, LastDeclarationWinsAndKeysIterateInByteOrder)
{
    MetadataExtractor extractor;
    // The calls go through the Meta base reference, as a unit's metadata method makes them.
    Meta& meta = extractor;
    meta.declare ("name", "first");
    meta.declare ("version", "1.0");
    meta.declare ("author", "Tobrin Framework");
    // Keys are case-sensitive, so "Name" is stored apart from "name".
    meta.declare ("Name", "upper-case key is another key");
    meta.declare ("name", "second");

    ASSERT_NE (extractor.find ("name"), nullptr);
    EXPECT_EQ (*extractor.find ("name"), "second");
    EXPECT_EQ (extractor.find ("missing"), nullptr);

    std::vector<std::string> keys;
    for (const auto& [key, value] : extractor.values)
        keys.push_back (key);
    // Upper-case letters sort before lower-case ones in byte order, which puts "Name" first.
    EXPECT_EQ (keys, (std::vector<std::string> { "Name", "author", "name", "version" }));
}

TEST (DspInterface, BaseReportsNoLatencyAndInstanceInitRestoresDefaults)
{
    TestGainUnit unit;
    dsp& base = unit;
    EXPECT_EQ (base.getLatencySamples(), 0);

    RecordingUI ui;
    base.buildUserInterface (&ui);
    // at (0) throws instead of reading out of range if no control was recorded.
    double* zone = ui.controls().at (0).zone;
    *zone = 3.0;
    base.instanceInit (48000);
    // The zone was set to 3.0 above, so equality with the recorded init value shows that
    // instanceInit rewrote it.
    EXPECT_EQ (*zone, ui.controls().at (0).init);
    EXPECT_EQ (base.getSampleRate(), 48000);
}
