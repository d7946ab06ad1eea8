/*
 * The loudness popup's content. A timer polls the auto-gain unit's atomics, passes them through
 * LoudnessMatch::compute, and caches the texts and enabled flags that paint and the mouse handlers
 * read. Clicks on rows set the speed parameter, write a matched or zeroed correction, or raise the
 * measuring units' reset flags; the slider writes the correction parameter in dB. Parameter writes
 * go through setValueNotifyingHost. On each refresh the slider is pulled back to the unit's
 * autoGainDb, and updatingSlider keeps that pull from writing back.
 */
#include "AutoGainMenuContent.h"

#include "LoudnessMatch.h"
#include "SliderMouseListener.h"
#include "TopBarPopupStyle.h"
#include "dsp-engine/DSPGraphProcessor.h"
#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"
#include "dsp-engine/LUFSMeasureDSP.h"

#include <cmath>

// The order matches read() and paint: mode 0 is integrated, 1 short-term, 2 momentary.
const std::array<const char*, 3> AutoGainMenuContent::speedNames { "Integrated (Full)", "Short-term (3s)", "Momentary (400ms)" };

namespace
{
    juce::Label* makeReadout()
    {
        auto* label = new juce::Label();
        label->setJustificationType (juce::Justification::centredLeft);
        label->setFont (TopBarPopupStyle::font());
        label->setInterceptsMouseClicks (false, false);
        label->setBorderSize ({});
        return label;
    }
}

AutoGainMenuContent::AutoGainMenuContent (LUFSAutoGainAdvancedDSP* autoGainDSP, DSPGraphProcessor* graphProcessor,
                                          juce::AudioParameterFloat* manualGain, juce::AudioParameterFloat* correction,
                                          juce::AudioParameterChoice* speed, juce::LookAndFeel* topBarLookAndFeel,
                                          std::function<void()> closeCallback)
    : onClose (std::move (closeCallback)), dsp (autoGainDSP), graph (graphProcessor),
      manualGainParameter (manualGain), correctionParameter (correction), speedParameter (speed)
{
    setLookAndFeel (topBarLookAndFeel);
    inputReadout.reset (makeReadout());
    outputReadout.reset (makeReadout());
    addAndMakeVisible (*inputReadout);
    addAndMakeVisible (*outputReadout);

    correctionSlider = std::make_unique<CustomSlider>();
    correctionSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    correctionSlider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // ±20 dB in 0.01 dB steps; a null parameter starts the slider at 0.
    correctionSlider->setRange (-20.0, 20.0, 0.01);
    correctionSlider->setLookAndFeel (&sliderLookAndFeel);
    correctionSlider->setValue (correctionParameter != nullptr ? correctionParameter->get() : 0.0, juce::dontSendNotification);
    correctionSlider->onValueChange = [this]
    {
        // Skips the write while updateReadouts is moving the slider.
        if (! updatingSlider)
            writeDecibels (correctionParameter, (float) correctionSlider->getValue());
    };
    // A right-click puts the correction back to 0 dB.
    sliderMouseListener = std::make_unique<SliderMouseListener> (correctionSlider.get(), 0.0, nullptr);
    correctionSlider->addMouseListener (sliderMouseListener.get(), false);
    addAndMakeVisible (*correctionSlider);

    // The timer starts and one update runs at once, so the first paint already has text.
    startTimer (refreshIntervalMs);
    updateReadouts();
}

AutoGainMenuContent::~AutoGainMenuContent()
{
    stopTimer();
    correctionSlider->removeMouseListener (sliderMouseListener.get());
    correctionSlider->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
    sliderMouseListener.reset();
    correctionSlider.reset();
    inputReadout.reset();
    outputReadout.reset();
}

AutoGainMenuContent::Readings AutoGainMenuContent::read() const
{
    // dsp must not be null; callers check first. Each atomic is loaded on its own with relaxed
    // order, so the three are not read as one consistent set.
    const auto& engine = dsp->engine;
    const int mode = engine.measurementMode.load (std::memory_order_relaxed);
    // The output reading follows the measurement mode; any mode other than 0 or 2 reads
    // short-term.
    const float output = mode == 0 ? engine.integratedLufs.load (std::memory_order_relaxed)
                       : mode == 2 ? engine.momentaryLufs.load (std::memory_order_relaxed)
                                   : engine.shortTermLufs.load (std::memory_order_relaxed);
    return { engine.getReferenceLoudness(), output, engine.autoGainDb.load (std::memory_order_relaxed) };
}

int AutoGainMenuContent::currentMode() const
{
    // Reports mode 0 when there is no unit.
    return dsp != nullptr ? dsp->engine.measurementMode.load (std::memory_order_relaxed) : 0;
}

void AutoGainMenuContent::updateReadouts()
{
    // Without a unit or graph the timer stops, and nothing here restarts it.
    if (dsp == nullptr || graph == nullptr)
    {
        stopTimer();
        return;
    }
    const auto r = read();
    const auto match = LoudnessMatch::compute (r.input, r.output, r.correction);

    // Each cached value repaints only when it changes. A row that switches enabled state also
    // loses its hover, so a disabled row is not left highlighted.
    if (match.matchDisabled != matchDisabled)
    {
        matchDisabled = match.matchDisabled;
        matchHover = false;
        repaint();
    }
    const bool zero = r.correction == 0.0f;
    if (zero != correctionIsZero)
    {
        correctionIsZero = zero;
        correctionHover = false;
        repaint();
    }
    if (match.matchText != matchText || match.correctionText != correctionText)
    {
        matchText = match.matchText;
        correctionText = match.correctionText;
        repaint();
    }
    // A 0.001 dB tolerance: with the slider at 1.2345 and a correction of 1.2349, the slider is
    // left alone.
    if (std::abs (correctionSlider->getValue() - (double) r.correction) > 0.001)
    {
        updatingSlider = true;
        correctionSlider->setValue (r.correction, juce::dontSendNotification);
        updatingSlider = false;
    }

    // The readouts are rewritten on every tick.
    inputReadout->setText (LoudnessMatch::readoutText ("Input", r.input), juce::dontSendNotification);
    inputReadout->setColour (juce::Label::textColourId, LoudnessMatch::readoutColour (r.input));
    outputReadout->setText (LoudnessMatch::readoutText ("Output", r.output), juce::dontSendNotification);
    outputReadout->setColour (juce::Label::textColourId, LoudnessMatch::readoutColour (r.output));
}

void AutoGainMenuContent::resized()
{
    auto area = getLocalBounds();
    const int w = getWidth();
    // take clamps to the remaining height. With three speed rows, the stack is 243 of the 250
    // pixels.
    auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    take (5);
    layout.matchRow = take (24);
    layout.correctionRow = take (24);
    take (4);
    const auto sliderRow = take (10);
    correctionSlider->setBounds (10, sliderRow.getY(), juce::jmax (w - 20, 0), sliderRow.getHeight());
    take (5);
    layout.firstSeparator = take (1);
    take (4);
    layout.lufsHeader = take (20);
    const auto inputRow = take (24);
    const auto outputRow = take (24);
    inputReadout->setBounds (9, inputRow.getY(), juce::jmax (w - 9, 0), inputRow.getHeight());
    outputReadout->setBounds (9, outputRow.getY(), juce::jmax (w - 9, 0), outputRow.getHeight());
    // The LUFS area spans the header and both readouts, so a click anywhere in it resets the
    // measurements.
    layout.lufsArea = layout.lufsHeader.getUnion (inputRow).getUnion (outputRow);
    take (1);
    layout.secondSeparator = take (1);
    take (4);
    layout.speedHeader = take (20);
    for (auto& row : layout.speedRows)
        row = take (24);
}

void AutoGainMenuContent::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // Speed rows are checked first, then match, correction and the LUFS area.
    for (int i = 0; i < (int) layout.speedRows.size(); ++i)
        if (layout.speedRows[(size_t) i].contains (p))
        {
            selectSpeed (i);
            repaint();
            return;
        }
    if (layout.matchRow.contains (p))
    {
        // A disabled row swallows the click without closing the popup.
        if (! matchDisabled)
        {
            matchInputGain();
            if (onClose)
                onClose();
        }
        return;
    }
    if (layout.correctionRow.contains (p))
    {
        if (! correctionIsZero)
        {
            resetCorrection();
            if (onClose)
                onClose();
        }
        return;
    }
    if (layout.lufsArea.contains (p))
        resetMeasurements();
}

void AutoGainMenuContent::selectSpeed (int index)
{
    // Writes only when the index changes. convertTo0to1 maps the index to the parameter's
    // normalised value.
    if (speedParameter != nullptr && speedParameter->getIndex() != index)
        speedParameter->setValueNotifyingHost (speedParameter->convertTo0to1 ((float) index));
}

void AutoGainMenuContent::matchInputGain()
{
    if (dsp == nullptr)
        return;
    const auto r = read();
    const auto match = LoudnessMatch::compute (r.input, r.output, r.correction);
    // Writes only when the match is valid and output plus the matched value is not above 0. For
    // example, output -3 with +2 gives -1 and is written, while +4 gives +1 and is skipped. A NaN
    // sum also passes this test.
    if (match.valid && ! (r.output + match.matchedCorrectionDb > 0.0f))
        writeDecibels (correctionParameter, match.matchedCorrectionDb);
}

void AutoGainMenuContent::resetCorrection()
{
    // Zeroes both the manual gain and the correction.
    writeDecibels (manualGainParameter, 0.0f);
    writeDecibels (correctionParameter, 0.0f);
}

void AutoGainMenuContent::resetMeasurements()
{
    // Only raises the atomic flags; nothing here waits for the reset.
    if (dsp != nullptr)
        dsp->engine.resetRequested.store (true);
    if (graph != nullptr && graph->lufsMeasureDSP != nullptr)
        graph->lufsMeasureDSP->resetRequested.store (true);
}

void AutoGainMenuContent::writeDecibels (juce::AudioParameterFloat* parameter, float dB)
{
    // A null parameter is ignored; convertTo0to1 maps decibels into the parameter's normalised
    // range.
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (dB));
}

void AutoGainMenuContent::mouseMove (const juce::MouseEvent& e) { updateHover (e.getPosition(), true); }
void AutoGainMenuContent::mouseExit (const juce::MouseEvent&) { updateHover ({}, false); }

void AutoGainMenuContent::updateHover (juce::Point<int> p, bool inside)
{
    bool changed = false;
    // Records whether any flag changed, so a mouse move repaints at most once.
    auto set = [&changed] (bool& flag, bool value)
    {
        changed = changed || flag != value;
        flag = value;
    };
    for (size_t i = 0; i < layout.speedRows.size(); ++i)
        set (speedHover[i], inside && layout.speedRows[i].contains (p));
    // A disabled row's hover is left as it is; updateReadouts cleared it when the row became
    // disabled.
    if (! matchDisabled)
        set (matchHover, inside && layout.matchRow.contains (p));
    if (! correctionIsZero)
        set (correctionHover, inside && layout.correctionRow.contains (p));
    set (lufsHover, inside && layout.lufsArea.contains (p));
    if (changed)
        repaint();
}

void AutoGainMenuContent::paint (juce::Graphics& g)
{
    const auto text = TopBarPopupStyle::textColour();
    TopBarPopupStyle::paintPanel (g, getWidth(), getHeight());

    // The highlight is painted as a side effect, so this must run before the row's text is drawn.
    auto rowColour = [&g, text] (bool inactive, bool hovered, juce::Rectangle<int> row)
    {
        if (inactive)
            return text.withAlpha ((juce::uint8) 76);
        if (hovered)
        {
            TopBarPopupStyle::paintRowHighlight (g, row);
            return text.withAlpha ((juce::uint8) 255);
        }
        return text;
    };
    TopBarPopupStyle::drawRowText (g, matchText, layout.matchRow, rowColour (matchDisabled, matchHover, layout.matchRow));
    const auto correctionColour = rowColour (correctionIsZero, correctionHover, layout.correctionRow);
    // Shows fixed text when the correction is zero, and adds " (Reset)" on hover.
    const auto shownCorrection = correctionIsZero ? juce::String ("Correction: 0.0dB")
                               : correctionHover  ? correctionText + " (Reset)"
                                                  : correctionText;
    TopBarPopupStyle::drawRowText (g, shownCorrection, layout.correctionRow, correctionColour);

    TopBarPopupStyle::paintSeparator (g, layout.firstSeparator);
    TopBarPopupStyle::paintSeparator (g, layout.secondSeparator);
    if (lufsHover)
        TopBarPopupStyle::paintRowHighlight (g, layout.lufsArea);
    TopBarPopupStyle::drawRowText (g, lufsHover ? "LUFS Measurements (Reset)" : "LUFS Measurements", layout.lufsHeader, juce::Colours::white);
    TopBarPopupStyle::drawRowText (g, "LUFS Speed", layout.speedHeader, juce::Colours::white);

    const int mode = currentMode();
    const auto selectedText = TopBarPopupStyle::selectedTextColour();
    for (int i = 0; i < (int) layout.speedRows.size(); ++i)
    {
        const auto row = layout.speedRows[(size_t) i];
        if (speedHover[(size_t) i])
            TopBarPopupStyle::paintRowHighlight (g, row);
        auto inner = row.reduced (4);
        // The left 24 pixels of the inset row hold the selection dot. A 250 × 24 row gives a 242 ×
        // 16 inner area and a 24 × 16 mark.
        const auto mark = inner.removeFromLeft (juce::jmin (inner.getWidth(), 24));
        // A row is selected when its index equals the unit's measurement mode, read live on each
        // paint.
        const bool selected = mode == i;
        if (selected)
        {
            g.setColour (juce::Colours::white);
            const int cx = mark.getX() + mark.getWidth() / 2;
            const int cy = mark.getY() + mark.getHeight() / 2;
            g.fillEllipse ((float) cx - 3.5f, (float) cy - 3.5f, 7.0f, 7.0f);
        }
        g.setColour (selected ? selectedText : text);
        g.setFont (TopBarPopupStyle::font());
        g.drawText (speedNames[(size_t) i], inner, juce::Justification::centredLeft, true);
    }
}
