#pragma once

#include "FrameClockTimer.h"
#include "GUIComponentBase.h"
#include "IntervalSampler.h"
#include "TrailRepaintFilter.h"
#include "theme/ThemeManager.h"

#include <vector>

namespace GUIComponents
{
    /** Two DSP outputs plotted against each other (x and y, each in -1..1) as a fading trail
        of the last samples, with an optional centre cross and a marker on the newest point.
        The trail holds a sample per interval of the theme, whatever rate the timer ticks at
        (two or more due in one tick lie on the line between that tick's reading and the
        previous one), and the scope repaints when the trail's drawing changed: a scope whose
        outputs stand still costs no paint. */
    class XYScopeComponent : public GUIComponentBase,
                             private FrameClockTimer,
                             public Theme::ThemeManager::Listener
    {
    public:
        XYScopeComponent();
        ~XYScopeComponent() override;

        std::string getTypeName() const override { return "XYScope"; }
        void setProcessor (FrameworkProcessor* p) override { processor = p; }
        void initialise() override;
        void applyTheme() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        /** Takes one sample of the two outputs now, whatever the interval; true when the
            trail now draws differently. */
        bool takeSample();
        /** A value pair in -1..1 (clamped) to a point in the plot, +1 at the top. */
        juce::Point<float> mapToPlot (juce::Point<float> value) const;

        int getHistoryLength() const noexcept { return historyLength; }
        /** The ring slot the next sample goes to. */
        size_t getWriteIndex() const noexcept { return writeIndex; }
        int getTimerIntervalMs() const { return getTimerInterval(); }
        bool hasSources() const noexcept { return xZone != nullptr || yZone != nullptr; }

    private:
        void themeChanged() override;
        void timerCallback() override;
        void resolveSources();
        void restartTimer();
        juce::Point<float> readOutputs() const;
        bool addSample (juce::Point<float>);
        void drawTrace (juce::Graphics&);
        juce::Colour fadedColour (int i) const;

        FrameworkProcessor* processor = nullptr;
        double* xZone = nullptr;
        double* yZone = nullptr;
        juce::String xSourceID, ySourceID;
        std::vector<juce::Point<float>> history;
        size_t writeIndex = 0;
        int historyLength = 100;
        float sampleIntervalMs = 16.0f;
        float fadeStart = 1.0f, fadeEnd = 0.0f;
        juce::String fadeCurve { "linear" };
        float lineThickness = 1.0f, pointSize = 2.0f;
        bool showGrid = true, showMarker = true;
        float markerSize = 4.0f;
        bool connectPoints = true;
        float refreshRateHz = 60.0f;
        juce::Colour lineColour { 0xff45ddff };
        juce::Colour backgroundColour { 0xff1a1a1a };
        juce::Colour gridColour { 0xff333333 };
        juce::Colour markerColour { 0xffffffff };
        juce::Rectangle<float> plotArea;
        IntervalSampler sampler;
        juce::Point<float> lastReading;
        TrailRepaintFilter repaintFilter;
        std::vector<int> newestDrawn;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYScopeComponent)
    };
}
