#pragma once

#include "FrameClockTimer.h"
#include "VisualMeter.h"
#include "settings-window/MeterSettingsTarget.h"
#include "theme/MeterDefinition.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

class FrameworkProcessor;
class PanelManager;

/** The editor's level meters: one VisualMeter per DSP bargraph output, styled by the theme's
    meter definition and the stored meter settings, placed on the canvas and fed from the
    outputs' zones by a 16 ms message-thread timer. The audio thread only writes its zones;
    nothing here posts to it or waits for it. */
class LevelMeterManager : private FrameClockTimer,
                          public MeterSettingsTarget
{
public:
    explicit LevelMeterManager (FrameworkProcessor& processor);
    ~LevelMeterManager() override;

    /** Builds the meters of every output (a second call replaces the first set) and starts feeding them. */
    void createMeters();
    /** Theme and settings applied to one meter: look, range, options, ballistics, colours. */
    void configureMeter (VisualMeter* meter, const juce::String& bargraphID);
    /** After a palette change: only the colours configureMeter resolved, read again, and a repaint. */
    void refreshMeterColours();
    void layoutMeters (juce::Rectangle<int> area);

    using ChannelGroups = std::map<juce::String, std::vector<std::pair<juce::Component*, juce::String>>>;
    /** "meter1_left" and "meter1_right" form group "meter1" with labels "L" and "R". */
    ChannelGroups groupMetersByChannel() const;

    const std::vector<std::unique_ptr<VisualMeter>>& getMeters() const noexcept { return meters; }

    // MeterSettingsTarget
    void refreshAllMeters() override;
    void setBallisticsOfAllMeters (const MeterBallistics&) override;
    void setDbRangeOfAllMeters (float minDb, float maxDb) override;
    void holdPeaksOfAllMeters() override;

    /** Set by the editor content once it has built the panels. */
    PanelManager* panelManager = nullptr;

    /** One feeding pass (the timer's work). */
    void pollZones();

private:
    void timerCallback() override;
    static void restoreIntrinsicRange (VisualMeter&);
    bool haveSlotCellOrdersChanged();
    int slotPositionOf (int slot, int cell);
    void applyFilmstrip (VisualMeter&, const Theme::MeterDefinition&);
    static void applyColours (VisualMeter&, const Theme::MeterDefinition&);

    FrameworkProcessor& processor;
    std::vector<std::unique_ptr<VisualMeter>> meters;
    std::vector<double*> zones;
    std::vector<double**> runtimeZones;
    std::vector<bool> hasRuntimeZone;
    std::vector<float> lastValues;
    juce::Rectangle<int> lastLayoutArea;
    std::map<int, std::vector<int>> slotCellOrders;

    JUCE_DECLARE_NON_COPYABLE (LevelMeterManager)
};
