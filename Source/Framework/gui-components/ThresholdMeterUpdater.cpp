/*
 * Feeds up to two threshold sliders the level of one DSP output through component properties. The
 * public IDs, range and sliders must be set before initialise, which finds the output zone by
 * inputID, publishes the dB range and starts a 16 ms timer. Each poll looks up sliders still
 * missing and publishes the level only when it moved by more than 0.5 dB.
 */
#include "ThresholdMeterUpdater.h"

#include "dsp-engine/BargraphZone.h"
#include "processor/FrameworkProcessor.h"

#include <cmath>

ThresholdMeterUpdater::ThresholdMeterUpdater (SliderFinder finder, FrameworkProcessor& p)
    : findSlider (std::move (finder)), processor (p)
{
}

ThresholdMeterUpdater::~ThresholdMeterUpdater()
{
    stopTimer();
}

void ThresholdMeterUpdater::publishRange (juce::Component& slider) const
{
    slider.getProperties().set ("meterMinDb", (double) minDb);
    slider.getProperties().set ("meterMaxDb", (double) maxDb);
}

void ThresholdMeterUpdater::initialise()
{
    // With an empty or unmatched inputID, inputZone stays null and poll reports minDb.
    if (inputID.isNotEmpty())
        for (const auto& output : processor.getParameterBridge().getOutputs())
            if (output.id == inputID)
            {
                inputZone = output.zone;
                break;
            }

    if (thresholdComponent != nullptr)
        publishRange (*thresholdComponent);
    if (threshold2Component != nullptr)
        publishRange (*threshold2Component);
    startTimer (16);
}

void ThresholdMeterUpdater::discover (juce::Slider*& slider, const juce::String& themeID)
{
    // A slider already found is kept. A missing one is looked up again on every poll until it
    // appears, and gets the range as soon as it is found.
    if (slider != nullptr || themeID.isEmpty() || findSlider == nullptr)
        return;
    const auto& themeIDs = processor.getParameterBridge().getThemeIDToParameterID();
    const auto it = themeIDs.find (themeID);
    if (it != themeIDs.end())
        if ((slider = findSlider (it->second)) != nullptr)
            publishRange (*slider);
}

void ThresholdMeterUpdater::poll()
{
    discover (thresholdComponent, thresholdID);
    discover (threshold2Component, threshold2ID);

    // The first poll publishes because lastInputDb starts at -100; with no zone, that is minDb,
    // -60. The negated comparison means a NaN level is never published.
    const float level = inputZone != nullptr ? (float) BargraphZone::load (*inputZone) : minDb;
    // Moves of 0.5 dB or less are not published; a slow drift is, once it adds up.
    if (! (std::abs (level - lastInputDb) > 0.5f))
        return;
    lastInputDb = level;

    if (thresholdComponent != nullptr)
    {
        thresholdComponent->getProperties().set ("meterInputDb", (double) level);
        thresholdComponent->repaint();
    }
    if (threshold2Component != nullptr)
    {
        threshold2Component->getProperties().set ("meterInputDb", (double) level);
        if (thresholdComponent != nullptr)
            threshold2Component->getProperties().set ("threshold1Value", thresholdComponent->getValue());
        threshold2Component->repaint();
    }
}
