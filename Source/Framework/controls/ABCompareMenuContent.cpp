/*
 * The A/B popup's content, which reads and writes ABCompareManager's public state directly. Clicks
 * on the rows laid out by resized lead to saveSnapshot or clearSnapshot, and the slider drives
 * blendSliderMoved. Each of these updates the manager's flags, fires onStateChanged and
 * onBlendChanged, and repaints. The constructor installs those callbacks on the manager and the
 * destructor clears them, so the most recently built content receives them. A timer runs while a
 * snapshot exists; it tracks whether the live parameters have left the snapshot and drives the
 * hover pulse of the "Snapshot" caption.
 */
#include "ABCompareMenuContent.h"

#include "ABCompareManager.h"
#include "TopBarPopupStyle.h"

#include <cmath>

namespace
{
    // Returns an owning raw pointer that the caller puts straight into a unique_ptr. The label
    // ignores clicks, so they fall through to this component's mouseDown.
    juce::Label* makeStatusLabel (juce::Justification justification)
    {
        auto* label = new juce::Label();
        label->setFont (TopBarPopupStyle::font (11.0f));
        label->setJustificationType (justification);
        label->setBorderSize ({});
        label->setInterceptsMouseClicks (false, false);
        return label;
    }

    // Clamps, then rounds to nearest: 0.5 gives 127.5, which becomes 128.
    juce::uint8 alphaByte (float alpha)
    {
        if (alpha <= 0.0f)
            return 0;
        if (alpha >= 1.0f)
            return 255;
        return (juce::uint8) std::nearbyint (alpha * 255.0f); // halves to even
    }
}

ABCompareMenuContent::ABCompareMenuContent (ABCompareManager& m, juce::LookAndFeel* topBarLookAndFeel,
                                            std::function<void()> closeCallback)
    : onClose (std::move (closeCallback)), manager (m)
{
    setLookAndFeel (topBarLookAndFeel);

    blendSlider = std::make_unique<juce::Slider>();
    blendSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    blendSlider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    blendSlider->setRange (0.0, 1.0, 0.01);
    blendSlider->setLookAndFeel (&sliderLookAndFeel);
    // The slider runs opposite to blendAmount: the left end shows the captured current values and
    // the right end the snapshot, so a blendAmount of 0.3 shows at 0.7. Without an active blend
    // the slider sits at the left end.
    blendSlider->setValue (manager.blendActive ? 1.0 - manager.blendAmount : 0.0, juce::dontSendNotification);
    // The slider is disabled until a snapshot exists.
    blendSlider->setEnabled (manager.hasSnapshot);
    blendSlider->onValueChange = [this] { blendSliderMoved(); };
    addAndMakeVisible (*blendSlider);

    currentStatus.reset (makeStatusLabel (juce::Justification::centredLeft));
    snapshotStatus.reset (makeStatusLabel (juce::Justification::centredRight));
    addAndMakeVisible (*currentStatus);
    addAndMakeVisible (*snapshotStatus);
    updateStatusLabels();

    // Overwrites any callbacks an earlier content installed; the bool argument is not used here.
    manager.onStateChanged = [this] (bool)
    {
        updateStatusLabels();
        repaint();
    };
    manager.onBlendChanged = [this] (float x)
    {
        // The slider follows outside blend changes only while a blend is active.
        // dontSendNotification keeps blendSliderMoved from running again.
        if (manager.blendActive)
            blendSlider->setValue (1.0 - x, juce::dontSendNotification);
        updateStatusLabels();
        repaint();
    };

    // With a snapshot already present, differs starts from a live comparison and polling begins.
    if (manager.hasSnapshot)
    {
        differs = manager.differsFromSnapshot();
        startTimer (idleIntervalMs);
    }
}

ABCompareMenuContent::~ABCompareMenuContent()
{
    // The timer stops and the manager's callbacks are cleared before the members go, so the
    // manager cannot call into a destroyed content.
    stopTimer();
    manager.onStateChanged = nullptr;
    manager.onBlendChanged = nullptr;
    blendSlider->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
    currentStatus.reset();
    snapshotStatus.reset();
    blendSlider.reset();
}

void ABCompareMenuContent::updateStatusLabels()
{
    // The status text is drawn at alpha 153 (60%) with a snapshot and 51 (20%) without one.
    const auto colour = TopBarPopupStyle::textColour().withAlpha ((juce::uint8) (manager.hasSnapshot ? 153 : 51));
    currentStatus->setColour (juce::Label::textColourId, colour);
    snapshotStatus->setColour (juce::Label::textColourId, colour);
    // The left label reads "Saved" once starting a blend has captured the current values.
    currentStatus->setText (manager.currentCaptured ? "Saved" : "Active", juce::dontSendNotification);
    snapshotStatus->setText (manager.hasSnapshot ? "Saved" : "Not Set", juce::dontSendNotification);
}

void ABCompareMenuContent::resized()
{
    const int w = getWidth();
    auto area = getLocalBounds();
    // take clamps to the remaining height, so a short component gets empty rows at the bottom
    // instead of negative ones. The full stack is 143 pixels of the 150-pixel popup.
    auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    take (5);
    layout.saveRow = take (24);
    take (1);
    layout.firstSeparator = take (1);
    take (4);
    layout.blendHeader = take (20);
    const auto captions = take (24);
    // The width is split in halves inset by 14. At w = 250, "Current" spans 14 to 125 and
    // "Snapshot" spans 125 to 236. With an odd width, the right half gets the extra pixel.
    layout.currentCaption = { 14, captions.getY(), juce::jmax (w / 2 - 14, 0), captions.getHeight() };
    layout.snapshotCaption = { w / 2, captions.getY(), juce::jmax (w - w / 2 - 14, 0), captions.getHeight() };
    const auto labels = take (14);
    currentStatus->setBounds (10, labels.getY(), juce::jmax (w / 2 - 10, 0), labels.getHeight());
    snapshotStatus->setBounds (w / 2, labels.getY(), juce::jmax (w - w / 2 - 10, 0), labels.getHeight());
    take (6);
    const auto sliderRow = take (10);
    // The slider is inset 10 on each side, which makes it 230 wide at w = 250.
    blendSlider->setBounds (10, sliderRow.getY(), juce::jmax (w - 20, 0), sliderRow.getHeight());
    take (7);
    layout.secondSeparator = take (1);
    take (2);
    layout.clearRow = take (24);
}

void ABCompareMenuContent::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // The save row always responds; the clear row responds only while a snapshot exists.
    if (layout.saveRow.contains (p))
        saveSnapshot();
    else if (layout.clearRow.contains (p) && manager.hasSnapshot)
        clearSnapshot();
}

void ABCompareMenuContent::saveSnapshot()
{
    // The first save enables the slider and closes the popup. A later overwrite restarts the pulse
    // and keeps the popup open.
    const bool first = ! manager.hasSnapshot;
    // Overwriting with nothing changed does nothing.
    if (manager.hasSnapshot && ! manager.differsFromSnapshot())
        return;
    manager.captureValues (manager.snapshot);
    manager.hasSnapshot = true;
    // A new snapshot ends any blend; capturedCurrent and currentCaptured are kept.
    manager.blendActive = false;
    manager.blendAmount = 0.0f;
    if (manager.onStateChanged)
        manager.onStateChanged (true);
    if (manager.onBlendChanged)
        manager.onBlendChanged (0.0f);
    if (first)
        blendSlider->setEnabled (true);
    else
        pulsePhase = 0.0f;
    // The snapshot now equals the live values, so differs is false without asking the manager.
    differs = false;
    // Restarts at 100 ms even if the timer was pulsing at 30 ms.
    startTimer (idleIntervalMs);
    updateStatusLabels();
    repaint();
    // Called only after all state and the display are updated.
    if (first && onClose)
        onClose();
}

void ABCompareMenuContent::clearSnapshot()
{
    // Clears both maps and every flag. The parameters keep whatever values the last blend wrote.
    manager.snapshot.clear();
    manager.capturedCurrent.clear();
    manager.hasSnapshot = false;
    manager.currentCaptured = false;
    manager.blendActive = false;
    manager.blendAmount = 0.0f;
    if (manager.onStateChanged)
        manager.onStateChanged (true);
    if (manager.onBlendChanged)
        manager.onBlendChanged (0.0f);
    blendSlider->setEnabled (false);
    // With no snapshot there is nothing to compare against, so polling stops.
    stopTimer();
    differs = false;
    updateStatusLabels();
    repaint();
    if (onClose)
        onClose();
}

void ABCompareMenuContent::blendSliderMoved()
{
    if (! manager.hasSnapshot)
    {
        repaint();
        return;
    }
    // b is the blend amount: a slider value of 0.25 gives b = 0.75.
    const float b = 1.0f - (float) blendSlider->getValue();
    // Before any capture, the right end (b = 0) does nothing. Any other value first captures the
    // live parameters as the "Current" end. Only clearSnapshot resets currentCaptured, so this
    // happens once per cleared state.
    if (! manager.currentCaptured)
    {
        if (b <= 0.0f)
        {
            repaint();
            return;
        }
        manager.captureValues (manager.capturedCurrent);
        manager.currentCaptured = true;
    }
    const float x = juce::jlimit (0.0f, 1.0f, b);
    manager.blendActive = true;
    manager.blendAmount = x;
    manager.applyBlend (manager.snapshot, manager.capturedCurrent, x);
    // true only at x = 0, where the parameters equal the snapshot.
    if (manager.onStateChanged)
        manager.onStateChanged (x == 0.0f);
    if (manager.onBlendChanged)
        manager.onBlendChanged (x);
    repaint();
}

void ABCompareMenuContent::setInterval (int intervalMs)
{
    // Restarting only on a change stops each tick from resetting the countdown at an unchanged
    // interval.
    if (getTimerInterval() != intervalMs)
        startTimer (intervalMs);
}

void ABCompareMenuContent::timerCallback()
{
    const bool d = manager.differsFromSnapshot();
    if (d != differs)
    {
        differs = d;
        repaint();
    }
    // The pulse runs only while the save row is hovered and the live values have left the
    // snapshot. The timer then speeds to 30 ms and the phase steps 0.13 rad, so one 2π cycle takes
    // 49 ticks, about 1.5 s.
    if (saveHover && manager.hasSnapshot && d)
    {
        pulsePhase += pulseStep;
        // The wrap keeps the phase within (0, 2π].
        if (pulsePhase > juce::MathConstants<float>::twoPi)
            pulsePhase -= juce::MathConstants<float>::twoPi;
        repaint();
        setInterval (pulseIntervalMs);
    }
    else
    {
        setInterval (idleIntervalMs);
    }
}

void ABCompareMenuContent::mouseMove (const juce::MouseEvent& e) { updateHover (e.getPosition(), true); }
void ABCompareMenuContent::mouseExit (const juce::MouseEvent&) { updateHover ({}, false); }

void ABCompareMenuContent::updateHover (juce::Point<int> p, bool inside)
{
    // The clear row counts as hovered only with a snapshot, matching mouseDown.
    const bool save = inside && layout.saveRow.contains (p);
    const bool clear = inside && layout.clearRow.contains (p) && manager.hasSnapshot;
    if (save != saveHover || clear != clearHover)
    {
        saveHover = save;
        clearHover = clear;
        repaint();
    }
}

float ABCompareMenuContent::snapshotCaptionAlpha() const
{
    if (! manager.hasSnapshot)
        return 0.3f;
    // Swings between 0.4 and 1.0 with the pulse. It asks the manager afresh rather than using the
    // cached differs.
    if (saveHover && manager.differsFromSnapshot())
        return 0.7f + 0.3f * std::sin (pulsePhase);
    return 1.0f;
}

void ABCompareMenuContent::paint (juce::Graphics& g)
{
    const auto text = TopBarPopupStyle::textColour();
    const bool snapshotExists = manager.hasSnapshot;
    TopBarPopupStyle::paintPanel (g, getWidth(), getHeight());

    // When saving would change nothing, the save row is dimmed to alpha 76 and gets no hover
    // highlight.
    const bool unchanged = snapshotExists && ! manager.differsFromSnapshot();
    auto saveColour = snapshotExists ? TopBarPopupStyle::selectedTextColour() : text;
    if (unchanged)
        saveColour = saveColour.withAlpha ((juce::uint8) 76);
    else if (saveHover)
    {
        TopBarPopupStyle::paintRowHighlight (g, layout.saveRow);
        saveColour = saveColour.withAlpha ((juce::uint8) 255);
    }
    TopBarPopupStyle::drawRowText (g, snapshotExists ? "Overwrite Snapshot" : "Save Snapshot", layout.saveRow, saveColour);

    TopBarPopupStyle::paintSeparator (g, layout.firstSeparator);
    TopBarPopupStyle::paintSeparator (g, layout.secondSeparator);

    // The blend section is fully opaque with a snapshot and dimmed to alpha 76 without one.
    const auto presence = (juce::uint8) (snapshotExists ? 255 : 76);
    TopBarPopupStyle::drawRowText (g, "Blend Control", layout.blendHeader, juce::Colours::white.withAlpha (presence));

    g.setFont (TopBarPopupStyle::font());
    g.setColour (text.withAlpha (presence));
    g.drawText ("Current", layout.currentCaption, juce::Justification::centredLeft, true);
    g.setColour (text.withAlpha (alphaByte (snapshotCaptionAlpha())));
    g.drawText ("Snapshot", layout.snapshotCaption, juce::Justification::centredRight, true);

    auto clearColour = text;
    // The clear row is dimmed without a snapshot, matching mouseDown, which ignores it then.
    if (! snapshotExists)
        clearColour = text.withAlpha ((juce::uint8) 76);
    else if (clearHover)
    {
        TopBarPopupStyle::paintRowHighlight (g, layout.clearRow);
        clearColour = text.withAlpha ((juce::uint8) 255);
    }
    TopBarPopupStyle::drawRowText (g, "Clear Snapshot", layout.clearRow, clearColour);
}
