// The threshold updater: what it publishes on the threshold sliders, when, and that with the
// product's own graph (which declares none of its IDs) it writes nothing at all.

#include "gui-components/ThresholdMeterUpdater.h"
#include "processor/FrameworkProcessor.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    struct Fixture
    {
        Fixture()
        {
            const auto& map = processor.getParameterBridge().getThemeIDToParameterID();
            // Two real theme IDs of the product stand in for the threshold controls.
            auto it = map.begin();
            firstThemeID = it->first;
            firstSlider.getProperties().set ("parameterID", it->second);
            ++it;
            secondThemeID = it->first;
            secondSlider.getProperties().set ("parameterID", it->second);
            firstSlider.setValue (-12.0);
        }

        ThresholdMeterUpdater::SliderFinder finder()
        {
            return [this] (const juce::String& parameterID) -> juce::Slider*
            {
                for (auto* slider : { &firstSlider, &secondSlider })
                    if (slider->getProperties()["parameterID"].toString() == parameterID && findable.contains (slider))
                        return slider;
                return nullptr;
            };
        }

        TempHome home;
        FrameworkProcessor processor;
        juce::Slider firstSlider, secondSlider;
        juce::Array<juce::Slider*> findable;
        juce::String firstThemeID, secondThemeID;
        double zone = -100.0;
    };
}

TEST (ThresholdMeterUpdater, PublishesRangeLevelAndThreshold)
{
    Fixture f;
    f.firstSlider.setRange (-60.0, 0.0);
    f.firstSlider.setValue (-12.0);
    f.findable.add (&f.secondSlider); // only the second slider exists at first
    ThresholdMeterUpdater updater (f.finder(), f.processor);
    updater.thresholdID = f.firstThemeID;
    updater.threshold2ID = f.secondThemeID;
    updater.inputZone = &f.zone;
    updater.initialise();

    f.zone = -20.0;
    updater.poll();
    auto& second = f.secondSlider.getProperties();
    EXPECT_DOUBLE_EQ ((double) second["meterMinDb"], -60.0);
    EXPECT_DOUBLE_EQ ((double) second["meterMaxDb"], 0.0);
    EXPECT_DOUBLE_EQ ((double) second["meterInputDb"], -20.0);
    EXPECT_FALSE (second.contains ("threshold1Value")); // the first slider is not known yet

    // Found later: the range at once, the level only once it moves by more than 0.5 dB.
    f.findable.add (&f.firstSlider);
    f.zone = -20.5;
    updater.poll();
    auto& first = f.firstSlider.getProperties();
    EXPECT_DOUBLE_EQ ((double) first["meterMinDb"], -60.0);
    EXPECT_FALSE (first.contains ("meterInputDb"));
    EXPECT_DOUBLE_EQ ((double) second["meterInputDb"], -20.0);

    f.zone = -21.0; // 1 dB from the last published -20: published
    updater.poll();
    EXPECT_DOUBLE_EQ ((double) first["meterInputDb"], -21.0);
    EXPECT_DOUBLE_EQ ((double) second["meterInputDb"], -21.0);
    EXPECT_DOUBLE_EQ ((double) second["threshold1Value"], -12.0);
}

TEST (ThresholdMeterUpdater, WithTheProductsGraphNothingIsWritten)
{
    Fixture f;
    f.findable.add (&f.firstSlider);
    ThresholdMeterUpdater updater (f.finder(), f.processor);
    updater.thresholdID = "compressor_threshold";
    updater.threshold2ID = "compressor_threshold2";
    updater.inputID = "compressor_input_l";
    updater.initialise();
    EXPECT_EQ (updater.inputZone, nullptr);

    // No zone: the level is the range minimum, 40 dB from -100, published to nobody.
    updater.poll();
    EXPECT_FLOAT_EQ (updater.lastInputDb, -60.0f);
    updater.poll();
    EXPECT_EQ (updater.thresholdComponent, nullptr);
    EXPECT_EQ (f.firstSlider.getProperties().size(), 1); // only its parameterID
}
