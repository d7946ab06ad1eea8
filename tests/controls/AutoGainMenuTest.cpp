/*
 * Drives the auto-gain popup against a real processor. The fixture builds the menu on the
 * processor's DSP graph and writes loudness readings straight into the measuring and auto-gain
 * DSP, as the audio thread would. It clicks rows at the centres the menu's layout reports. The
 * tests call updateReadouts after every publish so the texts, flags and slider reflect the new
 * values. One test feeds a sine through processBlock and compares the input reading with an
 * independent loudness reference. Another checks what each row does to the gain, correction and
 * speed parameters and to the close callback.
 */
#include "controls/AutoGainMenuContent.h"
#include "controls/LoudnessMatch.h"
#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"
#include "dsp-engine/LUFSMeasureDSP.h"
#include "dsp-engine/LoudnessTestSignals.h"
#include "look-and-feels/LookTestSupport.h"
#include "processor/FrameworkProcessor.h"
#include "support/TempHome.h"
#include "theme/ThemeAccessors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    struct AutoGainFixture
    {
        AutoGainFixture()
        {
            // The auto-gain and loudness-measure DSP live on the processor's graph, and every
            // helper below reaches them through this pointer.
            graph = dynamic_cast<DSPGraphProcessor*> (processor.getDSPProcessor());
            EXPECT_NE (graph, nullptr);
            EXPECT_NE (graph->lufsAutoGainDSP, nullptr);
            EXPECT_NE (graph->lufsMeasureDSP, nullptr);
        }

        std::unique_ptr<AutoGainMenuContent> openMenu()
        {
            // The last argument is the close callback; counting its calls lets the tests tell rows
            // that close the popup from rows that keep it open.
            auto menu = std::make_unique<AutoGainMenuContent> (graph->lufsAutoGainDSP, graph, processor.getManualGainParameter(),
                                                               processor.getAutoGainParameter(), processor.getAutoGainSpeedParameter(),
                                                               nullptr, [this] { ++closes; });
            // The layout rectangles expected in the rows test (match row at y 5, a 250-wide LUFS
            // area, speed row 2 at y 219) follow from this 250 × 250 size.
            menu->setSize (250, 250);
            return menu;
        }

        /** Readings as the audio thread would publish them, in short-term mode. */
        void publish (float input, float output, float correction)
        {
            auto& engine = graph->lufsAutoGainDSP->engine;
            // Mode 1 selects short-term readings, so the menu's input and output texts come from
            // the two shortTermLufs fields set below.
            engine.measurementMode = 1;
            // Input loudness comes from the measuring DSP, while the output and the current
            // correction belong to the auto-gain engine.
            graph->lufsMeasureDSP->shortTermLufs = input;
            engine.shortTermLufs = output;
            engine.autoGainDb = correction;
        }

        void click (AutoGainMenuContent& menu, juce::Rectangle<int> row)
        {
            // The click lands at the row's centre, so any row rectangle from getLayout is enough
            // to hit it.
            menu.mouseDown (LookTestSupport::mouseAt (menu, row.getCentre().toFloat()));
        }

        TempHome home;
        FrameworkProcessor processor;
        DSPGraphProcessor* graph = nullptr;
        int closes = 0;
    };
}

TEST (AutoGainMenu, MatchAndCorrectionTextsFollowTheReadings)
{
    AutoGainFixture f;
    auto menu = f.openMenu();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case { float input, output, correction; const char* match; bool disabled; const char* correctionText; };
    // The match amount is input minus output, clamped to ±20 dB, less the correction already
    // applied. For example, -23 and -23.4 give +0.4, and minus the 2 dB correction that is -1.60.
    // Likewise -40 and -10 give -30, clamped to -20 and marked Max, and minus -3.5 that is -16.50.
    // A reading the menu cannot use disables the row and drops the amount: an input of -70 or NaN,
    // an output above 0 LUFS or infinite, or a match that would lift the output past 0 (-1 + 3).
    const Case cases[] = {
        { -14.0f, -20.0f, 0.0f, "Match Input Gain (+6.00dB)", false, "Correction: +0.0dB" },
        { -23.0f, -23.4f, 2.0f, "Match Input Gain (-1.60dB)", false, "Correction: +2.0dB" },
        { -10.0f, -40.0f, 0.0f, "Match Input Gain (+20.00dB Max)", false, "Correction: +0.0dB" },
        { -40.0f, -10.0f, -3.5f, "Match Input Gain (-16.50dB Max)", false, "Correction: -3.5dB" },
        { -1.0f, -5.0f, 0.0f, "Match Input Gain (+4.00dB)", false, "Correction: +0.0dB" },
        { 2.0f, -1.0f, 0.0f, "Match Input Gain", true, "Correction: +0.0dB" },   // would lift the output above 0 LUFS
        { -70.0f, -20.0f, 0.0f, "Match Input Gain", true, "Correction: +0.0dB" }, // -70 is no reading
        { -20.0f, 3.5f, 0.0f, "Match Input Gain", true, "Correction: +0.0dB" },
        { -20.0f, inf, 0.0f, "Match Input Gain", true, "Correction: +0.0dB" },
        { std::nanf (""), -20.0f, 0.0f, "Match Input Gain", true, "Correction: +0.0dB" },
    };
    for (const auto& c : cases)
    {
        f.publish (c.input, c.output, c.correction);
        menu->updateReadouts();
        EXPECT_EQ (menu->getMatchText(), c.match) << c.input << " / " << c.output;
        EXPECT_EQ (menu->isMatchDisabled(), c.disabled) << c.input << " / " << c.output;
        EXPECT_EQ (menu->getCorrectionText(), c.correctionText);
        // The zero flag follows the published correction exactly, and the correction row's click
        // depends on it.
        EXPECT_EQ (menu->isCorrectionZero(), c.correction == 0.0f);
        // The slider follows the published correction to within 0.001 dB.
        EXPECT_NEAR (menu->getCorrectionSlider().getValue(), c.correction, 0.001);
    }

    struct Readout { float lufs; const char* text; juce::Colour colour; };
    // The input colour changes at -6 LUFS: -5.9 is critical, -6.0 is still warning and -10 is
    // normal. A reading of -100 shows as -inf, and so does the -100 output.
    for (const auto& r : { Readout { -5.9f, "  Input: -5.9 LUFS", Theme::getLevelCriticalColour() },
                           Readout { -6.0f, "  Input: -6.0 LUFS", Theme::getLevelWarningColour() },
                           Readout { -10.0f, "  Input: -10.0 LUFS", Theme::getLevelNormalColour() },
                           Readout { -100.0f, "  Input: -inf LUFS", Theme::getLevelNormalColour() } })
    {
        f.publish (r.lufs, -100.0f, 0.0f);
        menu->updateReadouts();
        EXPECT_EQ (menu->getInputReadout().getText(), r.text);
        EXPECT_EQ (menu->getInputReadout().findColour (juce::Label::textColourId), r.colour) << r.lufs;
        EXPECT_EQ (menu->getOutputReadout().getText(), "  Output: -inf LUFS");
    }
}

// A sine through the real processor: the popup's input reading agrees with libebur128 on the
// same signal, and "Match" sets the correction that brings the output to it.
TEST (AutoGainMenu, InputReadingOfASineMatchesLibebur128AndMatchSetsTheCorrection)
{
    AutoGainFixture f;
    constexpr double rate = 48000.0;
    constexpr int block = 480;
    // Two inputs and two outputs at 48 kHz with 480-sample (10 ms) blocks, prepared before any
    // processBlock call.
    f.processor.setPlayConfigDetails (2, 2, rate, block);
    f.processor.prepareToPlay (rate, block);

    // Four seconds of a 997 Hz sine at the amplitude the helpers give for -18 LUFS; the reference
    // measures the same samples on its own.
    const auto signal = LoudnessTest::sine (rate, 4.0, 997.0, LoudnessTest::amplitudeForLufs (-18.0));
    LoudnessTest::Reference reference (2, rate);
    reference.add (signal, 0, signal.length());

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    // Only whole blocks are processed; four seconds at 48 kHz is exactly 400 blocks of 480, so a
    // signal of that length loses no samples.
    for (size_t offset = 0; offset + block <= signal.length(); offset += block)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, signal.channels[(size_t) ch].data() + offset, block);
        f.processor.processBlock (buffer, midi);
    }

    // The menu opens after processing, so its first updateReadouts sees what the last block left
    // in the engines.
    auto menu = f.openMenu();
    menu->updateReadouts();
    const auto text = menu->getInputReadout().getText();
    ASSERT_TRUE (text.startsWith ("  Input: ") && text.endsWith (" LUFS")) << text;
    // From "  Input: -18.0 LUFS" this keeps the text after ": " up to the next space, here -18.0.
    const double shown = text.fromFirstOccurrenceOf (": ", false, false).upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
    EXPECT_NEAR (shown, reference.shortTerm(), 0.1 + 0.05); // 0.1 LU, plus the text's rounding
    // A second bound against the known -18 LUFS target, independent of the reference.
    EXPECT_NEAR (shown, -18.0, 0.2);

    // The output is read before the correction is applied, so "Match" sets I - O exactly.
    const auto& engine = f.graph->lufsAutoGainDSP->engine;
    // The expected correction is the reference loudness minus the engine's short-term output,
    // clamped to ±20 dB like the Max cases above.
    const float expected = juce::jlimit (-20.0f, 20.0f, engine.getReferenceLoudness() - engine.shortTermLufs.load());
    ASSERT_FALSE (menu->isMatchDisabled()) << menu->getMatchText();
    f.click (*menu, menu->getLayout().matchRow);
    EXPECT_NEAR (f.processor.getAutoGainParameter()->get(), expected, 0.01);
    // Match is a closing row: one click, one close.
    EXPECT_EQ (f.closes, 1);
}

TEST (AutoGainMenu, RowsResetCorrectionSelectSpeedAndRestartMeasurements)
{
    AutoGainFixture f;
    auto& manual = *f.processor.getManualGainParameter();
    auto& correction = *f.processor.getAutoGainParameter();
    auto& speed = *f.processor.getAutoGainSpeedParameter();
    auto menu = f.openMenu();
    const auto& rows = menu->getLayout();
    // These rectangles come from the 250 × 250 size that openMenu sets.
    EXPECT_EQ (rows.matchRow.getY(), 5);
    EXPECT_EQ (rows.lufsArea, juce::Rectangle<int> (0, 77, 250, 68));
    EXPECT_EQ (rows.speedRows[2], juce::Rectangle<int> (0, 219, 250, 24));

    // A zero correction ignores the click; a real one resets both gains and closes.
    f.publish (-20.0f, -20.0f, 0.0f);
    menu->updateReadouts();
    // A manual gain of 4 dB makes it visible whether the correction row's click reset it.
    manual.setValueNotifyingHost (manual.convertTo0to1 (4.0f));
    f.click (*menu, rows.correctionRow);
    EXPECT_EQ (manual.get(), 4.0f);
    EXPECT_EQ (f.closes, 0);
    f.publish (-20.0f, -20.0f, -3.5f);
    menu->updateReadouts();
    f.click (*menu, rows.correctionRow);
    EXPECT_EQ (manual.get(), 0.0f);
    EXPECT_EQ (correction.get(), 0.0f);
    EXPECT_EQ (f.closes, 1);

    // Speed rows: the selected one changes nothing, another is selected; the popup stays.
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        int changes = 0;
        // Every value change is counted, so the click on the already-selected speed row must
        // produce none.
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
    } recorder;
    speed.addListener (&recorder);
    // getIndex is the selected choice's position, which also indexes speedRows.
    f.click (*menu, rows.speedRows[(size_t) speed.getIndex()]);
    EXPECT_EQ (recorder.changes, 0);
    f.click (*menu, rows.speedRows[2]);
    EXPECT_EQ (speed.getIndex(), 2);
    EXPECT_EQ (recorder.changes, 1);
    speed.removeListener (&recorder);
    EXPECT_EQ (f.closes, 1);

    // Both flags are cleared first, so the checks below pass only if the LUFS area click sets
    // them.
    f.graph->lufsAutoGainDSP->engine.resetRequested = false;
    f.graph->lufsMeasureDSP->resetRequested = false;
    f.click (*menu, rows.lufsArea);
    EXPECT_TRUE (f.graph->lufsAutoGainDSP->engine.resetRequested.load());
    EXPECT_TRUE (f.graph->lufsMeasureDSP->resetRequested.load());
    EXPECT_EQ (f.closes, 1);

    // Dragging the slider writes the correction; a right-click puts it back to 0 dB.
    auto& slider = menu->getCorrectionSlider();
    // A synchronous notification has the slider's listener write the parameter before the check
    // runs.
    slider.setValue (-7.25, juce::sendNotificationSync);
    EXPECT_NEAR (correction.get(), -7.25f, 0.001f);
    // The right-click goes through the menu's own mouse listener for the slider, not through the
    // slider itself.
    menu->getSliderMouseListener().mouseDown (LookTestSupport::mouseAt (slider, { 5.0f, 5.0f }, LookTestSupport::rightButton()));
    EXPECT_EQ (correction.get(), 0.0f);
}
