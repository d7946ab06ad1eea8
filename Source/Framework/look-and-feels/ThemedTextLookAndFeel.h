#pragma once

#include "ThemedLookAndFeel.h"

namespace Theme
{
    /** A themed look that keeps the text settings the theme pushes into it (font size, text
        colour, typeface) and chooses a slider's value font from them. */
    class ThemedTextLookAndFeel : public ThemedLookAndFeel
    {
    public:
        ThemedTextLookAndFeel (float defaultFontSize, juce::Colour defaultTextColour);

        void setFontSize (float height) override        { fontSize = height; }
        void setTextColour (juce::Colour colour) override { textColour = colour; }
        void setTypeface (juce::Typeface::Ptr newTypeface) override { typeface = std::move (newTypeface); }

        float getFontSize() const noexcept                { return fontSize; }
        juce::Colour getTextColour() const noexcept       { return textColour; }
        juce::Typeface::Ptr getTypeface() const noexcept  { return typeface; }

        /** The definition's "textFont"; else this look's typeface at its font size; else the
            UI font at its font size. */
        juce::Font textFontFor (const SliderDefinition& definition) const;

    protected:
        float fontSize;
        juce::Colour textColour;
        juce::Typeface::Ptr typeface;
    };
}
