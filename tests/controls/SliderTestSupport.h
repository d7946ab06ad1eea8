#pragma once

// A real processor for the slider tests, with controls of the framework's other kinds added
// to its parameter bridge where a test needs them, and the default theme when asked for.

#include "controls/SliderManager.h"
#include "look-and-feels/CustomSlider.h"
#include "processor/FrameworkProcessor.h"

#include "EmbeddedResources.h"
#include "look-and-feels/ScopedTestTheme.h"
#include "support/TempHome.h"

#include <deque>

namespace SliderTestSupport
{
    inline juce::String defaultThemeText()
    {
        return juce::String::fromUTF8 (EmbeddedResources::Vyr_json, EmbeddedResources::Vyr_jsonSize);
    }

    /** A processor whose bridge can take extra DSP controls (zones owned here). */
    struct TestProcessor
    {
        TempHome home;
        FrameworkProcessor processor;
        std::deque<double> zones;

        /** Adds a DSP control; its parameter ID is the label lower-cased without blanks. */
        juce::AudioParameterFloat* addControl (const std::string& label, double init, double min, double max, double step,
                                               const std::string& kind = "hslider", const std::string& themeID = {},
                                               const std::string& unit = {}, const std::string& style = {},
                                               const std::string& enabledWhen = {})
        {
            ControlInfo control;
            control.label = label;
            control.zone = &zones.emplace_back (0.0);
            control.init = init;
            control.min = min;
            control.max = max;
            control.step = step;
            control.kind = kind;
            control.themeID = themeID;
            control.unit = unit;
            control.style = style;
            control.enabledWhen = enabledWhen;
            auto& bridge = processor.getParameterBridge();
            bridge.createParameterForControl (control, "test");
            bridge.buildBlockTable();
            return dynamic_cast<juce::AudioParameterFloat*> (processor.getParameters().getLast());
        }
    };

    inline CustomSlider* sliderFor (SliderManager& manager, const juce::String& parameterID)
    {
        return dynamic_cast<CustomSlider*> (manager.findSliderByParameterID (parameterID));
    }

    inline std::vector<juce::String> sliderIDs (const SliderManager& manager)
    {
        std::vector<juce::String> ids;
        for (const auto& slider : manager.sliders)
            ids.push_back (slider->getProperties()["parameterID"].toString());
        return ids;
    }
}
