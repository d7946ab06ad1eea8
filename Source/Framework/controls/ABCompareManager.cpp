/*
 * Reads and writes the processor's automatable parameters as maps from parameter ID to normalised
 * value. captureValues fills a map, differsFromSnapshot compares the live values against snapshot,
 * and applyBlend writes interpolated values back. Every walk goes over processor.getParameters()
 * and skips entries that are not RangedAudioParameter.
 */
#include "ABCompareManager.h"

#include "processor/FrameworkProcessor.h"

#include <cmath>

ABCompareManager::ABCompareManager (FrameworkProcessor& p) : processor (p)
{
}

void ABCompareManager::captureValues (ValueMap& values) const
{
    // Cleared first, so IDs from an earlier capture do not linger.
    values.clear();
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->isAutomatable())
                values[ranged->getParameterID()] = ranged->getValue();
}

bool ABCompareManager::differsFromSnapshot() const
{
    if (! hasSnapshot)
        return false;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || ! ranged->isAutomatable())
            continue;
        const auto stored = snapshot.find (ranged->getParameterID());
        // IDs missing from the snapshot count as unchanged. A move of 0.00005 stays within the
        // 1e-4 threshold and is ignored.
        if (stored != snapshot.end() && std::abs (ranged->getValue() - stored->second) > differenceThreshold)
            return true;
    }
    return false;
}

void ABCompareManager::applyBlend (const ValueMap& from, const ValueMap& to, float x)
{
    for (const auto& [id, a] : from)
    {
        const auto target = to.find (id);
        // An ID missing from `to` keeps its `from` value, and only IDs in `from` are written.
        // Example: a = 0.2, v = 0.6, x = 0.25 gives 0.3.
        const float v = target != to.end() ? target->second : a;
        if (auto* parameter = findParameter (id))
        {
            const float value = a + (v - a) * x;
            // setValue does not notify listeners by itself, so the same value is sent explicitly.
            parameter->setValue (value);
            parameter->sendValueChangedMessageToListeners (value);
        }
    }
}

juce::RangedAudioParameter* ABCompareManager::findParameter (const juce::String& parameterID) const
{
    // A linear search on each call, which makes applyBlend walk the parameter list once per entry
    // in `from`.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == parameterID)
                return ranged;
    return nullptr;
}
