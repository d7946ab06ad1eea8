#pragma once

#include "FrameClockTimer.h"
#include "GUIComponentBase.h"
#include "theme/ThemeManager.h"

#include <limits>
#include <vector>

class SpectrumAnalyzerDSP;

namespace GUIComponents
{
    /** The plug-in's output spectrum as a filled curve, a line, bars or both, over a
        logarithmic frequency grid and a dB grid with labels. The analysis lives in the DSP
        graph's analyser; this component's timer asks its engine for a fresh spectrum on the
        message thread and repaints when the curve it draws moved on screen (a spectrum that
        stands still, as after the audio stops, costs no paint). Without an analyser it shows
        a red outline. */
    class SpectrumAnalyzerComponent : public GUIComponentBase,
                                      private FrameClockTimer,
                                      public Theme::ThemeManager::Listener
    {
    public:
        enum class DisplayMode { Filled = 0, Line = 1, Bars = 2, FilledLine = 3 };

        SpectrumAnalyzerComponent();
        ~SpectrumAnalyzerComponent() override;

        std::string getTypeName() const override { return "SpectrumAnalyzer"; }
        void setProcessor (FrameworkProcessor* p) override { processor = p; }
        void initialise() override;
        void applyTheme() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        /** Uses this analyser instead of the processor's (tests, benchmarks). */
        void setAnalyser (SpectrumAnalyzerDSP* analyserToUse) { analyser = analyserToUse; }
        SpectrumAnalyzerDSP* getAnalyser() const noexcept { return analyser; }

        static DisplayMode parseDisplayMode (const juce::String& text);
        DisplayMode getDisplayMode() const noexcept { return displayMode; }
        int getTimerIntervalMs() const { return getTimerInterval(); }

        /** The plot inside the margins that the labels leave free. */
        juce::Rectangle<float> getPlotArea() const;
        float frequencyToX (float frequency, juce::Rectangle<float> plot) const;
        float levelToY (float level, juce::Rectangle<float> plot) const;
        /** "20", "500", "1k", "20k". */
        static juce::String formatFrequencyLabel (float frequency);

        /** One timer tick: a new spectrum from the engine, its levels falling by the time since
            the previous tick (the clock ticks with the display, not exactly at the refresh
            rate), and a repaint when its curve moved; true when it asked for one. */
        bool refresh();

    private:
        struct Range
        {
            float minFrequency = 20.0f, maxFrequency = 20000.0f, minDb = -72.0f, maxDb = 0.0f;
        };

        void themeChanged() override;
        void timerCallback() override { refresh(); }
        void restartTimer();
        Range currentRange() const;
        void drawGrid (juce::Graphics&);
        void drawSpectrum (juce::Graphics&);
        void drawLabels (juce::Graphics&);
        void fillSpectrum (juce::Graphics&, juce::Rectangle<float> plot);

        FrameworkProcessor* processor = nullptr;
        SpectrumAnalyzerDSP* analyser = nullptr;
        DisplayMode displayMode = DisplayMode::Filled;
        juce::Colour fillColour { 0xff45ddff };
        juce::Colour fillColourBottom { 0x0045ddff };
        juce::Colour lineColour { 0xffffffff };
        juce::Colour backgroundColour { 0xff1a1a1a };
        juce::Colour gridColour { 0xff333333 };
        juce::Colour labelColour { 0xff888888 };
        float lineThickness = 1.5f;
        bool showFrequencyGrid = true, showDbGrid = true, showFrequencyLabels = true, showDbLabels = true;
        std::vector<float> gridFrequencies { 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f };
        std::vector<float> gridLevels { 0.0f, -6.0f, -12.0f, -18.0f, -24.0f, -36.0f, -48.0f, -60.0f, -72.0f };
        float refreshRateHz = 60.0f;
        double lastRefreshMs = std::numeric_limits<double>::quiet_NaN(); // NaN: no refresh yet
        juce::Path spectrumPath;
        std::vector<int> requestedCurve; // the curve's points, in renderer steps, at the last repaint asked for
        int leftMargin = 35, bottomMargin = 20, topMargin = 5, rightMargin = 5;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzerComponent)
    };
}
