/*
 * Shows a small floating window, scaled by the editor zoom, with the held peak of every meter in
 * the hovered meter's group. registerMeter collects meters into named groups and attachTo makes
 * this object a mouse listener on each of them. mouseEnter builds the rows with buildSections,
 * sizes the window with scaledWindowSize and places it with placeBeside on the pointer's display.
 * While a group is current, the timer rebuilds the rows and mouseMove keeps the window beside the
 * pointer. mouseExit hides the window unless the pointer has landed on another meter of the same
 * group, and detach, also run by the destructor, removes every listener.
 */
#include "MeterTooltipManager.h"

#include "VisualMeter.h"
#include "look-and-feels/ParentZoom.h"
#include "theme/ThemeAccessors.h"
#include "theme/ThemeManager.h"

#include <cmath>

namespace
{
    // A palette entry whose ARGB is 0 counts as absent, so a fully transparent black entry also
    // gives the fallback.
    juce::Colour paletteOr (const char* name, juce::Colour fallback)
    {
        const auto& palette = Theme::ThemeManager::getInstance().global.palette;
        const auto it = palette.find (name);
        return it != palette.end() && it->second.getARGB() != 0 ? it->second : fallback;
    }

    // Returns the display that contains p. If no display contains it, returns the display whose
    // centre is nearest when nearestIfOutside is set, and otherwise the primary display. Distance
    // is measured to each display's centre, not to its edges.
    const juce::Displays::Display* displayFor (juce::Point<int> p, bool nearestIfOutside)
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        const juce::Displays::Display* nearest = nullptr;
        double bestDistance = std::numeric_limits<double>::max();
        for (const auto& display : displays.displays)
        {
            if (display.totalArea.contains (p))
                return &display;
            const double distance = display.totalArea.getCentre().getDistanceFrom (p);
            if (distance < bestDistance)
            {
                bestDistance = distance;
                nearest = &display;
            }
        }
        if (nearestIfOutside && nearest != nullptr)
            return nearest;
        // Headless there is no display at all.
        return displays.getPrimaryDisplay();
    }
}

// Neither the wrapper nor its children take clicks, so the window never intercepts the pointer
// over the meters below it.
MeterTooltipManager::TooltipWrapper::TooltipWrapper()
{
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (panel);
    panel.setAlwaysOnTop (true);
}

void MeterTooltipManager::TooltipWrapper::resized()
{
    // The panel stays at the origin; the scale transform set in mouseEnter grows it from there to
    // fill the wrapper that scaledWindowSize sized.
    panel.setTopLeftPosition (0, 0);
}

// detach runs first so every meter drops this listener while the window still exists for
// hideWindow; only then is the window destroyed.
MeterTooltipManager::~MeterTooltipManager()
{
    detach();
    tooltipWindow.reset();
}

// A null meter is ignored. A meter added after attachTo starts listening at once; one added before
// is hooked up by attachTo. Registering a meter in several groups is allowed, and
// findGroupForMeter then picks the first group in name order.
void MeterTooltipManager::registerMeter (const juce::String& group, juce::Component* meter, const juce::String& label)
{
    if (meter == nullptr)
        return;
    groups[group].emplace_back (meter, label);
    if (attached)
        meter->addMouseListener (this, false);
}

juce::String MeterTooltipManager::getGroupTitle (const juce::String& group) const
{
    const auto it = groupTitles.find (group);
    // Without a title set, the group name itself is used as the title.
    return it != groupTitles.end() ? it->second : group;
}

void MeterTooltipManager::attachTo (juce::Component* source)
{
    // zoomSource is not used here; each mouseEnter reads its zoom through getParentZoom to scale
    // the window.
    zoomSource = source;
    for (auto& [name, members] : groups)
        for (auto& [meter, label] : members)
            meter->addMouseListener (this, false);
    attached = true;
}

void MeterTooltipManager::detach()
{
    // The timer is stopped first, so no tick rebuilds rows for a window that is being hidden.
    stopTimer();
    for (auto& [name, members] : groups)
        for (auto& [meter, label] : members)
            meter->removeMouseListener (this);
    hideWindow();
    attached = false;
    zoomSource = nullptr;
}

void MeterTooltipManager::hideWindow()
{
    // The window is only created in mouseEnter, so it can still be null here.
    if (tooltipWindow != nullptr)
    {
        tooltipWindow->setVisible (false);
        if (tooltipWindow->isOnDesktop())
            tooltipWindow->removeFromDesktop();
    }
}

juce::String MeterTooltipManager::findGroupForMeter (juce::Component* component) const
{
    // Only VisualMeter components count. Any other component gives an empty name, even when it is
    // registered, and every mouse handler treats an empty name as "ignore".
    if (dynamic_cast<VisualMeter*> (component) == nullptr)
        return {};
    for (const auto& [name, members] : groups)
        for (const auto& member : members)
            if (member.first == component)
                return name;
    return {};
}

std::vector<MeterTooltipPanel::Row> MeterTooltipManager::buildSections (const juce::String& group) const
{
    std::vector<MeterTooltipPanel::Row> rows;
    const auto it = groups.find (group);
    if (it == groups.end())
        return rows;

    for (const auto& [component, label] : it->second)
    {
        const auto* meter = dynamic_cast<const VisualMeter*> (component);
        if (meter == nullptr)
            continue;
        const float peak = meter->getPeakDb();
        auto valueColour = paletteOr ("levelLow", juce::Colour (0xff71bdff));
        // The colour comes from the highest threshold that is strictly exceeded, tested from
        // critical downwards. For example, a peak of -3 dB with warning at -6 and critical at 0
        // gets the warning colour. A peak exactly on a threshold stays in the lower zone, and at
        // or below the normal threshold it keeps the "levelLow" colour.
        if (peak > meter->getCriticalThresholdDb())
            valueColour = Theme::getLevelCriticalColour();
        else if (peak > meter->getWarningThresholdDb())
            valueColour = Theme::getLevelWarningColour();
        else if (peak > meter->getNormalThresholdDb())
            valueColour = Theme::getLevelNormalColour();

        MeterTooltipPanel::Row row;
        row.label = label + " Peak:";
        // A peak at or below -100 dB is shown as "-inf"; any other peak gets two decimals, so
        // -3.25 becomes "-3.25dB".
        row.value = peak > -100.0f ? juce::String (peak, 2) + "dB" : juce::String ("-inf");
        row.labelColour = paletteOr ("levelLabel", juce::Colour (0xff808080));
        row.valueColour = valueColour;
        rows.push_back (row);
    }
    return rows;
}

juce::Point<int> MeterTooltipManager::scaledWindowSize() const
{
    const auto& panel = tooltipWindow->panel;
    // Rounded up, so the scaled panel's last row of pixels is not cut off.
    return { (int) std::ceil ((float) panel.getWidth() * tooltipWindow->zoom), (int) std::ceil ((float) panel.getHeight() * tooltipWindow->zoom) };
}

// Entering a meter makes its group current, creates or reuses the window, fills and scales the
// rows, sizes and shows the window at the pointer, and starts the refresh timer.
void MeterTooltipManager::mouseEnter (const juce::MouseEvent& event)
{
    const auto group = findGroupForMeter (event.eventComponent);
    if (group.isEmpty())
        return;

    currentGroup = group;
    lastMousePosition = event.getScreenPosition();
    if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<TooltipWrapper>();

    auto& panel = tooltipWindow->panel;
    panel.setRows (buildSections (group));
    // updateSize must follow setRows and come before scaledWindowSize, which reads the panel's new
    // size.
    panel.updateSize();
    const float zoom = getParentZoom (zoomSource);
    tooltipWindow->zoom = zoom;
    // The panel is scaled inside an unscaled window: a desktop window with a transform of
    // its own is resized by some window managers.
    panel.setTransform (juce::AffineTransform::scale (zoom));
    const auto size = scaledWindowSize();
    tooltipWindow->setSize (size.x, size.y);
    positionTooltip (lastMousePosition);

    // The rate is truncated to an int: 30 Hz gives a 33 ms interval, while any rate below 1 Hz
    // gives 0 and stops refreshing, so the rows stay as they were built on entry.
    if ((int) refreshRateHz > 0)
        startTimer (1000 / (int) refreshRateHz);
    else
        stopTimer();
}

void MeterTooltipManager::mouseMove (const juce::MouseEvent& event)
{
    // Moves are ignored while no group is current, for example after an exit.
    if (currentGroup.isEmpty())
        return;
    lastMousePosition = event.getScreenPosition();
    followMouse (lastMousePosition);
}

void MeterTooltipManager::mouseExit (const juce::MouseEvent& event)
{
    const auto group = findGroupForMeter (event.eventComponent);
    // An exit from a meter outside the current group is ignored, so it cannot hide the window of
    // the group that is showing.
    if (group.isEmpty() || group != currentGroup)
        return;

    // Moving between two meters of one group keeps the window.
    const auto screenPosition = event.getScreenPosition();
    // If the exit point already lies inside another showing meter of the same group, the window is
    // left as it is.
    for (const auto& [component, label] : groups[group])
        if (component != event.eventComponent && component->isShowing() && component->getScreenBounds().contains (screenPosition))
            return;

    stopTimer();
    currentGroup.clear();
    hideWindow();
}

void MeterTooltipManager::mouseDown (const juce::MouseEvent& event)
{
    const auto group = findGroupForMeter (event.eventComponent);
    if (group.isEmpty())
        return;
    // A click resets every VisualMeter in the group, not just the one clicked. The rows are then
    // rebuilt at once, so the reset peaks show without waiting for the timer.
    for (auto& [component, label] : groups[group])
        if (auto* meter = dynamic_cast<VisualMeter*> (component))
            meter->resetDisplay();
    if (tooltipWindow != nullptr)
    {
        tooltipWindow->panel.setRows (buildSections (group));
        tooltipWindow->panel.updateSize();
        tooltipWindow->panel.repaint();
    }
}

void MeterTooltipManager::timerCallback()
{
    // The timer stops itself once no group is current or no window exists, so a leftover timer
    // does no further work.
    if (currentGroup.isEmpty() || tooltipWindow == nullptr)
    {
        stopTimer();
        return;
    }
    auto& panel = tooltipWindow->panel;
    panel.setRows (buildSections (currentGroup));
    panel.updateSize();
    panel.repaint();
    // Row text can change width, for example from "-inf" to "-12.50dB", so the window is resized
    // on every tick. Its position is only changed by mouseMove.
    const auto size = scaledWindowSize();
    tooltipWindow->setSize (size.x, size.y);
}

// Example: a pointer at (1900, 500), a 150 by 50 window, a 1920-wide area and offsets of 15 and 5.
// x starts at 1915, but 1915 + 150 passes the right edge, so x = 1900 - 15 - 150 = 1735, while y
// stays at 505. The final clamp only guards the left and top edges.
juce::Rectangle<int> MeterTooltipManager::placeBeside (juce::Point<int> p, juce::Point<int> size, juce::Rectangle<int> a,
                                                       int offsetX, int offsetY)
{
    int x = p.x + offsetX;
    if (x + size.x > a.getRight())
        x = p.x - offsetX - size.x;
    int y = p.y + offsetY;
    if (y + size.y > a.getBottom())
        y = p.y - size.y - offsetY;
    return { juce::jmax (x, a.getX()), juce::jmax (y, a.getY()), size.x, size.y };
}

void MeterTooltipManager::positionTooltip (juce::Point<int> p)
{
    // The window joins the desktop once, as a temporary window that ignores clicks; later calls
    // reuse the same peer.
    if (! tooltipWindow->isOnDesktop())
        tooltipWindow->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks);

    // With no display at all the area is empty, so placeBeside flips the window to the left of and
    // above the pointer, then clamps it at zero.
    const auto* display = displayFor (p, true);
    const auto userArea = display != nullptr ? display->userArea : juce::Rectangle<int>();
    const auto size = scaledWindowSize();
    tooltipWindow->setBounds (placeBeside (p, size, userArea, offsetX, offsetY));
    tooltipWindow->setVisible (true);
    // Always-on-top and toFront are applied on every show, keeping the window above the editor.
    tooltipWindow->setAlwaysOnTop (true);
    tooltipWindow->toFront (false);
}

void MeterTooltipManager::followMouse (juce::Point<int> p)
{
    // followMouse only moves a window that is already visible and keeps its current size. Off
    // every display it falls back to the primary display rather than the nearest one.
    if (tooltipWindow == nullptr || ! tooltipWindow->isVisible())
        return;
    const auto* display = displayFor (p, false);
    const auto userArea = display != nullptr ? display->userArea : juce::Rectangle<int>();
    tooltipWindow->setBounds (placeBeside (p, { tooltipWindow->getWidth(), tooltipWindow->getHeight() }, userArea, offsetX, offsetY));
}
