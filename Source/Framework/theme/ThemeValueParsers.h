#pragma once

// Readers of the theme's scalar values. None of them fails: a value of the wrong form
// becomes a defined fallback, and a reader whose key is absent leaves its output untouched,
// so it never clears what an earlier step set.

#include "Anchors.h"
#include "AssetRef.h"
#include "ColourValue.h"
#include "FontSpec.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace Theme::Parsers
{
    /** The value of a key that is present (JSON null included), or nullptr when absent. */
    const juce::var* findValue (const juce::DynamicObject& obj, const char* key);

    /** The object's properties in document order (JUCE 7 offers them only on a mutable object). */
    inline const juce::NamedValueSet& propertiesOf (const juce::DynamicObject& obj)
    {
        return const_cast<juce::DynamicObject&> (obj).getProperties();
    }

    void readBool   (const juce::DynamicObject& obj, const char* key, std::optional<bool>& out);
    void readInt    (const juce::DynamicObject& obj, const char* key, std::optional<int>& out);
    void readFloat  (const juce::DynamicObject& obj, const char* key, std::optional<float>& out);
    void readDouble (const juce::DynamicObject& obj, const char* key, std::optional<double>& out);
    void readString (const juce::DynamicObject& obj, const char* key, std::optional<juce::String>& out);
    void readColour (const juce::DynamicObject& obj, const char* key, std::optional<ColourValue>& out);

    /** Conversions behind the readers, for values already found. Numbers that are not finite
        read as 0, and integers saturate instead of wrapping. */
    bool toBool (const juce::var& v);
    int toInt (const juce::var& v);
    double toDouble (const juce::var& v);
    float toFloat (double d);

    ColourValue parseColourValue (const juce::String& text);
    FontSpec parseFontSpec (const juce::var& value);
    AnchorValue parseAnchorValue (const juce::var& value);
    Anchors parseAnchors (const juce::var& value);
    int parseBlendMode (const juce::String& name);

    /** The texts of a JSON array's elements in order, or nothing when the value is no array. */
    std::optional<std::vector<juce::String>> parseStringList (const juce::var& value);

    /** The value's text as an asset reference of the given kind (frames 0, vertical). */
    AssetRef parseAssetRef (const juce::var& value, int kind);
}
