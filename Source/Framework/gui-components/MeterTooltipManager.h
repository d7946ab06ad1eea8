#pragma once

#include "FrameClockTimer.h"
#include "MeterTooltipPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

/** While the pointer is over a level meter, a small floating window shows the held peak of
    every meter of its group, one row per channel, coloured by level zone and refreshed 30
    times a second; a click on any meter of the group resets the whole group. */
class MeterTooltipManager : public juce::MouseListener,
                            private FrameClockTimer
{
public:
    /** The floating window: the panel, scaled by the editor zoom. Takes no clicks. */
    class TooltipWrapper : public juce::Component
    {
    public:
        TooltipWrapper();
        void resized() override;

        MeterTooltipPanel panel;
        float zoom = 1.0f;
    };

    MeterTooltipManager() = default;
    ~MeterTooltipManager() override;

    void registerMeter (const juce::String& group, juce::Component* meter, const juce::String& label);
    /** The title a group is shown under. */
    void setGroupTitle (const juce::String& group, const juce::String& title) { groupTitles[group] = title; }
    juce::String getGroupTitle (const juce::String& group) const;

    /** Listens to every registered meter; zoomSource's "currentZoom" scales the window. */
    void attachTo (juce::Component* zoomSource);
    void detach();
    bool isAttached() const noexcept { return attached; }

    /** The first group (in name order) that holds the component, when it is a VisualMeter. */
    juce::String findGroupForMeter (juce::Component* component) const;
    /** The rows of a group, one per meter in registration order. */
    std::vector<MeterTooltipPanel::Row> buildSections (const juce::String& group) const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    TooltipWrapper* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    juce::String getCurrentGroup() const { return currentGroup; }

    float refreshRateHz = 30.0f;
    int offsetX = 15;
    int offsetY = 5;

    /** Where the window goes for a pointer at p within a display's user area (flipped to the
        other side of the pointer near the right or bottom edge). */
    static juce::Rectangle<int> placeBeside (juce::Point<int> p, juce::Point<int> size, juce::Rectangle<int> userArea,
                                             int offsetX, int offsetY);

private:
    void timerCallback() override;
    void positionTooltip (juce::Point<int> screenPosition);
    void followMouse (juce::Point<int> screenPosition);
    void hideWindow();
    juce::Point<int> scaledWindowSize() const;

    std::map<juce::String, std::vector<std::pair<juce::Component*, juce::String>>> groups;
    std::map<juce::String, juce::String> groupTitles;
    std::unique_ptr<TooltipWrapper> tooltipWindow;
    juce::Component* zoomSource = nullptr;
    juce::String currentGroup;
    juce::Point<int> lastMousePosition;
    bool attached = false;
};
