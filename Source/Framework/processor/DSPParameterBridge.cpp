/*
 * Turns each DSP unit's declared controls into float host parameters and its bargraphs into meter
 * outputs, records per-parameter details in maps the editor reads, and copies parameter values
 * into DSP zones on every block. createParameters does the unit pass first, then switch and slot
 * parameters for a DSPGraphProcessor, and builds the block table last. The table is a snapshot of
 * the processor's parameter list and the zone maps, so a parameter added afterwards is not pushed
 * until buildBlockTable runs again. pushParametersToZones walks that table on the audio thread and
 * passes each value through modulate when its runtime assignment is armed.
 */
#include "DSPParameterBridge.h"

#include "PercentText.h"

#include <cmath>
#include <regex>

DSPParameterBridge::DSPParameterBridge (juce::AudioProcessor& owner) : processor (owner) {}

void DSPParameterBridge::createParameters (DSPProcessor& graph)
{
    createUnitParameters (graph.getDSPMap());
    // Only a DSPGraphProcessor has switch zones and slots; any other graph gets unit parameters
    // only.
    if (auto* host = dynamic_cast<DSPGraphProcessor*> (&graph))
    {
        createSwitchParameters (host->getSwitchParameterZones());
        if (host->getNumSlots() > 0)
            createSlotsParameters (*host);
    }
    // This must come after every creation step, because each binding looks up the zone, cell and
    // assignment maps those steps fill.
    buildBlockTable();
}

void DSPParameterBridge::createParameterForControl (const ControlInfo& control, const std::string& instanceName)
{
    // A control without a zone is skipped completely: it gets no parameter and no entries in the
    // maps.
    if (control.zone == nullptr)
        return;

    // The instance suffix keeps the IDs and theme keys of the same control in different unit
    // instances apart.
    const auto suffix = juce::String (ParameterExtractor::instanceSuffix (instanceName));
    const auto themeID = juce::String (control.themeID);

    // Controls that share a themeID share the first such control's parameter, across units.
    if (themeID.isNotEmpty())
    {
        auto shared = themeIDToParameterID.find (themeID);
        if (shared != themeIDToParameterID.end())
        {
            // If the recorded ID has no zone list, the lookup fails and this control falls through
            // to get a parameter of its own.
            auto zones = parameterZones.find (shared->second);
            if (zones != parameterZones.end())
            {
                // The shared parameter now writes this zone as well. This control's own range,
                // label and default are ignored, and its zone takes the parameter's current value
                // so it does not start from its own init.
                zones->second.push_back (control.zone);
                themeKeyToParameterID[themeID + suffix] = shared->second;
                if (auto* parameter = findParameter (shared->second))
                    *control.zone = (double) parameter->get();
                return;
            }
        }
    }

    // The ID is made unique only against parameterZones. If three controls yield the same base
    // "gain", they get "gain", "gain1" and "gain2".
    const auto id = makeUniqueParameterID (juce::String (ParameterExtractor::parameterIDBase (control.label)) + suffix);
    // The step becomes the snapping interval, and a skew of 1 keeps the range linear.
    const juce::NormalisableRange<float> range ((float) control.min, (float) control.max, (float) control.step, 1.0f);
    auto attributes = juce::AudioParameterFloatAttributes();
    // A fraction in "%" (0..1, 0..4) reads as the percentage it is in the host too ("50%").
    if (PercentText::scaleFor (juce::String (control.unit), control.max) != 1.0)
    {
        const double interval = control.step;
        attributes = attributes.withStringFromValueFunction ([interval] (float value, int maximumLength)
                                                             {
                                                                 const auto text = PercentText::format (value, interval);
                                                                 // A maximumLength of 0 or less means the host sets
                                                                 // no limit, so the text is returned whole.
                                                                 return maximumLength > 0 ? text.substring (0, maximumLength) : text;
                                                             })
                               .withValueFromStringFunction ([] (const juce::String& text)
                                                             { return (float) PercentText::parse (text); });
    }
    auto parameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 },
                                                                  juce::String (ParameterExtractor::displayName (control.label)),
                                                                  range,
                                                                  (float) control.init,
                                                                  attributes);
    // The raw pointer is taken before release, because addParameter takes ownership of the object.
    auto* raw = parameter.get();
    processor.addParameter (parameter.release());
    // The init is clipped into the range before it is normalised. With a range of 0..10 and an
    // init of 12, the parameter starts at 10, which is 1.0 normalised.
    raw->setValueNotifyingHost (range.convertTo0to1 (range.getRange().clipValue ((float) control.init)));

    parametersByID[id] = raw;
    parameterZones[id] = { control.zone };
    // The optional maps get an entry only when the field is set, so their find… look-ups return
    // empty for controls that lack it.
    if (! control.unit.empty())
        parameterUnits[id] = juce::String (control.unit);
    if (themeID.isNotEmpty())
    {
        // The first control with a given themeID becomes the owner; later controls with that
        // themeID take the shared branch above.
        themeIDToParameterID[themeID] = id;
        themeKeyToParameterID[themeID + suffix] = id;
        parameterThemeKeys[id] = themeID + suffix;
    }
    parameterDefaults[id] = (float) control.init;
    if (! control.kind.empty())
        parameterKinds[id] = juce::String (control.kind);
    if (! control.style.empty())
    {
        auto items = parseMenuItems (juce::String (control.style));
        if (! items.empty())
            parameterMenuItems[id] = std::move (items);
    }
    if (! control.enabledWhen.empty())
        parameterEnabledWhen[id] = juce::String (control.enabledWhen);
    parameterInstances[id] = juce::String (instanceName);

    *control.zone = control.init;
}

void DSPParameterBridge::registerOutput (const BargraphInfo& bargraph, const std::string& instanceName)
{
    // A themeID is used without the instance suffix, so the same themeID in two instances collides
    // and the second one gets a counter from makeUniqueOutputID.
    const auto base = bargraph.themeID.empty()
                          ? juce::String (ParameterExtractor::outputIDBase (bargraph.label) + ParameterExtractor::instanceSuffix (instanceName))
                          : juce::String (bargraph.themeID);
    DSPOutput output;
    output.id = makeUniqueOutputID (base);
    output.label = juce::String (bargraph.label);
    output.zone = bargraph.zone;
    output.min = (float) bargraph.min;
    output.max = (float) bargraph.max;
    output.kind = juce::String (bargraph.kind);
    output.unit = juce::String (bargraph.unit);
    outputs.push_back (std::move (output));
}

juce::String DSPParameterBridge::makeUniqueParameterID (const juce::String& base) const
{
    if (parameterZones.count (base) == 0)
        return base;
    // The loop appends the first free counter, starting at 1. It ends because the map is finite.
    for (int n = 1;; ++n)
        if (parameterZones.count (base + juce::String (n)) == 0)
            return base + juce::String (n);
}

juce::String DSPParameterBridge::makeUniqueOutputID (const juce::String& base) const
{
    const auto taken = [this] (const juce::String& id)
    {
        // This is a linear scan of outputs for each candidate, and it runs only while outputs are
        // registered.
        return std::any_of (outputs.begin(), outputs.end(), [&id] (const DSPOutput& o) { return o.id == id; });
    };
    if (! taken (base))
        return base;
    for (int n = 1;; ++n)
        if (! taken (base + juce::String (n)))
            return base + juce::String (n);
}

void DSPParameterBridge::buildBlockTable()
{
    blockTable.clear();
    // The sum of both maps' sizes is an upper bound on the number of bindings.
    blockTable.reserve (parameterZones.size() + slotGenericZoneCells.size());

    for (auto* p : processor.getParameters())
    {
        // Choice, int and bool parameters are not AudioParameterFloat, so they never reach a zone
        // from here.
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (p);
        if (parameter == nullptr)
            continue;

        const auto& id = parameter->getParameterID();
        ParameterBinding binding;
        binding.parameter = parameter;
        // The binding keeps pointers into map entries. std::map does not move its nodes on
        // insertion, so these pointers stay valid as long as the entries are not erased.
        if (auto it = parameterZones.find (id); it != parameterZones.end())
            binding.zones = &it->second;
        // The binding points at the heap cell, not at the zone itself. A slot can therefore
        // retarget the cell without the table being rebuilt.
        if (auto it = slotGenericZoneCells.find (id); it != slotGenericZoneCells.end())
            binding.runtimeZone = it->second.get();
        if (auto it = slotGenericRangeCells.find (id); it != slotGenericRangeCells.end())
            binding.runtimeRange = it->second.get();
        if (auto it = runtimeAssignments.find (id); it != runtimeAssignments.end())
            binding.assignment = it->second.get();

        // A parameter that feeds neither a fixed zone nor a slot cell is left out of the table.
        if (binding.zones != nullptr || binding.runtimeZone != nullptr)
            blockTable.push_back (binding);
    }
}

float DSPParameterBridge::modulate (float v, const ModulationAssignment& a, const float* macroValues, int macroCount) const noexcept
{
    // -1 marks "no source". An unknown type, an index out of range or a NaN output keeps the check
    // below false, and v is returned unchanged.
    float s = -1.0f;
    float centre = 0.0f;
    switch (a.sourceType)
    {
        case 1: if (a.sourceIndex < macroCount) s = macroValues[a.sourceIndex]; break;
        // LFO outputs are centred on 0.5; macros and followers are centred on 0.
        case 2: if (a.sourceIndex < (int) lfos.size()) { s = lfos[(size_t) a.sourceIndex]->output.load (std::memory_order_relaxed); centre = 0.5f; } break;
        case 3: if (a.sourceIndex < (int) envelopeFollowers.size()) s = envelopeFollowers[(size_t) a.sourceIndex]->output.load (std::memory_order_relaxed); break;
        default: break;
    }
    if (! (s >= 0.0f))
        return v;
    if (a.bipolar)
        return juce::jlimit (0.0f, 1.0f, v + (a.max - a.min) * (s - centre) * a.depth);
    // The unipolar case replaces the value outright. A macro at 0.3 with min 0.2 and max 0.6 gives
    // 0.32.
    return a.min + (a.max - a.min) * s;
}

void DSPParameterBridge::pushParametersToZones() noexcept
{
    // Macros are read once into a fixed stack array, so every binding in the block sees the same
    // values and nothing is allocated. Macros past maxMacroSources are never available as sources.
    float macroValues[maxMacroSources];
    const int macroCount = juce::jmin ((int) macros.size(), maxMacroSources);
    for (int i = 0; i < macroCount; ++i)
        macroValues[i] = macros[(size_t) i]->get();

    for (const auto& binding : blockTable)
    {
        float v = binding.parameter->get();
        // A non-finite value is skipped, so its zones keep their previous contents.
        if (! std::isfinite (v))
            continue;

        // A sourceIndex of 0 or more is the armed state that publish sets last.
        if (binding.assignment != nullptr && binding.assignment->sourceIndex >= 0)
            v = modulate (v, *binding.assignment, macroValues, macroCount);

        if (binding.zones != nullptr)
            for (double* zone : *binding.zones)
                if (zone != nullptr)
                    *zone = (double) v;

        // The cell holds null while the slot cell has no unit, so nothing is written then.
        if (binding.runtimeZone != nullptr && *binding.runtimeZone != nullptr)
        {
            const auto* range = binding.runtimeRange != nullptr ? *binding.runtimeRange : nullptr;
            // With a range, v is clamped to 0..1 and mapped into the driven control's units; a
            // linear 20..200 range turns 0.5 into 110. Without a range, v is written as is.
            const float written = range != nullptr ? range->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, v)) : v;
            **binding.runtimeZone = (double) written;
        }
    }
}

std::vector<juce::String> DSPParameterBridge::parseMenuItems (const juce::String& style)
{
    std::vector<juce::String> items;
    // A style of four characters or fewer, or one without "menu{", yields no items.
    if (style.length() <= 4 || ! style.contains ("menu{"))
        return items;

    static const std::regex pair (R"(['"]([^'"]+)['"]\s*:\s*(-?\d+))");
    const auto text = style.toStdString();
    std::map<int, std::string> labels;
    long largest = -1;
    // Each quoted label followed by ":" and an integer is a pair. For example,
    // "menu{'Off':0;'On':1}" gives Off and On.
    for (auto it = std::sregex_iterator (text.begin(), text.end(), pair); it != std::sregex_iterator(); ++it)
    {
        long long value = 0;
        try { value = std::stoll ((*it)[2].str()); }
        catch (const std::exception&) { continue; } // values that do not fit are not menu entries
        if (value < INT32_MIN || value > INT32_MAX)
            continue;
        // For a duplicate value, the later label wins. Negative values are kept here but never
        // emitted below.
        labels[(int) value] = (*it)[1].str();
        largest = std::max (largest, (long) value);
    }
    if (largest < 0)
        return items;

    // Gaps become empty strings: 'A':0 and 'B':2 give A, empty, B.
    items.resize ((size_t) largest + 1);
    for (const auto& [value, label] : labels)
        if (value >= 0)
            items[(size_t) value] = juce::String (juce::CharPointer_UTF8 (label.c_str()));
    return items;
}

const DSPOutput* DSPParameterBridge::findOutput (const juce::String& id) const
{
    // Returns the first match. The pointer points into outputs and holds only while that vector is
    // not resized.
    for (const auto& output : outputs)
        if (output.id == id)
            return &output;
    return nullptr;
}

juce::AudioParameterFloat* DSPParameterBridge::findParameter (const juce::String& id) const
{
    auto it = parametersByID.find (id);
    return it != parametersByID.end() ? it->second : nullptr;
}

juce::RangedAudioParameter* DSPParameterBridge::findAnyParameter (const juce::String& id) const
{
    // The float map is checked first, then otherParametersByID.
    if (auto* parameter = findParameter (id))
        return parameter;
    auto it = otherParametersByID.find (id);
    return it != otherParametersByID.end() ? it->second : nullptr;
}
