#pragma once

#include <juce_graphics/juce_graphics.h>

#include <variant>

namespace Theme
{
    /** A theme colour: either a literal ARGB colour or the name of a palette entry or of a
        global colour, resolved when it is used. An alpha of 0 or more replaces the resolved
        colour's alpha; -1 keeps it. */
    struct ColourValue
    {
        std::variant<juce::Colour, juce::String> value;
        float alpha = -1.0f;

        ColourValue() = default;

        /** A reference to the named palette entry or global colour, keeping its alpha. */
        ColourValue (const char* referenceName) : value (juce::String (referenceName)) {}

        static ColourValue literal (juce::Colour colour, float alphaOverride = -1.0f)
        {
            ColourValue v;
            v.value = colour;
            v.alpha = alphaOverride;
            return v;
        }

        static ColourValue reference (const juce::String& name, float alphaOverride = -1.0f)
        {
            ColourValue v;
            v.value = name;
            v.alpha = alphaOverride;
            return v;
        }

        bool isReference() const                      { return value.index() == 1; }
        const juce::String* getReferenceName() const  { return std::get_if<juce::String> (&value); }
        const juce::Colour* getLiteral() const         { return std::get_if<juce::Colour> (&value); }

        bool operator== (const ColourValue& other) const  { return value == other.value && alpha == other.alpha; }
        bool operator!= (const ColourValue& other) const  { return ! operator== (other); }
    };
}
