#pragma once

// Table-driven reading of theme records. A record type describes its keys once, as a table
// of fields; the same table reads an entry object into the record and overlays one record's
// set fields onto another (the layered definition lookups). The member's type picks how a
// present key is read, so a table row is just a key and a member.

#include "ThemeValueParsers.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace Theme::Fields
{
    template <typename Record>
    struct Field
    {
        const char* key;   // nullptr: a field with no theme key
        std::function<void (const juce::var& value, Record& record)> read;
        std::function<void (const Record& layer, Record& result)> overlay;
    };

    template <typename Record>
    using Table = std::vector<Field<Record>>;

    /** Reads every present key of the table, in table order; absent keys leave their fields. */
    template <typename Record>
    void readInto (const juce::DynamicObject& entry, const Table<Record>& table, Record& record)
    {
        for (const auto& field : table)
            if (field.key != nullptr)
                if (const auto* value = Parsers::findValue (entry, field.key))
                    field.read (*value, record);
    }

    /** Copies every field that layer sets into result; unset fields leave result alone. */
    template <typename Record>
    void overlayInto (const Record& layer, const Table<Record>& table, Record& result)
    {
        for (const auto& field : table)
            if (field.overlay)
                field.overlay (layer, result);
    }

    /** How a present value becomes a field of type T; an empty result leaves the field. */
    template <typename T> struct ValueReader;

    template <> struct ValueReader<float>        { static std::optional<float> read (const juce::var& v)        { return Parsers::toFloat (Parsers::toDouble (v)); } };
    template <> struct ValueReader<double>       { static std::optional<double> read (const juce::var& v)       { return Parsers::toDouble (v); } };
    template <> struct ValueReader<int>          { static std::optional<int> read (const juce::var& v)          { return Parsers::toInt (v); } };
    template <> struct ValueReader<bool>         { static std::optional<bool> read (const juce::var& v)         { return Parsers::toBool (v); } };
    template <> struct ValueReader<juce::String> { static std::optional<juce::String> read (const juce::var& v) { return v.toString(); } };
    template <> struct ValueReader<ColourValue>  { static std::optional<ColourValue> read (const juce::var& v)   { return Parsers::parseColourValue (v.toString()); } };
    template <> struct ValueReader<FontSpec>     { static std::optional<FontSpec> read (const juce::var& v)     { return Parsers::parseFontSpec (v); } };
    template <> struct ValueReader<Anchors>      { static std::optional<Anchors> read (const juce::var& v)      { return Parsers::parseAnchors (v); } };

    template <> struct ValueReader<std::vector<juce::String>>
    {
        static std::optional<std::vector<juce::String>> read (const juce::var& v)  { return Parsers::parseStringList (v); }
    };

    template <typename Record, typename T>
    std::function<void (const Record&, Record&)> overlayOf (std::optional<T> Record::* member)
    {
        return [member] (const Record& layer, Record& result)
        {
            if ((layer.*member).has_value())
                result.*member = layer.*member;
        };
    }

    /** A field read by the plain reader of its type. */
    template <typename Record, typename T>
    Field<Record> field (const char* key, std::optional<T> Record::* member)
    {
        return { key,
                 [member] (const juce::var& value, Record& record)
                 {
                     if (auto read = ValueReader<T>::read (value))
                         record.*member = std::move (*read);
                 },
                 overlayOf (member) };
    }

    /** A text-to-text map, filled only from a JSON object. */
    template <typename Record>
    Field<Record> field (const char* key, std::map<juce::String, juce::String> Record::* member)
    {
        return { key,
                 [member] (const juce::var& value, Record& record)
                 {
                     if (const auto* obj = value.getDynamicObject())
                         for (const auto& property : Parsers::propertiesOf (*obj))
                             (record.*member)[property.name.toString()] = property.value.toString();
                 },
                 [member] (const Record& layer, Record& result)
                 {
                     if (! (layer.*member).empty())
                         result.*member = layer.*member;
                 } };
    }

    /** A blend-mode name, stored as its mode number. */
    template <typename Record>
    Field<Record> blendModeField (const char* key, std::optional<int> Record::* member)
    {
        return { key,
                 [member] (const juce::var& value, Record& record) { record.*member = Parsers::parseBlendMode (value.toString()); },
                 overlayOf (member) };
    }

    /** The value's text as an asset reference of the given kind. */
    template <typename Record>
    Field<Record> assetField (const char* key, std::optional<AssetRef> Record::* member, int kind)
    {
        return { key,
                 [member, kind] (const juce::var& value, Record& record) { record.*member = Parsers::parseAssetRef (value, kind); },
                 overlayOf (member) };
    }

    /** A field no theme key sets, which the layered lookups still carry from layer to layer. */
    template <typename Record, typename T>
    Field<Record> unkeyed (std::optional<T> Record::* member)
    {
        return { nullptr, {}, overlayOf (member) };
    }

    /** A field with its own reading rule; overlay may be empty when no lookup layers it. */
    template <typename Record>
    Field<Record> custom (const char* key,
                          std::function<void (const juce::var&, Record&)> read,
                          std::function<void (const Record&, Record&)> overlay = {})
    {
        return { key, std::move (read), std::move (overlay) };
    }
}
