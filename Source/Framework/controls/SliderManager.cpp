// SliderManager: creating the sliders, finding them, and re-applying the theme.

#include "SliderManager.h"

#include "ModDepthControl.h"
#include "ParameterNaming.h"

#include "look-and-feels/CustomSlider.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/ValueText.h"
#include "processor/FrameworkProcessor.h"
#include "processor/PercentText.h"
#include "theme/ThemeComponentStyling.h"
#include "theme/ThemeManager.h"

#include <cmath>
#include <set>

namespace
{
    /** Parameters of the framework's room and equaliser units that have controls of their own. */
    const std::set<juce::String>& idsWithoutSlider()
    {
        // createSliders skips these exact IDs, whatever their style or theme entry says.
        static const std::set<juce::String> ids {
            "sourcex", "sourcey", "sourcez", "micx", "micy", "micz", "roomx", "roomy", "roomz",
            "micspacing", "micyawoffset", "micyawlockeddir", "wallmatw", "wallmate", "wallmats", "wallmatn",
            "wallmatf", "wallmatc", "eqhpffreq", "eqhpfslope", "eqlowfreq", "eqlowgain", "eqlowqstep",
            "eqmidfreq", "eqmidgain", "eqmidqstep", "eqhighfreq", "eqhighgain", "eqhighqstep", "eqlpffreq",
            "eqlpfslope"
        };
        return ids;
    }

    // A parameter styled as one of these kinds gets no slider from createSliders.
    bool isButtonKind (const juce::String& kind)
    {
        return kind == "button" || kind == "checkbox" || kind == "toggle" || kind == "switch";
    }

    /** What the name of an LFO or envelope parameter says about its slider. */
    struct SourceParameterTraits
    {
        // When non-empty, this replaces the parameter name as the slider's "displayName".
        juce::String displayName;
        juce::String unit;
        // Labels indexed by the slider value rounded to the nearest whole number; when empty, the
        // bridge's menu items are tried instead.
        std::vector<juce::String> options;
        // 9999 is the value when no LFO row matches, and every envelope row uses it.
        int sortOrder = 9999;
        // Percent sliders run 0..100 over the parameter's 0..1 value and are shown with "%".
        bool percent = false;
    };

    // The first row whose suffix ends the ID decides the traits; "lfo2_rate" becomes "Rate" in Hz
    // with sort order 10. An ID matching no row gets default traits, which keep the parameter's
    // own name and unit.
    SourceParameterTraits lfoTraits (const juce::String& id)
    {
        struct Row
        {
            const char* suffix;
            std::vector<juce::String> options;
            const char* displayName;
            int sortOrder;
            const char* unit;
            bool percent;
        };
        // "_div" lists 13 labels, so its values 0 to 12 each show a label.
        static const std::vector<Row> rows {
            { "_wave", { "Sine", "Triangle", "Saw Up", "Saw Dn", "Square", "Random" }, "Wave", 20, "", false },
            { "_sync", { "Free", "Sync" }, "Sync", 0, "", false },
            { "_div", { "8 bar", "4 bar", "2 bar", "1 bar", "1/2", "1/4", "1/8", "1/16", "1/32", "1/4.", "1/8.", "1/4T", "1/8T" },
              "Beats", 10, "", false },
            { "_rate", {}, "Rate", 10, "Hz", false },
            { "_depth", {}, "Depth", 30, "", true },
            { "_bias", {}, "Bias", 40, "", true },
            { "_phase", {}, "Phase", 50, "", true },
            { "_smooth", {}, "Smooth", 60, "", true },
        };
        for (const auto& row : rows)
            if (id.endsWith (row.suffix))
                return { row.displayName, row.unit, row.options, row.sortOrder, row.percent };
        return {};
    }

    // Envelope rows give a name, a unit and the percent flag, but no options, and their sort order
    // is never used, because only LFO sliders store a "themeSortOrder" from their traits.
    SourceParameterTraits envelopeTraits (const juce::String& id)
    {
        struct Row
        {
            const char* suffix;
            const char* displayName;
            const char* unit;
            bool percent;
        };
        static const Row rows[] {
            { "_attack", "Attack", "ms", false }, { "_hold", "Hold", "ms", false },
            { "_release", "Release", "ms", false }, { "_delay", "Delay", "ms", false },
            { "_gain", "Gain", "dB", false }, { "_smooth", "Smooth", "", true },
        };
        for (const auto& row : rows)
            if (id.endsWith (row.suffix))
                return { row.displayName, row.unit, {}, 9999, row.percent };
        return {};
    }

    /** Decimal places of a step: 0.01 gives 2, 1 and above give 0. */
    int decimalsOf (float interval)
    {
        // Counts decimals from the step's order of magnitude: 0.01 gives floor(-2), so 2; 0.5
        // gives floor(-0.30), so 1; 10 gives -1, raised to 0. A zero or negative step gives 0.
        return interval > 0.0f ? juce::jmax (0, (int) -std::floor (std::log10 (interval))) : 0;
    }

    // Removing the key when the theme gives no value stops a value from an earlier theme lingering
    // on the slider.
    void setOrRemove (juce::NamedValueSet& properties, const char* key, const std::optional<juce::var>& value)
    {
        if (value.has_value())
            properties.set (key, *value);
        else
            properties.remove (key);
    }

    // Turns an optional theme field into an optional var, so setOrRemove can take any field type.
    template <typename T>
    std::optional<juce::var> asVar (const std::optional<T>& value)
    {
        if (value.has_value())
            return juce::var (*value);
        return std::nullopt;
    }
}

// A linear 0..100 range in 0.01 steps, shared by every percent slider through its displayRange
// pointer.
const juce::NormalisableRange<float> SliderManager::percentDisplayRange { 0.0f, 100.0f, 0.01f, 1.0f };

// parameterSync calls pollParameterChanges on each tick, but only runs once
// registerParameterListeners starts it. The modulation timer starts here only when the bridge has
// at least one macro, LFO or envelope follower.
SliderManager::SliderManager (FrameworkProcessor& p)
    : processor (p),
      alive (std::make_shared<bool> (true)),
      parameterSync ([this] { pollParameterChanges(); })
{
    auto& bridge = processor.getParameterBridge();
    if (! bridge.macros.empty() || ! bridge.lfos.empty() || ! bridge.envelopeFollowers.empty())
        startTimer (modulationTimerMs);
}

// Both timers stop first, so no callback runs during teardown. Setting the shared flag to false
// lets any copy of that pointer held elsewhere see that the manager is gone. Removing the
// parameter listeners stops further parameter callbacks from reaching this object. Each slider
// drops its look-and-feel before the sliders themselves are destroyed.
SliderManager::~SliderManager()
{
    stopTimer();
    parameterSync.stopTimer();
    *alive = false;
    for (auto* parameter : listenedParameters)
        parameter->removeListener (this);
    for (auto& slider : sliders)
        if (slider != nullptr)
            slider->setLookAndFeel (nullptr);
    // The listeners point at the sliders: they go first.
    mouseListeners.clear();
}

// The theme is keyed by the parameter's metadata when the processor has any, and by the parameter
// ID otherwise.
juce::String SliderManager::getThemeLookupID (const juce::String& parameterID) const
{
    return processor.findParameterMetadata (parameterID).value_or (parameterID);
}

bool SliderManager::isSliderToggle (const juce::String& parameterID) const
{
    return processor.findParameterStyle (parameterID).value_or (juce::String()) == "sliderToggle";
}

// A slider toggle without a look of its own borrows from the theme's "textToggle" definition, but
// only when that definition has a look. Only the listed fields the slider's definition lacks are
// filled; fields it already sets are kept.
Theme::SliderDefinition SliderManager::definitionFor (const juce::String& parameterID, const juce::String& themeLookupID,
                                                      Theme::ThemeManager& theme) const
{
    auto definition = theme.getSliderDefinition (themeLookupID);
    if (isSliderToggle (parameterID) && ! definition.lookAndFeel.has_value())
    {
        const auto toggle = theme.getSliderDefinition ("textToggle");
        if (toggle.lookAndFeel.has_value())
        {
            const auto complete = [] (auto& field, const auto& from) { if (! field.has_value()) field = from; };
            complete (definition.lookAndFeel, toggle.lookAndFeel);
            complete (definition.fillHoverColor, toggle.fillHoverColor);
            complete (definition.textColor, toggle.textColor);
            complete (definition.textFont, toggle.textFont);
            complete (definition.toggleTextOff, toggle.toggleTextOff);
            complete (definition.toggleTextOn, toggle.toggleTextOn);
            complete (definition.toggleTextActiveColor, toggle.toggleTextActiveColor);
        }
    }
    return definition;
}

// A toggle with a look is styled through the look-and-feel registry; every other slider, including
// a toggle without a look, gets the theme's slider styling.
void SliderManager::applyLook (juce::Slider& slider, const Theme::SliderDefinition& definition, bool sliderToggle,
                               const juce::String& themeLookupID)
{
    if (sliderToggle && definition.lookAndFeel.has_value())
        Theme::LookAndFeelRegistry::applyLookAndFeel (&slider, *definition.lookAndFeel);
    else
        Theme::applySliderTheme (&slider, themeLookupID);
}

// Only float parameters get sliders. Button-styled parameters, the "lufsAutoGain_" and
// "roomVisualizer_" families, the IDs listed above, and those the theme marks invisible are all
// skipped. The saved palette is what refreshSliderColours later compares against.
void SliderManager::createSliders()
{
    if (! sliders.empty() || ! listenedParameters.empty())
        return; // once per editor: the sliders are the content's children by now

    auto& theme = Theme::ThemeManager::getInstance();
    for (auto* base : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (base);
        if (parameter == nullptr)
            continue;
        const auto id = parameter->getParameterID();
        if (isButtonKind (processor.findParameterStyle (id).value_or (juce::String())))
            continue;
        if (id.startsWith ("lufsAutoGain_") || id.startsWith ("roomVisualizer_"))
            continue;
        if (idsWithoutSlider().count (id) > 0)
            continue;
        // A theme entry without a visible flag counts as visible.
        if (! theme.getSliderDefinition (getThemeLookupID (id)).visible.value_or (true))
            continue;

        // sliders and sliderParameters grow in step, so index i refers to the same slider in both.
        sliders.push_back (createSingleSlider (parameter, theme));
        sliderParameters.push_back (parameter);
    }

    rebuildIndexes();
    registerParameterListeners();
    textBoxPalette = theme.global.palette;
}

// The first map links a parameter's position in the processor to its slider index; virtual
// sliders, which have a null parameter, are left out. The second map groups slider indexes by the
// theme ID their enabling depends on.
void SliderManager::rebuildIndexes()
{
    const auto& all = processor.getParameters();
    sliderIndexByParameter.clear();
    for (size_t i = 0; i < sliderParameters.size(); ++i)
        if (sliderParameters[i] != nullptr)
            if (const auto position = all.indexOf (sliderParameters[i]); position >= 0)
                sliderIndexByParameter[position] = i;

    auto& bridge = processor.getParameterBridge();
    enabledWhenDependents.clear();
    for (size_t i = 0; i < sliderParameters.size(); ++i)
    {
        if (sliderParameters[i] == nullptr)
            continue;
        const auto enabledWhen = bridge.findEnabledWhen (sliderParameters[i]->getParameterID()).value_or (juce::String());
        if (enabledWhen.isEmpty())
            continue;
        enabledWhenDependents[enabledWhen].push_back (i);
        if (const auto controllingID = bridge.findParameterIDByThemeID (enabledWhen))
            for (auto* base : all)
                if (auto* controlling = dynamic_cast<juce::AudioParameterFloat*> (base);
                    controlling != nullptr && controlling->getParameterID() == *controllingID)
                {
                    // A dependent slider starts enabled only when the controlling parameter is
                    // above its range start: a 0..1 switch at 0 disables it. If no controlling
                    // parameter is found, the slider keeps its current state.
                    sliders[i]->setEnabled (controlling->get() > controlling->range.start);
                    break;
                }
    }
}

void SliderManager::registerParameterListeners()
{
    // Every container the callback reads is complete before the first listener is added, so
    // a change arriving from the audio thread meanwhile never sees them half-built.
    pendingUpdateCount = sliders.size();
    // There is one change flag per slider present at this point, virtual ones included, and each
    // starts cleared.
    pendingUpdates = std::make_unique<std::atomic<bool>[]> (pendingUpdateCount);
    for (size_t i = 0; i < pendingUpdateCount; ++i)
        pendingUpdates[i].store (false);
    for (auto* parameter : listenedParameters)
        parameter->addListener (this);
    parameterSync.startTimer (parameterSyncMs);
}

int SliderManager::dragSensitivityPixels() const
{
    // The stored sensitivity is doubled and never drops below 1 pixel: a setting of 0 gives 1, and
    // 150 gives 300.
    return juce::jmax (1, 2 * processor.getSettingsStore()->sliderSensitivity);
}

// Builds one rotary slider for a parameter. It records the parameter and theme data as properties,
// works out the display name, unit and any option labels from the ID, the theme and the bridge,
// and installs the text conversions. It then sets the range, skew, value and double-click default,
// and adds the mouse listener, callbacks, look and, where it applies, a depth control.
std::unique_ptr<CustomSlider> SliderManager::createSingleSlider (juce::AudioParameterFloat* parameter, Theme::ThemeManager& theme)
{
    auto& bridge = processor.getParameterBridge();
    const auto id = parameter->getParameterID();
    const auto name = parameter->getName (1024);

    auto slider = CustomSlider::makeCustomSlider();
    slider->setName (name);
    auto& properties = slider->getProperties();
    // The finders and theme refreshes read these properties back, so they must match the
    // parameter.
    properties.set ("parameterName", name);
    properties.set ("parameterID", id);

    const bool sliderToggle = isSliderToggle (id);
    const auto themeLookupID = getThemeLookupID (id);
    const auto definition = definitionFor (id, themeLookupID, theme);

    properties.set ("themeLookupID", themeLookupID);
    if (definition.x) properties.set ("themeX", (double) *definition.x);
    if (definition.y) properties.set ("themeY", (double) *definition.y);
    if (definition.width) properties.set ("themeWidth", (double) *definition.width);
    if (definition.height) properties.set ("themeHeight", (double) *definition.height);
    if (definition.panel) properties.set ("themePanel", *definition.panel);
    if (definition.sortOrder) properties.set ("themeSortOrder", *definition.sortOrder);

    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);

    // Text boxes are 80 by 20 unless the theme's shared "slider" definition gives a size.
    int textBoxWidth = 80, textBoxHeight = 20;
    if (const auto* entry = theme.findComponentDefinition ("slider"))
        if (const auto* shared = std::get_if<Theme::SliderDefinition> (&entry->definition))
        {
            if (shared->textBoxWidth) textBoxWidth = (int) *shared->textBoxWidth;
            if (shared->textBoxHeight) textBoxHeight = (int) *shared->textBoxHeight;
        }

    properties.set ("displayName", name);

    const bool macro = ParameterNaming::isMacro (id);
    const bool lfo = ParameterNaming::isLfo (id);
    const bool envelope = ParameterNaming::isEnvelope (id);

    SourceParameterTraits traits;
    if (lfo)
    {
        traits = lfoTraits (id);
        // For LFO parameters this overrides any sort order the theme set above, falling back to
        // 9999 when no row matched.
        properties.set ("themeSortOrder", traits.sortOrder);
    }
    else if (envelope)
    {
        traits = envelopeTraits (id);
    }
    if (traits.displayName.isNotEmpty())
        properties.set ("displayName", traits.displayName);

    // Macros are always percent sliders, as are LFO and envelope parameters whose row says so.
    const bool percent = macro || traits.percent;
    // Percent sliders show "%"; others use the unit from their traits, then the bridge's unit, and
    // may end with none.
    juce::String unit = percent ? juce::String ("%") : traits.unit;
    if (unit.isEmpty())
        unit = bridge.findUnit (id).value_or (juce::String());

    const auto minLabel = definition.minLabel.value_or (juce::String());
    const auto maxLabel = definition.maxLabel.value_or (juce::String());
    const bool hasLabel = minLabel.isNotEmpty() || maxLabel.isNotEmpty();
    // With an end label the stored unit is empty, because the text function adds the unit itself.
    properties.set ("unit", hasLabel ? juce::String() : unit);

    auto options = traits.options;
    if (options.empty())
        options = bridge.findMenuItems (id).value_or (std::vector<juce::String>());

    const auto range = parameter->range;
    if (! options.empty())
    {
        properties.set ("menuOptions", juce::StringArray (options.data(), (int) options.size()).joinIntoString ("|"));
        // The value is rounded to pick a label: 2.4 shows the third option. A value outside the
        // list falls back to plain digits.
        slider->textFromValueFunction = [options] (double value)
        {
            const auto index = (int) std::lround (value);
            if (index >= 0 && index < (int) options.size())
                return options[(size_t) index];
            return juce::String (value);
        };
        // Typing a label exactly gives its index; any other text is read as a number.
        slider->valueFromTextFunction = [options] (const juce::String& text)
        {
            for (size_t i = 0; i < options.size(); ++i)
                if (options[i] == text)
                    return (double) i;
            return text.getDoubleValue();
        };
    }
    else if (hasLabel)
    {
        // A fraction in "%" reads and is typed as its percentage (percent sliders already show 0..100).
        const double scale = percent ? 1.0 : PercentText::scaleFor (unit, range.end);
        // A scaled slider takes its decimals from the scaled step, and an unscaled one from
        // decimalsOf, so a 0.01 step shows two decimals.
        const int decimals = scale != 1.0 ? PercentText::decimalsForInterval (range.interval * scale) : decimalsOf (range.interval);
        slider->textFromValueFunction = [minLabel, maxLabel, unit, decimals, range, scale] (double value)
        {
            // The end labels replace the number within 1e-6 of each end, for example showing
            // minLabel at the range start instead of its value.
            if (minLabel.isNotEmpty() && value <= range.start + 1.0e-6)
                return minLabel;
            if (maxLabel.isNotEmpty() && value >= range.end - 1.0e-6)
                return maxLabel;
            const double shown = value * scale;
            auto text = stripNegativeZero (decimals > 0 ? juce::String (shown, decimals) : juce::String (shown));
            if (unit.isNotEmpty())
                text << " " << unit;
            return text;
        };
        // Only a scaled slider needs its own parsing; the others get the plain parser in
        // configureSliderTextBox.
        if (scale != 1.0)
            slider->valueFromTextFunction = [scale] (const juce::String& text) { return text.getDoubleValue() / scale; };
    }
    else if (unit.isNotEmpty())
    {
        // A slider with no labels or end labels only needs the unit appended to its number.
        slider->setTextValueSuffix (" " + unit);
    }

    configureSliderTextBox (slider.get(), unit, textBoxWidth, textBoxHeight);
    slider->setMouseDragSensitivity (dragSensitivityPixels());
    // Ctrl is the fine mode (with Shift); JUCE would otherwise take it to swap to velocity drags.
    slider->setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::altModifier);

    if (percent)
    {
        // Percent sliders run 0..100 whatever the parameter's own range, so the stored value is
        // mapped through percentDisplayRange.
        slider->setRange (0.0, 100.0, 0.01);
        slider->displayRange = &percentDisplayRange;
    }
    else
    {
        slider->setRange (range.start, range.end, range.interval);
    }

    // The arc colour index is 1 for macros, 2 for LFOs, 3 for envelopes and 0 for anything else.
    setValueArcColour (slider.get(), macro ? 1 : lfo ? 2 : envelope ? 3 : 0);

    // A skew from the theme wins. Otherwise a range that spans zero puts 0 at the middle of
    // travel, so -24..+12 centres on 0.
    if (definition.skew.has_value())
        slider->setSkewFactor (*definition.skew, false);
    else if (range.start < 0.0f && range.end > 0.0f)
        slider->setSkewFactorFromMidPoint (0.0);

    const float plain = parameter->get();
    // A percent slider gets the plain value clamped to 0..1 and scaled, so 0.35 becomes 35. The
    // notification is asynchronous.
    slider->setValue (percent ? (double) percentDisplayRange.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, plain)) : (double) plain,
                      juce::sendNotificationAsync);

    double defaultValue = 0.0;
    if (lfo || envelope)
    {
        // For LFO and envelope parameters, the normalised default is turned back into a plain
        // value and then, for percent sliders, onto 0..100. Other sliders take the bridge's
        // default, or 0.
        const float parameterDefault = range.convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (parameter)->getDefaultValue());
        defaultValue = percent ? percentDisplayRange.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameterDefault)) : parameterDefault;
        slider->parameterRange = &parameter->range;
    }
    else
    {
        defaultValue = bridge.findDefaultValue (id).value_or (0.0f);
    }
    properties.set ("defaultDisplayValue", defaultValue);

    // The mouse listener holds a pointer to this slider, which is why the destructor clears
    // mouseListeners first.
    mouseListeners.push_back (createSliderMouseListener (slider.get(), defaultValue));
    attachSliderCallbacks (slider.get(), parameter);
    applyLook (*slider, definition, sliderToggle, themeLookupID);

    // Depth controls go on slots styled "slotGeneric" and on every LFO and envelope slider.
    if (processor.findParameterStyle (id).value_or (juce::String()) == "slotGeneric" || lfo || envelope)
        addDepthControl (*slider, id);

    return slider;
}

void SliderManager::configureSliderTextBox (CustomSlider* slider, const juce::String&, int width, int height)
{
    if (slider == nullptr)
        return;
    // Every slider's text box sits below it and can be edited; a slider without a parser reads
    // typed text as a number.
    slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, width, height);
    slider->setTextBoxIsEditable (true);
    if (slider->valueFromTextFunction == nullptr)
        slider->valueFromTextFunction = [] (const juce::String& text) { return text.getDoubleValue(); };
}

// Both finders do a linear search and return the first match, or null when none matches.
juce::Component* SliderManager::findSliderByParameterID (const juce::String& parameterID) const
{
    for (const auto& slider : sliders)
        if (slider != nullptr && slider->getProperties()["parameterID"].toString() == parameterID)
            return slider.get();
    return nullptr;
}

juce::Slider* SliderManager::findSliderByThemeLookupID (const juce::String& themeLookupID) const
{
    for (const auto& slider : sliders)
        if (slider != nullptr && slider->getProperties()["themeLookupID"].toString() == themeLookupID)
            return slider.get();
    return nullptr;
}

// The order follows sliders, virtual ones included.
std::vector<juce::Component*> SliderManager::getSliderComponents() const
{
    std::vector<juce::Component*> components;
    for (const auto& slider : sliders)
        components.push_back (slider.get());
    return components;
}

// A virtual slider has no parameter. It is marked "isVirtual", so themeLookupIDOf uses the stored
// ID. Pushing a null parameter keeps sliderParameters aligned with sliders. Calling the parent's
// resized lays the new child out. A null slider or parent is ignored.
void SliderManager::createVirtualSlider (std::unique_ptr<juce::Slider> slider, const juce::String& themeLookupID,
                                         juce::Component* parent)
{
    if (slider == nullptr || parent == nullptr)
        return;
    auto& properties = slider->getProperties();
    properties.set ("isVirtual", true);
    properties.set ("themeLookupID", themeLookupID);
    const auto definition = Theme::ThemeManager::getInstance().getSliderDefinition (themeLookupID);
    if (definition.x) properties.set ("themeX", (double) *definition.x);
    if (definition.y) properties.set ("themeY", (double) *definition.y);
    if (definition.width) properties.set ("themeWidth", (double) *definition.width);
    if (definition.height) properties.set ("themeHeight", (double) *definition.height);
    Theme::applySliderTheme (slider.get(), themeLookupID);
    parent->addAndMakeVisible (*slider);
    sliders.push_back (std::move (slider));
    sliderParameters.push_back (nullptr);
    parent->resized();
}

// Sliders whose lookup ID is empty keep their current look. Saving the palette afterwards stops
// the next colour refresh from rebuilding the text boxes again.
void SliderManager::refreshSliderThemes()
{
    auto& theme = Theme::ThemeManager::getInstance();
    for (const auto& slider : sliders)
    {
        if (slider == nullptr)
            continue;
        const auto id = themeLookupIDOf (*slider);
        if (id.isNotEmpty())
            reapplySliderTheme (slider.get(), id, theme);
    }
    textBoxPalette = theme.global.palette;
}

void SliderManager::refreshSliderColours()
{
    auto& theme = Theme::ThemeManager::getInstance();
    // Text boxes are rebuilt only when the palette differs from the one seen last.
    const bool paletteChanged = theme.global.palette != textBoxPalette;
    textBoxPalette = theme.global.palette;
    for (const auto& slider : sliders)
    {
        if (slider == nullptr)
            continue;
        const auto id = themeLookupIDOf (*slider);
        if (id.isEmpty())
            continue;
        const auto parameterID = slider->getProperties()["parameterID"].toString();
        // The same choice as applyLook: a toggle with a look of its own takes no text colour.
        if (! (isSliderToggle (parameterID) && definitionFor (parameterID, id, theme).lookAndFeel.has_value()))
            Theme::applySliderColours (slider.get(), id);
        if (paletteChanged)
            renewTextBox (*slider);
    }
}

juce::String SliderManager::themeLookupIDOf (const juce::Slider& slider) const
{
    const auto& properties = slider.getProperties();
    // A virtual slider answers with the ID it was given; a parameter slider is looked up again, so
    // a change to the processor's metadata takes effect.
    return (bool) properties.getWithDefault ("isVirtual", false) ? properties["themeLookupID"].toString()
                                                                 : getThemeLookupID (properties["parameterID"].toString());
}

// Switching to no text box and back, with the same position and size, makes the slider create a
// new text box.
void SliderManager::renewTextBox (juce::Slider& slider)
{
    const auto position = slider.getTextBoxPosition();
    if (position == juce::Slider::NoTextBox)
        return;
    const auto width = slider.getTextBoxWidth();
    const auto height = slider.getTextBoxHeight();
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setTextBoxStyle (position, false, width, height);
}

void SliderManager::reapplySliderTheme (juce::Slider* slider, const juce::String& themeLookupID, Theme::ThemeManager& theme)
{
    if (slider == nullptr)
        return;
    const auto parameterID = slider->getProperties()["parameterID"].toString();
    const bool sliderToggle = isSliderToggle (parameterID);
    const auto definition = definitionFor (parameterID, themeLookupID, theme);

    auto& properties = slider->getProperties();
    // The position is stored only when the theme gives both x and y; otherwise both are removed.
    // Width and height are only ever set, so an earlier value stays when the new theme omits one.
    const bool placed = definition.x.has_value() && definition.y.has_value();
    setOrRemove (properties, "themeX", placed ? std::optional<juce::var> ((double) *definition.x) : std::nullopt);
    setOrRemove (properties, "themeY", placed ? std::optional<juce::var> ((double) *definition.y) : std::nullopt);
    if (definition.width) properties.set ("themeWidth", (double) *definition.width);
    if (definition.height) properties.set ("themeHeight", (double) *definition.height);
    setOrRemove (properties, "themePanel", asVar (definition.panel));
    setOrRemove (properties, "themeSortOrder", asVar (definition.sortOrder));

    applyLook (*slider, definition, sliderToggle, themeLookupID);

    // The new look builds the text box afresh.
    renewTextBox (*slider);
}
