/*
 * Turns JSON values taken from theme objects into typed settings, colours, fonts, anchors, blend
 * modes, string lists and asset references. Every read* helper looks up its key through findValue
 * and assigns its optional only when the key is present, so an absent key keeps whatever the
 * caller put there before. The numeric conversions saturate instead of overflowing: non-finite
 * doubles become 0, and out-of-range values clamp to the int or float limits. The text parsers
 * never fail; malformed input yields a default or a reference made from the raw text.
 */
#include "ThemeValueParsers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Theme::Parsers
{
    const juce::var* findValue (const juce::DynamicObject& obj, const char* key)
    {
        // A property that holds a method counts as absent, so no read* ever assigns a function
        // object.
        const auto* v = propertiesOf (obj).getVarPointer (juce::Identifier (key));
        return v != nullptr && ! v->isMethod() ? v : nullptr;
    }

    bool toBool (const juce::var& v)  { return static_cast<bool> (v); }

    double toDouble (const juce::var& v)
    {
        // A theme number such as 1e999 parses as infinity: treat it as unreadable.
        const double d = static_cast<double> (v);
        // NaN also fails isfinite and becomes 0.
        return std::isfinite (d) ? d : 0.0;
    }

    namespace
    {
        int saturatedInt (juce::int64 value)
        {
            // Clamps instead of wrapping, e.g. 5000000000 becomes 2147483647.
            return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                                std::numeric_limits<int>::max(), value));
        }

        /** As JUCE reads a text as an integer (leading spaces, an optional "-", then digits),
            but saturating where JUCE's int would overflow. */
        int textToInt (const juce::String& text)
        {
            auto p = text.getCharPointer().findEndOfWhitespace();
            const bool negative = *p == '-';
            if (negative)
                ++p;
            constexpr juce::int64 beyondInt = juce::int64 (std::numeric_limits<int>::max()) + 1;
            juce::int64 magnitude = 0;
            // The magnitude stops growing at int's maximum plus one, so the 64-bit value never
            // overflows and saturation gives the exact limits: "99999999999" gives 2147483647, and
            // "-99999999999" gives -2147483648. Digits end at the first other character ("12px"
            // gives 12), and text with no digits gives 0.
            for (; juce::CharacterFunctions::isDigit (*p); ++p)
                magnitude = std::min (beyondInt, magnitude * 10 + (*p - '0'));
            return saturatedInt (negative ? -magnitude : magnitude);
        }
    }

    int toInt (const juce::var& v)
    {
        // Truncate toward zero, saturating where a plain conversion would wrap (a 64-bit
        // integer, digits in a text) or be undefined (a double beyond int's range).
        if (v.isInt64())
            return saturatedInt (static_cast<juce::int64> (v));
        if (v.isString())
            return textToInt (v.toString());
        // Ints, bools and void values use the var's own conversion.
        if (! v.isDouble())
            return static_cast<int> (v);

        const double d = toDouble (v);
        if (d >= static_cast<double> (std::numeric_limits<int>::max()))  return std::numeric_limits<int>::max();
        if (d <= static_cast<double> (std::numeric_limits<int>::min()))  return std::numeric_limits<int>::min();
        return static_cast<int> (d);
    }

    float toFloat (double d)
    {
        // Narrowing a finite double beyond float's range would give infinity.
        constexpr double limit = std::numeric_limits<float>::max();
        // For example, 1e300 becomes the largest finite float instead of infinity.
        return static_cast<float> (juce::jlimit (-limit, limit, d));
    }

    void readBool (const juce::DynamicObject& obj, const char* key, std::optional<bool>& out)
    {
        if (const auto* v = findValue (obj, key))
            out = toBool (*v);
    }

    void readInt (const juce::DynamicObject& obj, const char* key, std::optional<int>& out)
    {
        if (const auto* v = findValue (obj, key))
            out = toInt (*v);
    }

    void readFloat (const juce::DynamicObject& obj, const char* key, std::optional<float>& out)
    {
        if (const auto* v = findValue (obj, key))
            out = toFloat (toDouble (*v));
    }

    void readDouble (const juce::DynamicObject& obj, const char* key, std::optional<double>& out)
    {
        if (const auto* v = findValue (obj, key))
            out = toDouble (*v);
    }

    void readString (const juce::DynamicObject& obj, const char* key, std::optional<juce::String>& out)
    {
        if (const auto* v = findValue (obj, key))
            out = v->toString();
    }

    void readColour (const juce::DynamicObject& obj, const char* key, std::optional<ColourValue>& out)
    {
        // A value that is not a string is converted with toString first, so the number 123 becomes
        // a reference named "123".
        if (const auto* v = findValue (obj, key))
            out = parseColourValue (v->toString());
    }

    ColourValue parseColourValue (const juce::String& text)
    {
        auto body = text;
        float alpha = -1.0f;

        // The optional alpha suffix is "@" followed by digits only, read as a percentage:
        // "#FF0000@50" gives alpha 0.5 with body "#FF0000". There must be something before the "@"
        // and at least one digit after it. Any other suffix leaves the whole text as the body,
        // with alpha at -1.
        const int at = text.lastIndexOfChar ('@');
        if (at > 0 && at < text.length() - 1)
        {
            const auto digits = text.substring (at + 1);
            if (digits.containsOnly ("0123456789"))
            {
                // Read as a double: a long run of digits must not overflow an integer.
                alpha = toFloat (digits.getDoubleValue() * 0.01);
                body = text.substring (0, at);
            }
        }

        if (body.startsWithChar ('#'))
        {
            auto hex = body.substring (1);
            // Six or three digits get an opaque FF alpha prefix: "#3a7" becomes "FF33aa77". Eight
            // digits are used as given, read as alpha, red, green, blue. Any other length goes to
            // getHexValue32 unchanged.
            if (hex.length() == 6)
                hex = "FF" + hex;
            else if (hex.length() == 3)
                hex = juce::String ("FF") + hex[0] + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];

            return ColourValue::literal (juce::Colour (static_cast<juce::uint32> (hex.getHexValue32())), alpha);
        }

        // The "$" is optional: "$accent" and "accent" produce the same reference.
        if (body.startsWithChar ('$'))
            return ColourValue::reference (body.substring (1), alpha);

        return ColourValue::reference (body, alpha);
    }

    FontSpec parseFontSpec (const juce::var& value)
    {
        if (! value.isString())
            return {};

        juce::StringArray pieces;
        // "-" separates the pieces: "Inter-14-bold" gives name "Inter", size 14 and style 1. Fewer
        // than two pieces gives a default FontSpec.
        pieces.addTokens (value.toString(), "-", {});
        if (pieces.size() < 2)
            return {};

        FontSpec spec (pieces[0], toFloat (toDouble (pieces[1].getDoubleValue())), 0);
        if (pieces.size() >= 3)
        {
            const auto style = pieces[2].toLowerCase();
            // The style bits combine: "bolditalic" sets both, giving 3.
            if (style.contains ("bold"))    spec.style |= 1;
            if (style.contains ("italic"))  spec.style |= 2;
        }
        return spec;
    }

    AnchorValue parseAnchorValue (const juce::var& value)
    {
        // A number becomes a fixed position. A string without "|" is read as a number, so "12.5"
        // gives 12.5 and other text gives 0.
        if (value.isInt() || value.isInt64() || value.isDouble())
            return toFloat (toDouble (value));

        if (! value.isString())
            return 0.0f;

        const auto text = value.toString();
        if (! text.containsChar ('|'))
            return toFloat (toDouble (text.getDoubleValue()));

        juce::StringArray pieces;
        pieces.addTokens (text, "|", {});
        if (pieces.size() != 2)
            return 0.0f;

        // "header|8" gives a reference to "header" with an offset of 8.
        return AnchorReference { pieces[0], toFloat (toDouble (pieces[1].getDoubleValue())) };
    }

    Anchors parseAnchors (const juce::var& value)
    {
        Anchors anchors;
        const auto* obj = value.getDynamicObject();
        if (obj == nullptr)
            return anchors;

        // Only sides present in the object are set; a value that is not an object leaves all four
        // unset.
        const auto readSide = [obj] (const char* key, std::optional<AnchorValue>& side)
        {
            if (const auto* v = findValue (*obj, key))
                side = parseAnchorValue (*v);
        };
        readSide ("left", anchors.left);
        readSide ("top", anchors.top);
        readSide ("right", anchors.right);
        readSide ("bottom", anchors.bottom);
        return anchors;
    }

    int parseBlendMode (const juce::String& name)
    {
        static const std::array<const char*, 25> names {
            "normal", "lighten", "darken", "multiply", "average", "add", "subtract", "difference",
            "negation", "screen", "exclusion", "overlay", "softlight", "hardlight", "colordodge",
            "colorburn", "lineardodge", "linearburn", "linearlight", "vividlight", "pinlight",
            "hardmix", "reflect", "glow", "phoenix"
        };

        // Matching ignores case ("Multiply" gives 3), and the returned code is the index in the
        // table. Unknown names give 0, the same as "normal".
        const auto lower = name.toLowerCase();
        for (size_t i = 0; i < names.size(); ++i)
            if (lower == names[i])
                return static_cast<int> (i);
        return 0;
    }

    std::optional<std::vector<juce::String>> parseStringList (const juce::var& value)
    {
        const auto* array = value.getArray();
        // nullopt for anything that is not an array, so an absent list stays distinct from an
        // empty one.
        if (array == nullptr)
            return std::nullopt;

        std::vector<juce::String> texts;
        texts.reserve (static_cast<size_t> (array->size()));
        for (const auto& element : *array)
            texts.push_back (element.toString());
        return texts;
    }

    AssetRef parseAssetRef (const juce::var& value, int kind)
    {
        return AssetRef::named (value.toString(), kind);
    }
}
