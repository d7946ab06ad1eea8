// Component kinds, the definition records' start states and special keys, and the layering
// that the definition lookups build on.

#include "theme/ComponentDefinitionParsers.h"

#include <gtest/gtest.h>

using namespace Theme;

namespace
{
    // Parses the text as JSON and flags a non-object result, but still returns it. Every text
    // passed here is an object literal because obj dereferences the object pointer directly.
    juce::var json (const char* text)
    {
        auto v = juce::JSON::parse (text);
        EXPECT_TRUE (v.isObject()) << text;
        return v;
    }

    // The reference points into the object owned by v. In calls like obj (json (...)), the
    // temporary var lives to the end of the full expression, which covers the parser call that
    // reads it.
    const juce::DynamicObject& obj (const juce::var& v)  { return *v.getDynamicObject(); }

    // Shorthand for a palette reference by name, the form the parsers give their default colours.
    ColourValue ref (const char* name)  { return ColourValue::reference (name); }
    // Builds juce::String vectors from literals so list fields compare with EXPECT_EQ.
    std::vector<juce::String> texts (std::initializer_list<const char*> items)  { return { items.begin(), items.end() }; }
}

// Type names match exactly and are case-sensitive. "image" is the only alias. Anything
// unrecognised, including "", a miscased name and "custom" itself, parses as custom.
TEST (ComponentDefinitions, TypeNamesAreExactAndImageIsAnAlias)
{
    // "Slider" and "comboBox" differ from real names only in case, so they pin the match as
    // case-sensitive.
    const struct { const char* text; ComponentType type; } names[] {
        { "slider", ComponentType::slider },          { "button", ComponentType::button },
        { "label", ComponentType::label },            { "combobox", ComponentType::combobox },
        { "meter", ComponentType::meter },            { "groupbox", ComponentType::groupbox },
        { "staticImage", ComponentType::staticImage }, { "image", ComponentType::staticImage },
        { "panelLink", ComponentType::panelLink },    { "slotContainer", ComponentType::slotContainer },
        { "Slider", ComponentType::custom },          { "comboBox", ComponentType::custom },
        { "", ComponentType::custom },                { "custom", ComponentType::custom },
    };
    for (const auto& n : names)
        EXPECT_EQ (parseComponentType (n.text), n.type) << n.text;

    EXPECT_EQ (getComponentTypeName (ComponentType::staticImage), "staticImage");
    EXPECT_EQ (getComponentTypeName (ComponentType::slotContainer), "slotContainer");
    EXPECT_EQ (getComponentTypeName (ComponentType::custom), "custom");
    // Values outside the enumerators, above and below, name themselves "custom" rather than
    // failing.
    EXPECT_EQ (getComponentTypeName (static_cast<ComponentType> (42)), "custom");
    EXPECT_EQ (getComponentTypeName (static_cast<ComponentType> (-1)), "custom");
    // Round trip over the integer values 0 to 8. Each must name itself and parse back to the same
    // value, so staticImage must be named "staticImage" and not its alias "image".
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (parseComponentType (getComponentTypeName (static_cast<ComponentType> (i))), static_cast<ComponentType> (i));
}

// Parsing an empty object gives each kind its own start state. Most kinds fill size, colours and
// fonts with built-in values, while meter, panel link and slider pack records leave every field
// unset.
TEST (ComponentDefinitions, StartStatesDifferByKind)
{
    // One empty object serves every parser below; it outlives each obj reference taken from it.
    const auto empty = json ("{}");

    const auto slider = Parsers::parseSliderDefinition (obj (empty));
    EXPECT_EQ (slider.width, 60.0f);
    EXPECT_EQ (slider.height, 60.0f);
    EXPECT_EQ (slider.trackColor, ref ("foreground"));
    EXPECT_EQ (slider.thumbColor, ref ("primary"));
    EXPECT_EQ (slider.fillColor, ref ("primary"));
    EXPECT_EQ (slider.textColor, ref ("text"));
    EXPECT_EQ (slider.min, 0.0);
    EXPECT_EQ (slider.max, 1.0);
    EXPECT_EQ (slider.defaultValue, 0.5);
    EXPECT_EQ (slider.interval, 0.01);
    EXPECT_EQ (slider.skew, 1.0);
    EXPECT_EQ (slider.mouseDragSensitivity, 1.0f);
    EXPECT_EQ (slider.textBoxWidth, 60.0f);
    EXPECT_EQ (slider.textBoxHeight, 20.0f);
    EXPECT_EQ (slider.textBoxYOffset, 65.0f);
    // A FontSpec holds family, size and a style code. "bold" in a font string gives code 1 in the
    // special-keys test, and these defaults use 0.
    EXPECT_EQ (slider.textFont, FontSpec ("Inter", 13.0f, 0));
    EXPECT_EQ (slider.outlineColor, ref ("foreground"));
    // Each operand is an optional, so || over them is false only when none holds a value.
    EXPECT_FALSE (slider.lookAndFeel || slider.x || slider.fillHoverColor || slider.asset || slider.assetRef
                  || slider.snapPoints || slider.anchors || slider.dropdownOptions || slider.backgroundColor);

    const auto button = Parsers::parseButtonDefinition (obj (empty));
    EXPECT_EQ (button.width, 80.0f);
    EXPECT_EQ (button.height, 30.0f);
    EXPECT_EQ (button.backgroundColor, ref ("foreground"));
    EXPECT_EQ (button.hoverColor, ref ("primary"));
    EXPECT_EQ (button.font, FontSpec ("Inter", 14.0f, 0));
    EXPECT_FALSE (button.asset || button.text || button.lookAndFeel);

    const auto label = Parsers::parseLabelDefinition (obj (empty));
    EXPECT_EQ (label.width, 100.0f);
    EXPECT_EQ (label.height, 20.0f);
    EXPECT_EQ (label.font, FontSpec ("Inter", 14.0f, 0));

    // An empty "options" array parses to an empty list, not to an unset field.
    const auto combo = Parsers::parseComboBoxDefinition (obj (json (R"({"panel": "p", "options": []})")));
    EXPECT_EQ (combo.width, 120.0f);
    EXPECT_EQ (combo.height, 25.0f);
    EXPECT_EQ (combo.options, std::vector<juce::String>());

    const auto group = Parsers::parseGroupBoxDefinition (obj (empty));
    EXPECT_EQ (group.width, 200.0f);
    EXPECT_EQ (group.height, 200.0f);
    // The group box background default is a literal ARGB colour, not a palette reference like the
    // other defaults.
    EXPECT_EQ (group.backgroundColor, ColourValue::literal (juce::Colour (0x802e2e2e)));
    EXPECT_EQ (group.borderColor, ref ("foreground"));

    // Meter fields take exactly what is given; unspecified ones stay unset.
    const auto meter = Parsers::parseMeterDefinition (obj (json (R"({"x": 785, "y": 24, "width": 7, "height": 338})")));
    EXPECT_EQ (meter.x, 785.0f);
    EXPECT_EQ (meter.height, 338.0f);
    // Meter parsing adds no built-in values. Thresholds, flags and radius come only from
    // defaultMeterDefinition when layers are overlaid.
    EXPECT_FALSE (meter.peakColor || meter.warningThreshold || meter.showPeak || meter.cornerRadius || meter.backgroundColor);

    const auto image = Parsers::parseStaticImageDefinition (obj (empty));
    EXPECT_EQ (image.width, 100.0f);
    EXPECT_EQ (image.height, 100.0f);
    EXPECT_EQ (image.preserveAspectRatio, true);
    EXPECT_EQ (image.scaleToFit, true);
    EXPECT_FALSE (image.asset || image.opacity || image.x);

    const auto link = Parsers::parsePanelLinkDefinition (obj (empty));
    // Panel links and slider packs also start with every checked field unset.
    EXPECT_FALSE (link.width || link.textFont || link.hoverColor);
    const auto pack = Parsers::parseSliderPackDefinition (obj (empty));
    EXPECT_FALSE (pack.width || pack.numSliders || pack.textFont || pack.parameterIDs);
}

// Each key type is checked against its own coercion rules.
TEST (ComponentDefinitions, SpecialKeysFollowTheirOwnRules)
{
    // One slider entry holds mixed-type values to show each key's coercion.
    const auto slider = Parsers::parseSliderDefinition (obj (json (R"({
        "asset": 5, "snapPoints": [0, 0.5, "a", true], "dropdownOptions": [1, "a"],
        "filmstripBlendMode": "Multiply", "textFont": "Mono-12-bold", "TextColor": "#FF000000",
        "width": null, "anchors": {"left": 3} })")));
    // A numeric asset is turned into the text "5" and also fills assetRef, as a filmstrip kind.
    EXPECT_EQ (slider.asset, juce::String ("5"));
    EXPECT_EQ (slider.assetRef, AssetRef::named ("5", AssetRef::kindFilmstrip));
    // Only numeric snap points survive: 0 and 0.5 are kept, while "a" and true are dropped. Each
    // kept point pairs with 0.01.
    EXPECT_EQ (slider.snapPoints, (std::vector<SnapPoint> { { 0.0, 0.01 }, { 0.5, 0.01 } }));
    // Dropdown options turn every entry into text, so 1 becomes "1".
    EXPECT_EQ (slider.dropdownOptions, texts ({ "1", "a" }));
    // The blend mode name "Multiply" maps to the number 3.
    EXPECT_EQ (slider.filmstripBlendMode, 3);
    // "Mono-12-bold" splits at the dashes into family "Mono", size 12 and style code 1.
    EXPECT_EQ (slider.textFont, FontSpec ("Mono", 12.0f, 1));
    // "TextColor" differs from "textColor" only in case, so it is ignored and the default stays.
    EXPECT_EQ (slider.textColor, ref ("text")) << "keys are case-sensitive";
    // A null value still counts as present, so width becomes 0 instead of keeping the default 60.
    EXPECT_EQ (slider.width, 0.0f) << "null is present and reads as 0";
    EXPECT_EQ (slider.anchors->left, AnchorValue (3.0f));

    // Non-array list keys behave differently. snapPoints becomes an empty list, while
    // dropdownOptions stays unset.
    const auto notLists = Parsers::parseSliderDefinition (obj (json (R"({"snapPoints": "0.5", "dropdownOptions": "a"})")));
    EXPECT_EQ (notLists.snapPoints, std::vector<SnapPoint>());
    EXPECT_FALSE (notLists.dropdownOptions.has_value());

    // A button asset must be text. A number leaves it unset, unlike a slider's, and a text asset
    // becomes an image-kind reference.
    EXPECT_FALSE (Parsers::parseButtonDefinition (obj (json (R"({"asset": 5})"))).asset.has_value());
    EXPECT_EQ (Parsers::parseButtonDefinition (obj (json (R"({"asset": "Power"})"))).asset, AssetRef::named ("Power", AssetRef::kindImage));

    // An object label is parsed as a full label record with label start values. A non-object label
    // leaves it unset. Both meter assets become filmstrip-kind references, and the number 7 is
    // turned into text.
    const auto meter = Parsers::parseMeterDefinition (obj (json (R"({"label": {}, "asset": "Strip", "peakHoldAsset": 7})")));
    ASSERT_TRUE (meter.label.has_value());
    EXPECT_EQ (meter.label->width, 100.0f);
    EXPECT_EQ (meter.label->height, 20.0f);
    EXPECT_EQ (meter.label->textColor, ref ("text"));
    EXPECT_EQ (meter.label->font, FontSpec ("Inter", 14.0f, 0));
    EXPECT_EQ (meter.asset, AssetRef::named ("Strip", AssetRef::kindFilmstrip));
    EXPECT_EQ (meter.peakHoldAsset, AssetRef::named ("7", AssetRef::kindFilmstrip));
    EXPECT_FALSE (Parsers::parseMeterDefinition (obj (json (R"({"label": "L"})"))).label.has_value());

    // A lower-case "screen" blend mode maps to 9. An explicit false overrides the scaleToFit
    // default of true.
    const auto image = Parsers::parseStaticImageDefinition (obj (json (R"({"asset": "Logo", "blendMode": "screen", "scaleToFit": false})")));
    EXPECT_EQ (image.asset, AssetRef::named ("Logo", AssetRef::kindImage));
    EXPECT_EQ (image.blendMode, 9);
    EXPECT_EQ (image.scaleToFit, false);

    // A panel link keeps textFont as its raw text rather than splitting it into a FontSpec.
    EXPECT_EQ (Parsers::parsePanelLinkDefinition (obj (json (R"({"textFont": "Inter-14-plain"})"))).textFont, juce::String ("Inter-14-plain"));

    // Group box component names and the label are turned into text, so 2 becomes "2" and 3 becomes
    // "3".
    const auto group = Parsers::parseGroupBoxDefinition (obj (json (R"({"components": ["a", 2], "label": 3})")));
    EXPECT_EQ (group.components, texts ({ "a", "2" }));
    EXPECT_EQ (group.label, juce::String ("3"));

    // Slider pack parameterIDs must be an array. "Inter-9" has no style part and gets code 0. Text
    // "4" is read as the number 4.
    const auto pack = Parsers::parseSliderPackDefinition (obj (json (R"({"parameterIDs": "a", "textFont": "Inter-9", "numSliders": "4"})")));
    EXPECT_FALSE (pack.parameterIDs.has_value());
    EXPECT_EQ (pack.textFont, FontSpec ("Inter", 9.0f, 0));
    EXPECT_EQ (pack.numSliders, 4);
}

TEST (ComponentDefinitions, LayersOverlaySetFieldsAndAnchorsWhole)
{
    // A "slider" type entry and a control's own entry that sets only the width.
    const auto typeEntry = Parsers::parseSliderDefinition (obj (json (R"({"trackColor": "#FF112233", "lookAndFeel": "bar", "anchors": {"left": 1, "right": 2}})")));
    // Parsed on its own, this entry also carries the slider's built-in values for every
    // non-optional field.
    const auto ownEntry = Parsers::parseSliderDefinition (obj (json (R"({"width": 90, "anchors": {"left": 5}})")));

    // Layers are applied in order: defaults, then the type entry, then the control's own entry. An
    // optional field is copied only when it is set. A non-optional field is always copied, so the
    // later layer wins even with a start value.
    auto result = defaultSliderDefinition();
    overlaySetFields (result, typeEntry);
    overlaySetFields (result, ownEntry);
    EXPECT_EQ (result.width, 90.0f);
    EXPECT_EQ (result.trackColor, ref ("foreground")) << "the own entry carries the built-in default";
    EXPECT_EQ (result.lookAndFeel, juce::String ("bar")) << "no built-in default: the type entry's value reaches through";
    // The own entry's anchors {left: 5} replace the type entry's anchors whole, so its right: 2 is
    // lost.
    EXPECT_EQ (result.anchors->left, AnchorValue (5.0f));
    EXPECT_FALSE (result.anchors->right.has_value()) << "anchors replace the layer below whole";

    // Meter entries start empty, so every field layers.
    const auto meterType = Parsers::parseMeterDefinition (obj (json (R"({"peakColor": "#FF010203", "label": {"text": "L"}})")));
    const auto meterOwn = Parsers::parseMeterDefinition (obj (json (R"({"x": 785, "y": 24, "width": 7, "height": 338, "label": {"width": 3}})")));
    auto meter = defaultMeterDefinition();
    overlaySetFields (meter, meterType);
    overlaySetFields (meter, meterOwn);
    EXPECT_EQ (meter.peakColor, ColourValue::literal (juce::Colour (0xff010203)));
    EXPECT_EQ (meter.width, 7.0f);
    EXPECT_EQ (meter.warningThreshold, -6.0f);
    EXPECT_EQ (meter.criticalThreshold, -3.0f);
    EXPECT_EQ (meter.cornerRadius, 2.0f);
    EXPECT_EQ (meter.showPeak, true);
    EXPECT_EQ (meter.showRMS, true);
    EXPECT_EQ (meter.label->width, 3.0f);
    EXPECT_FALSE (meter.label->text.has_value()) << "a label replaces the label below whole";

    // Width 80 comes from both the default and the entry's own start value, so one overlay leaves
    // it at 80.
    auto button = defaultButtonDefinition();
    overlaySetFields (button, Parsers::parseButtonDefinition (obj (json (R"({"asset": "A", "height": 12})"))));
    EXPECT_EQ (button.asset, AssetRef::named ("A", AssetRef::kindImage));
    EXPECT_EQ (button.height, 12.0f);
    EXPECT_EQ (button.width, 80.0f);
}
