// The background text art's colour tags.

#include "gui-components/AsciiArtMarkup.h"

#include <gtest/gtest.h>

using namespace GUIComponents;

namespace GUIComponents
{
    // Lets gtest print a run in failure messages as its quoted text and colour number.
    void PrintTo (const MarkupRun& run, std::ostream* os) { *os << "\"" << run.text << "\"/" << (int) run.colour; }
}

TEST (AsciiArtMarkup, TagsSwitchColoursAndAnythingElseIsText)
{
    using C = MarkupColour;
    // The table shows the rules. Tags ignore case, as "{A}" and "{a}" both give accentSecondary. A
    // tag with no text after it adds no run. "{/}" returns to text. An empty line gives no runs.
    struct Case { const char* line; std::vector<MarkupRun> runs; };
    const Case cases[] = {
        { "x{a}y{/}z", { { "x", C::text }, { "y", C::accentSecondary }, { "z", C::text } } },
        { "{A}1{B}2{C}3", { { "1", C::accentSecondary }, { "2", C::backgroundBottom }, { "3", C::accentPrimary } } },
        { "{b}2{c}", { { "2", C::backgroundBottom } } },
        { "a{q}b", { { "a{q}b", C::text } } },               // unknown tag: its three characters
        { "end {", { { "end {", C::text } } },               // lone brace at the end
        { "{a", { { "{a", C::text } } },
        { "{ab}", { { "{ab}", C::text } } },                 // not one character
        { "{{a}x", { { "{", C::text }, { "x", C::accentSecondary } } },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseMarkupLine (c.line), c.runs) << c.line;

    // The art's box-drawing and shade characters pass through whole.
    const auto art = juce::String (juce::CharPointer_UTF8 ("\xe2\x94\x82 \xe2\x96\x91{a}\xe2\x94\x80"));
    const auto runs = parseMarkupLine (art);
    ASSERT_EQ (runs.size(), 2u);
    // substring counts characters rather than bytes, so each multibyte art character counts once
    // and the first run holds three characters.
    EXPECT_EQ (runs[0].text, art.substring (0, 3));
    // The second run is the last character, coloured by the "{a}" before it.
    EXPECT_EQ (runs[1], (MarkupRun { art.getLastCharacters (1), C::accentSecondary }));
}
