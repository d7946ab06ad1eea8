/*
 * Caches slider definitions keyed by slider address, with a SafePointer in each entry to tell a
 * live slider from a deleted one at the same address.
 */
#include "SliderStyleCache.h"

namespace Theme
{
    const SliderStyleCache::Entry* SliderStyleCache::findLive (const juce::Slider& slider) const
    {
        const auto entry = entries.find (&slider);
        // A stale entry, whose SafePointer went null when its slider was deleted, counts as
        // missing even if a new slider now has the same address.
        if (entry == entries.end() || entry->second.slider.getComponent() != &slider)
            return nullptr;
        return &entry->second;
    }

    const SliderDefinition& SliderStyleCache::get (const juce::Slider& slider)
    {
        if (const auto* entry = findLive (slider))
            return entry->definition;

        // operator[] reuses a stale entry and overwrites it; the returned reference stays valid
        // until the entry is replaced or clear() is called.
        auto& entry = entries[&slider];
        entry.slider = const_cast<juce::Slider*> (&slider);
        entry.definition = Lookups::sliderDefinition (Lookups::lookupIDOf (slider));
        return entry.definition;
    }

    SliderDefinition SliderStyleCache::peek (const juce::Slider& slider) const
    {
        if (const auto* entry = findLive (slider))
            return entry->definition;
        return Lookups::sliderDefinition (Lookups::lookupIDOf (slider));
    }
}
