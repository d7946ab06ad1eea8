#pragma once

#include "FrameClockTimer.h"
#include "GUIComponentBase.h"
#include "IntervalSampler.h"
#include "TrailRepaintFilter.h"
#include "theme/ThemeManager.h"

#include <vector>

namespace GUIComponents
{
    /** A strip chart of several DSP outputs: at a fixed scroll interval it records one value
        per source and draws each source as a fading line from the oldest step (left edge) to
        the newest (right edge), with optional fills, grid and markers. Sources 0 and 1 share
        one range; source 2 and later have their own, and a fill that hangs from the top.
        It scrolls by one step per interval whatever rate its timer ticks at (steps due in one
        tick lie on the line between that tick's readings and the previous ones), and repaints
        when a step changed the drawing: outputs at rest cost no paint. */
    class ScrollingBarGraphComponent : public GUIComponentBase,
                                       private FrameClockTimer,
                                       public Theme::ThemeManager::Listener
    {
    public:
        ScrollingBarGraphComponent();
        ~ScrollingBarGraphComponent() override;

        std::string getTypeName() const override { return "ScrollingBarGraph"; }
        void setProcessor (FrameworkProcessor* p) override { processor = p; }
        void initialise() override;
        void applyTheme() override;

        void paint (juce::Graphics&) override;

        /** Records one step now, whatever the scroll interval; true when the graph now draws
            differently. */
        bool scrollOneStep();
        /** A value of the source to 0 (bottom) .. 1 (top). */
        float normaliseValue (float value, size_t source) const;

        int getHistoryLength() const noexcept { return historyLength; }
        size_t getWriteIndex() const noexcept { return writeIndex; }
        int getTimerIntervalMs() const { return getTimerInterval(); }
        size_t getNumSources() const noexcept { return sourceIDs.size(); }
        juce::Colour getMarkerColour() const noexcept { return markerColour; }

    private:
        void themeChanged() override;
        void timerCallback() override;
        void resolveSources();
        void restartTimer();
        void fitHistory();
        void readOutputs (std::vector<float>& values) const;
        bool addStep (const std::vector<float>& values);
        size_t ringIndex (int step) const { return (writeIndex + (size_t) step) % history.size(); }
        float stepX (int step) const;
        float valueY (float value, size_t source) const;
        void drawGrid (juce::Graphics&);
        void drawTertiaryFill (juce::Graphics&);
        void drawFill (juce::Graphics&, size_t source, juce::Colour top, juce::Colour bottom);
        void drawLine (juce::Graphics&, size_t source, juce::Colour colour);
        void drawMarkers (juce::Graphics&);

        FrameworkProcessor* processor = nullptr;
        std::vector<double*> zones;
        std::vector<juce::String> sourceIDs;
        std::vector<std::vector<float>> history;
        size_t writeIndex = 0;
        int historyLength = 100;
        float scrollIntervalMs = 50.0f;
        float minDb = -60.0f, maxDb = 0.0f;
        bool normalized = false;
        float fadeStart = 1.0f, fadeEnd = 0.0f;
        juce::String fadeCurve { "linear" };
        float lineThickness = 1.5f;
        bool showFill = false, showGrid = false, showMarker = false;
        float markerSize = 4.0f;
        float refreshRateHz = 30.0f;
        juce::Colour lineColour { 0xff45ddff };
        juce::Colour lineColourSecondary { 0xffff8c45 };
        juce::Colour lineColourTertiary { 0xff45ff8c };
        juce::Colour fillColour { 0x4045ddff };
        juce::Colour fillColourBottom { 0x0045ddff };
        juce::Colour backgroundColour { 0xff1a1a1a };
        juce::Colour gridColour { 0xff333333 };
        juce::Colour markerColour { 0xff45ddff };
        juce::Colour markerColourSecondary { 0xffff8c45 };
        juce::Colour markerColourTertiary { 0xff45ff8c };
        float tertiaryMinDb = -24.0f, tertiaryMaxDb = 0.0f;
        bool tertiaryShowFill = false;
        juce::Colour tertiaryFillColour { 0x4045ff8c };
        juce::Colour tertiaryFillColourBottom { 0x0045ff8c };
        IntervalSampler sampler;
        std::vector<float> lastReadings, readings, stepValues;
        TrailRepaintFilter repaintFilter;
        std::vector<int> newestDrawn;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollingBarGraphComponent)
    };
}
