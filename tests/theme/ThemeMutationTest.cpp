// Damaged themes: random edits of a valid theme must never crash or hang the parser, and
// every number it produces must be finite.

#include "theme/ThemeParser.h"

#include <gtest/gtest.h>

using namespace Theme;

namespace
{
    // Mutations start from this text, so edits land among line and block comments, a trailing
    // comma, an include, palette references, alpha suffixes, pipe anchors, arrays and sections of
    // many shapes rather than in plain noise.
    const char* const seedTheme = R"(// a small theme touching every kind of value
    {
      "include": "other.json",
      "global": {
        "palette": { "accentPrimary": "#FFD74949", "levelLow": "accentPrimary", "short": "#123" },
        "canvasWidth": 836, "canvasHeight": 450, "backgroundGradientAlpha": 0.5,
        "fontBody": "ProtoNerdFont_Regular-13-plain", "colorText": "text@50", /* block */
        "productLogo": "AboutTabLogo", "panelSpacing": 12.5
      },
      "topBar": { "height": 62, "buttonSize": 36.0, "pluginNameFont": "AkzidenzLight-10-plain",
                  "presetBarWidth": 281, "submenuArrowStrokeWidth": 1.5, "cornerImage": "SorbelLogo", },
      "globalSettings": { "fontH1": "Inter-21-plain", "linkColor": "#FF6CB4EE" },
      "components": { "slider": { "width": 60, "anchors": { "left": "panel|-4" }, "snapPoints": [0, 0.5] },
                      "meter": { "label": { "font": "Inter-9" }, "warningThreshold": -6 } },
      "wow": { "type": "image", "opacity": 0.5, "blendMode": "screen" },
      "groupBoxes": { "g": { "components": ["wow"] } },
      "spectrumAnalyzers": { "default": { "refreshRateHz": 60, "lineThickness": 1.5, "displayMode": "line" } },
      "compressorMeterPanels": { "m": { "bargraphIDs": { "gr": "g" }, "textFont": "Mono-9" } },
      "r2rLadders": { "r": { "anchors": { "left": 2 }, "barSpacing": 3 } },
      "panels": [ 1, 2, { "x": 3 } ]
    })";

    // Each overload treats an absent value as finite and checks only the number inside it: the
    // float itself, a font's size or a colour's alpha.
    bool finite (const std::optional<float>& v)    { return ! v || std::isfinite (*v); }
    bool finite (const std::optional<FontSpec>& f) { return ! f || std::isfinite (f->size); }
    bool finite (const std::optional<ColourValue>& c) { return ! c || std::isfinite (c->alpha); }

    // Checks a fixed list of numeric fields across global, topBar, globalSettings, slider and
    // meter components and spectrum analyzers. On failure it prints the mutated text so the case
    // can be reproduced.
    void expectFinite (const ThemeSections& s, const juce::String& text)
    {
        const auto& g = s.global;
        const auto& t = s.topBar;
        const auto& gs = s.globalSettings;
        const bool ok = finite (g.backgroundGradientAlpha) && finite (g.panelSpacing)
            && finite (g.fontBody) && finite (g.fontHeading) && finite (g.fontMono) && finite (g.systemFont)
            && finite (g.colorText) && finite (g.colorPrimary) && finite (g.canvasBackground)
            && finite (g.backgroundGradientTop) && finite (g.backgroundGradientBottom)
            && finite (t.pluginNameWidth) && finite (t.cornerImageWidth) && finite (t.cornerImageHeight)
            && finite (t.logoImageWidth) && finite (t.logoImageHeight) && finite (t.buttonSize)
            && finite (t.buttonSpacing) && finite (t.submenuArrowStrokeWidth)
            && finite (t.pluginNameFont) && finite (t.presetFont) && finite (t.backgroundColor)
            && finite (gs.fontH1) && finite (gs.fontBody) && finite (gs.linkColor) && finite (gs.colorH1);
        bool componentsOk = true;
        // Components hold a variant; only the slider and meter alternatives are inspected, and any
        // other type passes unchecked.
        for (const auto& [name, definition] : s.components)
        {
            if (const auto* slider = std::get_if<SliderDefinition> (&definition.definition))
                componentsOk = componentsOk && finite (slider->width) && finite (slider->textFont) && finite (slider->trackColor);
            if (const auto* meter = std::get_if<MeterDefinition> (&definition.definition))
                componentsOk = componentsOk && finite (meter->warningThreshold) && (! meter->label || finite (meter->label->font));
        }
        for (const auto& [name, style] : s.spectrumAnalyzers)
            componentsOk = componentsOk && finite (style.refreshRateHz) && finite (style.lineThickness);
        EXPECT_TRUE (ok && componentsOk) << text;
    }

    // nextInt (4) gives 0 to 3, so edits starts at 1 to 4 and the pre-decrement test runs the body
    // that many times. Each edit picks a position and one of five kinds: delete, insert one
    // character, duplicate a stretch, insert an overflowing number, or insert a run of opening
    // brackets.
    juce::String mutate (const juce::String& text, juce::Random& random)
    {
        // Characters that matter to the theme syntax: JSON punctuation, comment markers, colour
        // and alpha marks, anchor pipes and the parts of numbers.
        static const juce::String alphabet ("{}[]\",:/*\\#@-|'.0123456789eE+ aZ\n\t");
        auto out = text;
        for (int edits = 1 + random.nextInt (4); --edits >= 0;)
        {
            // jmax keeps the bound at least 1, so once edits have emptied the text the position is
            // 0.
            const int at = random.nextInt (juce::jmax (1, out.length()));
            switch (random.nextInt (5))
            {
                // Drops 1 to 8 characters from at; near the end fewer are left to drop.
                case 0:  out = out.substring (0, at) + out.substring (at + 1 + random.nextInt (8)); break;
                case 1:  out = out.substring (0, at) + alphabet[random.nextInt (alphabet.length())] + out.substring (at); break;
                // Copies up to 39 characters starting at at and inserts the copy in front of them;
                // a length of 0 changes nothing.
                case 2:  out = out.substring (0, at) + out.substring (at, at + random.nextInt (40)) + out.substring (at); break;
                // 1e999 overflows a double, which is the case the finite checks are there for.
                case 3:  out = out.substring (0, at) + "1e999" + out.substring (at); break;
                // Up to 599 brackets test deep nesting; a count of 0 inserts nothing.
                default: out = out.substring (0, at) + juce::String::repeatedString ("[", random.nextInt (600)) + out.substring (at); break;
            }
        }
        return out;
    }
}

TEST (ThemeMutation, DamagedThemesParseOrFailCleanly)
{
    // A fixed seed gives every run the same 3000 mutated texts, so a failure reproduces.
    juce::Random random (20261213);
    int parsed = 0;
    for (int i = 0; i < 3000; ++i)
    {
        const auto text = mutate (seedTheme, random);
        // A fresh ThemeSections each time, checked even when parsing fails, so anything left
        // half-filled must be finite too.
        ThemeSections sections;
        if (Parsers::parseTheme ({}, text, sections))
            ++parsed;
        expectFinite (sections, text);
    }
    // The loop must exercise both outcomes, or it tests nothing.
    EXPECT_GT (parsed, 100);
    // With 3000 runs, the bounds ask that more than about 3% and fewer than about 97% of the texts
    // parse.
    EXPECT_LT (parsed, 2900);
}
