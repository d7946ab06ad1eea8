#pragma once

#include "ThemeLookups.h"

#include <map>

namespace Theme
{
    /** Slider definitions by slider, fetched on a slider's first paint and kept until the
        theme changes or an editor closes. An entry whose slider has been deleted is never
        handed to a new slider that happens to get the same address. Message thread. */
    class SliderStyleCache
    {
    public:
        /** The cached definition, fetched and stored when missing. */
        const SliderDefinition& get (const juce::Slider& slider);

        /** The cached definition when there is one, else a fresh look-up that is not stored. */
        SliderDefinition peek (const juce::Slider& slider) const;

        void clear()                   { entries.clear(); }
        size_t size() const noexcept   { return entries.size(); }

    private:
        struct Entry
        {
            juce::Component::SafePointer<juce::Component> slider;
            SliderDefinition definition;
        };

        const Entry* findLive (const juce::Slider& slider) const;

        std::map<const juce::Slider*, Entry> entries;
    };
}
