#pragma once

// A plug-in processor with extra parameters of the widget kinds the button manager cares
// about, declared the way a unit's controls declare them.

#include "processor/FrameworkProcessor.h"
#include "processor/ParameterExtractor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

struct ButtonFixture
{
    struct Declared
    {
        std::string label, kind, themeID;
        double init = 0.0, min = 0.0, max = 1.0, step = 0.0;
    };

    explicit ButtonFixture (const std::vector<Declared>& controls)
    {
        for (const auto& d : controls)
        {
            auto& zone = zones.emplace_back (0.0);
            ControlInfo info;
            info.label = d.label;
            info.kind = d.kind;
            info.themeID = d.themeID;
            info.zone = &zone;
            info.init = d.init;
            info.min = d.min;
            info.max = d.max;
            info.step = d.step;
            processor.getParameterBridge().createParameterForControl (info, "Test");
        }
    }

    /** The parameter named by its display name. */
    juce::RangedAudioParameter& parameter (const juce::String& name)
    {
        for (auto* p : processor.getParameters())
            if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (p); f != nullptr && f->getName (100) == name)
                return *f;
        ADD_FAILURE() << "no parameter " << name;
        return *processor.getManualGainParameter();
    }

    TempHome home;
    FrameworkProcessor processor;
    std::deque<double> zones;
};
