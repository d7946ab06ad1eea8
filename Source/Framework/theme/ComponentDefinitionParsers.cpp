/*
 * Reads theme JSON entries into the typed definition record of each component kind, and merges
 * layered slider, button and meter records. Each kind has one field table, built once on first
 * use, that pairs JSON keys with record members. Parsing runs readInto over that table through
 * readFrom. Overlaying runs overlayInto over the same table through overlaySetFields, so a key
 * added to the slider, button or meter table is both read and merged. A parse starts from a record
 * of defaults, and the entry's keys replace only what they name. Custom entries give their own
 * read and overlay steps where a key needs more than a plain copy.
 */
#include "ComponentDefinitionParsers.h"

#include "ThemeFieldTable.h"

namespace Theme
{
    using namespace Theme::Fields;

    namespace
    {
        // The slider table is a function-local static, initialised once and thread-safely on the
        // first call under C++11 rules. The returned reference stays valid for the rest of the
        // program, so every parse and overlay shares one instance. backgroundColor and
        // outlineColor are listed with no key, so no entry key names them in this table.
        const Table<SliderDefinition>& sliderFields()
        {
            using R = SliderDefinition;
            static const Table<R> table {
                field ("lookAndFeel", &R::lookAndFeel),
                field ("panel", &R::panel),
                field ("sortOrder", &R::sortOrder),
                field ("visible", &R::visible),
                field ("width", &R::width),
                field ("height", &R::height),
                field ("x", &R::x),
                field ("y", &R::y),
                field ("trackColor", &R::trackColor),
                field ("thumbColor", &R::thumbColor),
                field ("fillColor", &R::fillColor),
                field ("fillHoverColor", &R::fillHoverColor),
                field ("textColor", &R::textColor),
                field ("min", &R::min),
                field ("max", &R::max),
                field ("defaultValue", &R::defaultValue),
                field ("interval", &R::interval),
                field ("skew", &R::skew),
                field ("mouseDragSensitivity", &R::mouseDragSensitivity),
                field ("barWidth", &R::barWidth),
                field ("textBoxWidth", &R::textBoxWidth),
                field ("textBoxHeight", &R::textBoxHeight),
                field ("textBoxYOffset", &R::textBoxYOffset),
                field ("textFont", &R::textFont),
                field ("textEditorBackgroundColor", &R::textEditorBackgroundColor),
                field ("textEditorTextColor", &R::textEditorTextColor),
                field ("textEditorHighlightColor", &R::textEditorHighlightColor),
                field ("textEditorHighlightedTextColor", &R::textEditorHighlightedTextColor),
                field ("textEditorOutlineColor", &R::textEditorOutlineColor),
                field ("textEditorFocusedOutlineColor", &R::textEditorFocusedOutlineColor),
                field ("textEditorCornerRadius", &R::textEditorCornerRadius),
                custom<R> ("asset",
                           [] (const juce::var& value, R& slider)
                           {
                               // One key fills two members. asset keeps the value as text, via
                               // toString of whatever came. assetRef holds the same value parsed
                               // as a filmstrip reference.
                               slider.asset = value.toString();
                               slider.assetRef = Parsers::parseAssetRef (value, AssetRef::kindFilmstrip);
                           },
                           [] (const R& layer, R& result)
                           {
                               // The two members are overlaid separately, so a layer that set only
                               // one of them leaves the other as result already had it.
                               if (layer.asset)     result.asset = layer.asset;
                               if (layer.assetRef)  result.assetRef = layer.assetRef;
                           }),
                field ("filmstripOpacity", &R::filmstripOpacity),
                field ("filmstripScale", &R::filmstripScale),
                blendModeField ("filmstripBlendMode", &R::filmstripBlendMode),
                field ("blurRadius", &R::blurRadius),
                field ("toggleTextOff", &R::toggleTextOff),
                field ("toggleTextOn", &R::toggleTextOn),
                field ("toggleTextActiveColor", &R::toggleTextActiveColor),
                field ("dropdownOptions", &R::dropdownOptions),
                field ("textAlign", &R::textAlign),
                field ("minLabel", &R::minLabel),
                field ("maxLabel", &R::maxLabel),
                field ("anchors", &R::anchors),
                custom<R> ("snapPoints",
                           [] (const juce::var& value, R& slider)
                           {
                               // Set whenever present: numbers become points, anything else is skipped.
                               std::vector<SnapPoint> points;
                               // A value that is not an array yields an empty list, and that empty
                               // list still replaces any points set before.
                               if (const auto* array = value.getArray())
                                   for (const auto& element : *array)
                                       if (element.isInt() || element.isInt64() || element.isDouble())
                                           points.push_back ({ Parsers::toDouble (element), 0.01 });
                               // Example: [0, 0.5, "mid", 1] gives three points, 0, 0.5 and 1,
                               // each paired with 0.01. The string is dropped. The list replaces
                               // snapPoints rather than adding to it.
                               slider.snapPoints = std::move (points);
                           },
                           overlayOf (&R::snapPoints)),
                unkeyed (&R::backgroundColor),
                unkeyed (&R::outlineColor),
            };
            return table;
        }

        // Unlike the slider, the button keeps a single asset member holding the parsed image
        // reference, with no raw-text copy.
        const Table<ButtonDefinition>& buttonFields()
        {
            using R = ButtonDefinition;
            static const Table<R> table {
                field ("lookAndFeel", &R::lookAndFeel),
                field ("panel", &R::panel),
                field ("width", &R::width),
                field ("height", &R::height),
                field ("x", &R::x),
                field ("y", &R::y),
                field ("backgroundColor", &R::backgroundColor),
                field ("hoverColor", &R::hoverColor),
                field ("textColor", &R::textColor),
                field ("text", &R::text),
                field ("font", &R::font),
                field ("anchors", &R::anchors),
                custom<R> ("asset",
                           [] (const juce::var& value, R& button)
                           {
                               // Only a string is parsed. Any other value leaves asset as it was,
                               // which after defaultButtonDefinition means unset.
                               if (value.isString())
                                   button.asset = Parsers::parseAssetRef (value, AssetRef::kindImage);
                           },
                           overlayOf (&R::asset)),
                field ("filmstripOpacity", &R::filmstripOpacity),
                field ("filmstripScale", &R::filmstripScale),
                field ("blurRadius", &R::blurRadius),
                blendModeField ("filmstripBlendMode", &R::filmstripBlendMode),
            };
            return table;
        }

        // Reached by parseLabelDefinition for top-level labels and also by the meter's label key
        // for nested label objects.
        const Table<LabelDefinition>& labelFields()
        {
            using R = LabelDefinition;
            static const Table<R> table {
                field ("panel", &R::panel),
                field ("width", &R::width),
                field ("height", &R::height),
                field ("x", &R::x),
                field ("y", &R::y),
                field ("textColor", &R::textColor),
                field ("text", &R::text),
                field ("font", &R::font),
                field ("anchors", &R::anchors),
            };
            return table;
        }

        // Has no panel, visible or sortOrder key, so a combo box entry cannot set those here.
        const Table<ComboBoxDefinition>& comboBoxFields()
        {
            using R = ComboBoxDefinition;
            static const Table<R> table {
                field ("lookAndFeel", &R::lookAndFeel),
                field ("width", &R::width),
                field ("height", &R::height),
                field ("x", &R::x),
                field ("y", &R::y),
                field ("backgroundColor", &R::backgroundColor),
                field ("textColor", &R::textColor),
                field ("font", &R::font),
                field ("options", &R::options),
                field ("anchors", &R::anchors),
            };
            return table;
        }

        // assetField reads both asset and peakHoldAsset as filmstrip references. Frame counts and
        // scale are separate plain keys.
        const Table<MeterDefinition>& meterFields()
        {
            using R = MeterDefinition;
            static const Table<R> table {
                field ("enabled", &R::enabled),
                field ("panel", &R::panel),
                field ("width", &R::width),
                field ("height", &R::height),
                field ("x", &R::x),
                field ("y", &R::y),
                field ("backgroundColor", &R::backgroundColor),
                field ("peakColor", &R::peakColor),
                field ("rmsColor", &R::rmsColor),
                field ("warningColor", &R::warningColor),
                field ("criticalColor", &R::criticalColor),
                field ("peakHoldColor", &R::peakHoldColor),
                field ("clipIndicatorColor", &R::clipIndicatorColor),
                field ("textColor", &R::textColor),
                field ("tickMarkColor", &R::tickMarkColor),
                field ("overColor", &R::overColor),
                field ("glowColor", &R::glowColor),
                field ("warningThreshold", &R::warningThreshold),
                field ("criticalThreshold", &R::criticalThreshold),
                field ("minDb", &R::minDb),
                field ("maxDb", &R::maxDb),
                field ("referenceLevel", &R::referenceLevel),
                field ("cornerRadius", &R::cornerRadius),
                field ("showPeak", &R::showPeak),
                field ("showRMS", &R::showRMS),
                field ("showPeakHold", &R::showPeakHold),
                field ("showClipIndicator", &R::showClipIndicator),
                field ("showValueText", &R::showValueText),
                field ("peakHoldThickness", &R::peakHoldThickness),
                field ("inverted", &R::inverted),
                field ("orientation", &R::orientation),
                field ("attackTimeMs", &R::attackTimeMs),
                field ("releaseTimeMs", &R::releaseTimeMs),
                field ("peakHoldTimeMs", &R::peakHoldTimeMs),
                field ("ballisticsPreset", &R::ballisticsPreset),
                field ("lookAndFeel", &R::lookAndFeel),
                assetField ("asset", &R::asset, AssetRef::kindFilmstrip),
                field ("filmstripFrames", &R::filmstripFrames),
                field ("filmstripScale", &R::filmstripScale),
                field ("filmstripZeroFrame", &R::filmstripZeroFrame),
                assetField ("peakHoldAsset", &R::peakHoldAsset, AssetRef::kindFilmstrip),
                field ("peakHoldFilmstripFrames", &R::peakHoldFilmstripFrames),
                custom<R> ("label",
                           [] (const juce::var& value, R& meter)
                           {
                               // Only an object value is read. Its keys go over the label defaults
                               // (100 by 20, colour "text", Inter 14), so a label given as {}
                               // still gets those. Any other value leaves label as before.
                               if (const auto* obj = value.getDynamicObject())
                                   meter.label = Parsers::parseLabelDefinition (*obj);
                           },
                           overlayOf (&R::label)),
                field ("anchors", &R::anchors),
            };
            return table;
        }

        // Parsed from defaultGroupBoxDefinition, so a group box whose entry names no colours keeps
        // the default literal background and the "foreground" border.
        const Table<GroupBoxDefinition>& groupBoxFields()
        {
            using R = GroupBoxDefinition;
            static const Table<R> table {
                field ("width", &R::width),
                field ("height", &R::height),
                field ("x", &R::x),
                field ("y", &R::y),
                field ("backgroundColor", &R::backgroundColor),
                field ("borderColor", &R::borderColor),
                field ("label", &R::label),
                field ("components", &R::components),
                field ("anchors", &R::anchors),
            };
            return table;
        }

        // asset is read as an image reference here, while the slider and meter tables read theirs
        // as filmstrips.
        const Table<StaticImageDefinition>& staticImageFields()
        {
            using R = StaticImageDefinition;
            static const Table<R> table {
                field ("panel", &R::panel),
                field ("width", &R::width),
                field ("height", &R::height),
                field ("x", &R::x),
                field ("y", &R::y),
                assetField ("asset", &R::asset, AssetRef::kindImage),
                field ("preserveAspectRatio", &R::preserveAspectRatio),
                field ("scaleToFit", &R::scaleToFit),
                field ("opacity", &R::opacity),
                blendModeField ("blendMode", &R::blendMode),
                field ("blurRadius", &R::blurRadius),
                field ("anchors", &R::anchors),
            };
            return table;
        }

        // Parsed from a plain PanelLinkDefinition, so any key the entry leaves out stays at that
        // record's own initial value.
        const Table<PanelLinkDefinition>& panelLinkFields()
        {
            using R = PanelLinkDefinition;
            static const Table<R> table {
                field ("width", &R::width),
                field ("height", &R::height),
                field ("x", &R::x),
                field ("y", &R::y),
                field ("hoverColor", &R::hoverColor),
                field ("hoverOpacity", &R::hoverOpacity),
                field ("borderColor", &R::borderColor),
                field ("borderWidth", &R::borderWidth),
                field ("cornerRadius", &R::cornerRadius),
                field ("textColor", &R::textColor),
                field ("textFont", &R::textFont),
                field ("anchors", &R::anchors),
            };
            return table;
        }

        // Like panel links, slider packs have no default function; an entry without numSliders or
        // parameterIDs leaves them at the plain record's values.
        const Table<SliderPackDefinition>& sliderPackFields()
        {
            using R = SliderPackDefinition;
            static const Table<R> table {
                field ("width", &R::width),
                field ("height", &R::height),
                field ("x", &R::x),
                field ("y", &R::y),
                field ("numSliders", &R::numSliders),
                field ("barWidth", &R::barWidth),
                field ("spacing", &R::spacing),
                field ("trackColor", &R::trackColor),
                field ("fillColor", &R::fillColor),
                field ("fillHoverColor", &R::fillHoverColor),
                field ("textColor", &R::textColor),
                field ("showValueText", &R::showValueText),
                field ("textHeight", &R::textHeight),
                field ("textFont", &R::textFont),
                field ("parameterIDs", &R::parameterIDs),
                field ("anchors", &R::anchors),
            };
            return table;
        }

        // Takes start by value, so the caller's defaults are copied and never altered. readInto
        // writes the entry's keys into the copy, and members whose keys are absent keep their
        // start values. Example: parseButtonDefinition on {"width": 120} returns width 120 with
        // height 30, hover colour "primary" and the other button defaults.
        template <typename Record>
        Record readFrom (Record start, const juce::DynamicObject& entry, const Table<Record>& table)
        {
            readInto (entry, table, start);
            return start;
        }
    }

    // Each colour string goes through ColourValue's const char* constructor, so it is a reference
    // to a palette or global colour, resolved at use and keeping its own alpha. A range of 0 to 1
    // with interval 0.01 gives 101 selectable values, starting at 0.5.
    SliderDefinition defaultSliderDefinition()
    {
        SliderDefinition d;
        d.width = 60.0f;
        d.height = 60.0f;
        d.trackColor = "foreground";
        d.thumbColor = "primary";
        d.fillColor = "primary";
        d.textColor = "text";
        d.min = 0.0;
        d.max = 1.0;
        d.defaultValue = 0.5;
        d.interval = 0.01;
        d.skew = 1.0;
        d.mouseDragSensitivity = 1.0f;
        d.textBoxWidth = 60.0f;
        d.textBoxHeight = 20.0f;
        d.textBoxYOffset = 65.0f;
        d.textFont = FontSpec ("Inter", 13.0f, 0);
        d.outlineColor = "foreground";
        return d;
    }

    // The button's size and colours here are what an entry naming none of them gets from
    // parseButtonDefinition.
    ButtonDefinition defaultButtonDefinition()
    {
        ButtonDefinition d;
        d.width = 80.0f;
        d.height = 30.0f;
        d.backgroundColor = "foreground";
        d.hoverColor = "primary";
        d.textColor = "text";
        d.font = FontSpec ("Inter", 14.0f, 0);
        return d;
    }

    LabelDefinition defaultLabelDefinition()
    {
        LabelDefinition d;
        d.width = 100.0f;
        d.height = 20.0f;
        d.textColor = "text";
        d.font = FontSpec ("Inter", 14.0f, 0);
        return d;
    }

    ComboBoxDefinition defaultComboBoxDefinition()
    {
        ComboBoxDefinition d;
        d.width = 120.0f;
        d.height = 25.0f;
        d.backgroundColor = "foreground";
        d.textColor = "text";
        d.font = FontSpec ("Inter", 14.0f, 0);
        return d;
    }

    // parseMeterDefinition does not begin from these values; it starts from a plain
    // MeterDefinition. The literal colours carry alpha -1, so each keeps the alpha from its own
    // ARGB value.
    MeterDefinition defaultMeterDefinition()
    {
        MeterDefinition d;
        d.width = 30.0f;
        d.height = 200.0f;
        d.backgroundColor = "background";
        d.peakColor = ColourValue::literal (juce::Colour (0xff4caf50));
        d.rmsColor = ColourValue::literal (juce::Colour (0xff8bc34a));
        d.warningColor = ColourValue::literal (juce::Colour (0xffffeb3b));
        d.criticalColor = ColourValue::literal (juce::Colour (0xfff44336));
        // The warning threshold lies below the critical one, so a rising level passes -6 before it
        // reaches -3.
        d.warningThreshold = -6.0f;
        d.criticalThreshold = -3.0f;
        d.cornerRadius = 2.0f;
        d.showPeak = true;
        d.showRMS = true;
        return d;
    }

    // The background is a literal ARGB colour with no alpha override, so its own alpha byte
    // applies. The border is a palette reference.
    GroupBoxDefinition defaultGroupBoxDefinition()
    {
        GroupBoxDefinition d;
        d.width = 200.0f;
        d.height = 200.0f;
        d.backgroundColor = ColourValue::literal (juce::Colour (0x802e2e2e));
        d.borderColor = "foreground";
        return d;
    }

    // Only slider, button and meter records can be overlaid, each with the same table that parsed
    // it. A member set in layer replaces result's, and an unset one leaves result's alone, as the
    // custom steps show for asset, snapPoints and label. When several layers are applied in turn,
    // the last one to set a member wins.
    void overlaySetFields (SliderDefinition& result, const SliderDefinition& layer)  { overlayInto (layer, sliderFields(), result); }
    void overlaySetFields (ButtonDefinition& result, const ButtonDefinition& layer)  { overlayInto (layer, buttonFields(), result); }
    void overlaySetFields (MeterDefinition& result, const MeterDefinition& layer)    { overlayInto (layer, meterFields(), result); }
}

namespace Theme::Parsers
{
    // Every parse returns a fresh record. The entry is only read, and the static tables are shared
    // across calls.
    SliderDefinition parseSliderDefinition (const juce::DynamicObject& entry)      { return readFrom (defaultSliderDefinition(), entry, sliderFields()); }
    ButtonDefinition parseButtonDefinition (const juce::DynamicObject& entry)      { return readFrom (defaultButtonDefinition(), entry, buttonFields()); }
    LabelDefinition parseLabelDefinition (const juce::DynamicObject& entry)        { return readFrom (defaultLabelDefinition(), entry, labelFields()); }
    ComboBoxDefinition parseComboBoxDefinition (const juce::DynamicObject& entry)  { return readFrom (defaultComboBoxDefinition(), entry, comboBoxFields()); }
    // Begins from MeterDefinition() rather than defaultMeterDefinition, so sizes, colours and
    // thresholds are whatever that plain record holds unless the entry sets them.
    MeterDefinition parseMeterDefinition (const juce::DynamicObject& entry)        { return readFrom (MeterDefinition(), entry, meterFields()); }
    GroupBoxDefinition parseGroupBoxDefinition (const juce::DynamicObject& entry)  { return readFrom (defaultGroupBoxDefinition(), entry, groupBoxFields()); }
    PanelLinkDefinition parsePanelLinkDefinition (const juce::DynamicObject& entry) { return readFrom (PanelLinkDefinition(), entry, panelLinkFields()); }
    SliderPackDefinition parseSliderPackDefinition (const juce::DynamicObject& entry) { return readFrom (SliderPackDefinition(), entry, sliderPackFields()); }

    // This kind has no default function, so its start values are set inline: 100 by 100, aspect
    // ratio kept and scaled to fit. The entry's keys can replace any of them.
    StaticImageDefinition parseStaticImageDefinition (const juce::DynamicObject& entry)
    {
        StaticImageDefinition start;
        start.width = 100.0f;
        start.height = 100.0f;
        start.preserveAspectRatio = true;
        start.scaleToFit = true;
        return readFrom (start, entry, staticImageFields());
    }
}
