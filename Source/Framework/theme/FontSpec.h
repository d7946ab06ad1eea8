#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Theme
{
    /** A theme font: a family (or registered typeface name), a height and JUCE style flags
        (1 bold, 2 italic). Written in themes as "Family-size-style", e.g. "Inter-14-plain". */
    struct FontSpec
    {
        juce::String family = "Inter";
        float size = 14.0f;
        int style = 0;

        FontSpec() = default;
        FontSpec (juce::String familyName, float height, int styleFlags)
            : family (std::move (familyName)), size (height), style (styleFlags) {}

        /** The font on the given typeface at this size; without one, on the embedded Inter
            Regular (or the system's "Comic Sans MS" when that is missing). Italic is forced
            as JUCE forces it, dropping the typeface; boldness comes from the typeface chosen. */
        juce::Font toFont (juce::Typeface::Ptr typeface) const;

        bool operator== (const FontSpec& o) const  { return family == o.family && size == o.size && style == o.style; }
        bool operator!= (const FontSpec& o) const  { return ! operator== (o); }
    };
}
