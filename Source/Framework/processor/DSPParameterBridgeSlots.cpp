// The bridge's switch and slot parameters, and the rebinding of slot-generic parameters and
// slot outputs when a slot cell's unit changes.

#include "DSPParameterBridge.h"

namespace
{
    // Strips a trailing "_switch" (seven characters), so "mute_switch" becomes "mute"; any other
    // id comes back unchanged.
    juce::String withoutSwitchSuffix (const juce::String& id)
    {
        return id.endsWith ("_switch") ? id.dropLastCharacters (7) : id;
    }

    // Builds the stem that selector, bypass, generic and output ids all share: slot "fx" and cell
    // 2 give "slot_fx_cell2".
    juce::String cellPrefix (const juce::String& slotName, int cell)
    {
        return "slot_" + slotName + "_cell" + juce::String (cell);
    }

    // Flattens one candidate's controls into parallel vectors indexed by control position, so
    // entry i of ranges, defaults, labels, units, kinds, menuItems and themeIDs all describe the
    // same control; controlCount is their common length.
    SlotCandidateInfo candidateInfoOf (const ParameterExtractor& extracted)
    {
        SlotCandidateInfo info;
        info.controlCount = (int) extracted.controls.size();
        for (const auto& control : extracted.controls)
        {
            // Skew 1 keeps the mapping linear, so convertTo0to1 is a plain proportion of min..max,
            // snapped by the control's step.
            info.ranges.emplace_back ((float) control.min, (float) control.max, (float) control.step, 1.0f);
            info.defaults.push_back ((float) control.init);
            info.labels.push_back (juce::String (control.label));
            info.units.push_back (juce::String (control.unit));
            info.kinds.push_back (juce::String (control.kind));
            // A control without a style still gets an entry, an empty list, so menuItems stays
            // aligned with the other vectors.
            info.menuItems.push_back (control.style.empty() ? std::vector<juce::String> {}
                                                            : DSPParameterBridge::parseMenuItems (juce::String (control.style)));
            info.themeIDs.push_back (juce::String (control.themeID));
        }
        return info;
    }
}

// Each switch becomes a stepped 0/1 float starting at 0. Writing 0 into the unit's zone right away
// makes the DSP agree with the parameter before any block runs.
void DSPParameterBridge::createSwitchParameters (const std::vector<DSPGraphProcessor::SwitchParameterInfo>& switches)
{
    for (const auto& info : switches)
    {
        const auto sourceID = juce::String (info.id);
        // The id comes from the made-unique base, but the theme key comes from the source id, so
        // the two can differ when a base collides.
        const auto id = makeUniqueParameterID (juce::String (ParameterExtractor::parameterIDBase (info.id)));
        const auto key = withoutSwitchSuffix (sourceID);
        // Capitalises the first letter of the key: "mute_switch" gives key "mute" and display name
        // "Mute".
        const auto name = key.substring (0, 1).toUpperCase() + key.substring (1);

        auto* parameter = new juce::AudioParameterFloat (juce::ParameterID { id, 0 }, name,
                                                         juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f), 0.0f);
        processor.addParameter (parameter);
        parametersByID[id] = parameter;

        parameterZones[id] = { info.zone };
        if (info.zone != nullptr)
            *info.zone = 0.0;
        // Node type 3 maps to "toggle", 4 to "sliderToggle", and any other type to "switch".
        parameterKinds[id] = info.nodeType == 3 ? "toggle" : info.nodeType == 4 ? "sliderToggle" : "switch";
        parameterThemeKeys[id] = key;
        themeKeyToParameterID[key] = id;
    }
}

// Registers a slot parameter with the processor and indexes it under its id and theme key. Float
// parameters go into parametersByID; choice, int and bool parameters go into otherParametersByID.
void DSPParameterBridge::recordSlotParameter (juce::RangedAudioParameter* parameter, const juce::String& themeKey,
                                              const char* kind, float defaultValue)
{
    const auto id = parameter->getParameterID();
    processor.addParameter (parameter);
    if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter))
        parametersByID[id] = floatParameter;
    else
        otherParametersByID[id] = parameter;
    parameterThemeKeys[id] = themeKey;
    themeKeyToParameterID[themeKey] = id;
    parameterKinds[id] = kind;
    parameterDefaults[id] = defaultValue;
}

// For each slot, creates per-cell selector, position and bypass parameters, then probes every
// candidate once to learn its controls and outputs. Generic parameters are then created per cell,
// as many as the largest candidate needs, because parameter ids are fixed from here on. Every
// candidate/cell combination also gets its own output ids. Finally, callbacks are installed that
// rebind these indirection cells whenever a cell's unit is created or removed.
void DSPParameterBridge::createSlotsParameters (DSPGraphProcessor& graph)
{
    slotParameterSets.reserve (slotParameterSets.size() + (size_t) graph.getNumSlots());

    for (int s = 0; s < graph.getNumSlots(); ++s)
    {
        const auto* runtime = graph.getSlotRuntime (s);
        if (runtime == nullptr)
            continue;

        const auto slotName = juce::String (runtime->name);
        const int cellCount = runtime->cellCount;
        SlotParameterSet set;
        set.slotName = runtime->name;

        // Choice index 0 means an empty cell, so candidate j sits at choice index j + 1.
        juce::StringArray choices { "None" };
        for (const auto& candidate : runtime->candidates)
            choices.add (juce::String (candidate));

        // The host may not automate these: a cell's unit changes only through the editor or a state load.
        for (int n = 0; n < cellCount; ++n)
        {
            auto* selector = new juce::AudioParameterChoice (juce::ParameterID { cellPrefix (slotName, n) + "_sel", 0 },
                                                             slotName + " Cell " + juce::String (n + 1), choices, 0,
                                                             juce::AudioParameterChoiceAttributes().withAutomatable (false));
            // The theme key ends in "_selector" while the parameter id ends in "_sel"; lookups by
            // key and by id use different strings.
            recordSlotParameter (selector, cellPrefix (slotName, n) + "_selector", "slotSelector", 0.0f);
            set.selectorIDs.push_back (selector->getParameterID());
        }
        for (int n = 0; n < cellCount; ++n)
        {
            // Position parameter n names the cell at position n and defaults to n, so the initial
            // order is the identity: three cells give range 0..2 with defaults 0, 1, 2.
            const auto prefix = "slot_" + slotName + "_pos" + juce::String (n);
            // An integer parameter needs two values at least: a one-cell slot gets 0..1, and the
            // value 1, which names no cell, is never applied as an order.
            auto* position = new juce::AudioParameterInt (juce::ParameterID { prefix + "_cell", 0 },
                                                          slotName + " Pos " + juce::String (n + 1), 0, juce::jmax (1, cellCount - 1), n,
                                                          juce::AudioParameterIntAttributes().withAutomatable (false));
            recordSlotParameter (position, prefix + "_order", "slotPermutation", (float) n);
            set.positionIDs.push_back (position->getParameterID());
        }
        for (int n = 0; n < cellCount; ++n)
        {
            const auto id = cellPrefix (slotName, n) + "_bypass";
            // Bypass defaults to true, so every cell starts bypassed; the recorded default of 1.0f
            // matches. The graph gets the parameter itself to read.
            auto* bypass = new juce::AudioParameterBool (juce::ParameterID { id, 0 },
                                                         slotName + " Cell " + juce::String (n + 1) + " Bypass", true,
                                                         juce::AudioParameterBoolAttributes().withAutomatable (false));
            recordSlotParameter (bypass, id, "slotBypass", 1.0f);
            set.bypassIDs.push_back (id);
            graph.setSlotCellBypassParameter (s, n, bypass);
        }

        // What each candidate declares, read from a temporary instance.
        int genericCount = 0;
        for (int j = 0; j < (int) runtime->candidates.size(); ++j)
        {
            const auto& candidateName = runtime->candidates[(size_t) j];
            // A candidate whose instance cannot be created is skipped: it gets no
            // slotCandidateInfo entry, no output ids, and below, zero generic ids.
            auto unit = graph.createDSPInstance (candidateName);
            if (unit == nullptr)
                continue;
            ParameterExtractor extracted;
            unit->buildUserInterface (&extracted);

            auto info = candidateInfoOf (extracted);
            // The largest control count across candidates sets genericCount; candidates with 3 and
            // 5 controls give 5 generics per cell.
            genericCount = juce::jmax (genericCount, info.controlCount);
            slotCandidateInfo[{ s, j }] = std::move (info);

            // Outputs are made for every cell of every candidate up front: 2 cells and 2
            // candidates with one bargraph each give 4 outputs.
            for (int n = 0; n < cellCount; ++n)
            {
                std::vector<juce::String> ids;
                for (int b = 0; b < (int) extracted.bargraphs.size(); ++b)
                {
                    const auto& bargraph = extracted.bargraphs[(size_t) b];
                    // The base is the bargraph's themeID when set, otherwise one derived from its
                    // label. The bargraph index is appended, and makeUniqueOutputID resolves any
                    // remaining clash.
                    const auto base = bargraph.themeID.empty() ? ParameterExtractor::outputIDBase (bargraph.label) : bargraph.themeID;
                    const auto id = makeUniqueOutputID (cellPrefix (slotName, n) + "_" + juce::String (candidateName) + "_"
                                                        + juce::String (base) + "_" + juce::String (b));
                    auto& cell = slotOutputCells[id];
                    // Each output owns a heap cell holding a double* that starts null. runtimeZone
                    // points at this cell, not at a zone, so readers follow it and find null while
                    // the candidate is not loaded in this cell.
                    cell = std::make_unique<double*> (nullptr);

                    DSPOutput output;
                    output.id = id;
                    output.label = juce::String (bargraph.label);
                    output.min = (float) bargraph.min;
                    output.max = (float) bargraph.max;
                    output.kind = juce::String (bargraph.kind);
                    output.unit = juce::String (bargraph.unit);
                    output.slotIndex = s;
                    output.cellIndex = n;
                    output.candidateIndex = j;
                    output.dspName = juce::String (candidateName);
                    output.runtimeZone = cell.get();
                    outputs.push_back (std::move (output));
                    ids.push_back (id);
                }
                slotOutputIDs[{ s, n, j }] = std::move (ids);
            }
        }

        // Generic parameters: as many per cell as the largest candidate has controls.
        std::vector<std::vector<juce::String>> genericIDsByCell ((size_t) cellCount);
        // Generics are continuous 0..1 (interval 0); the real range comes from whichever candidate
        // is bound. Cell 0 of slot "fx" gets "slot_fx_cell0_p0", "_p1" and so on.
        for (int n = 0; n < cellCount; ++n)
        {
            for (int k = 0; k < genericCount; ++k)
            {
                const auto id = cellPrefix (slotName, n) + "_p" + juce::String (k);
                auto* generic = new juce::AudioParameterFloat (juce::ParameterID { id, 0 },
                                                               "Slot " + juce::String (n + 1) + " P" + juce::String (k + 1),
                                                               juce::NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f), 0.0f,
                                                               juce::AudioParameterFloatAttributes().withAutomatable (false));
                recordSlotParameter (generic, id, "slotGeneric", 0.0f);
                // The zone and range cells stay null until onSlotCellDSPCreated binds a
                // candidate's control to this generic.
                slotGenericZoneCells[id] = std::make_unique<double*> (nullptr);
                slotGenericRangeCells[id] = std::make_unique<const juce::NormalisableRange<float>*> (nullptr);
                runtimeAssignments[id] = std::make_unique<ModulationAssignment>();
                modulationAssignments[id] = ModulationAssignment {};
                slotGenericLocations[id] = { s, n, k };
                genericIDsByCell[(size_t) n].push_back (id);
            }
            // -1 marks a cell with no candidate loaded; getSlotCellParameterIndex returns nullopt
            // for it.
            slotCellCurrentDSP[{ s, n }] = -1;
        }

        for (int j = 0; j < (int) runtime->candidates.size(); ++j)
        {
            const auto info = slotCandidateInfo.find ({ s, j });
            // A candidate that failed to instantiate counts as having 0 controls, so it maps to no
            // generics.
            const int controls = info != slotCandidateInfo.end() ? info->second.controlCount : 0;
            for (int n = 0; n < cellCount; ++n)
            {
                const auto& cellIDs = genericIDsByCell[(size_t) n];
                // Candidate j uses the first `controls` generics of each cell: with 5 generics, a
                // 3-control candidate maps to _p0.._p2. Since genericCount is the maximum,
                // controls never exceeds the cell's list.
                slotGenericIDs[{ s, n, j }] = std::vector<juce::String> (cellIDs.begin(), cellIDs.begin() + controls);
            }
        }

        slotParameterSets.push_back (std::move (set));
    }

    graph.setSlotCellDSPCreatedCallback ([this] (int slot, int cell, int candidate, dsp* unit)
                                         { onSlotCellDSPCreated (slot, cell, candidate, unit); });
    graph.setSlotCellDSPRemovedCallback ([this] (int slot, int cell, int candidate)
                                         { onSlotCellDSPRemoved (slot, cell, candidate); });
}

// Runs when a candidate's unit appears in a cell. The live unit is re-extracted because its zone
// addresses differ from the probe instance's. It is then recorded as current, and each mapped
// generic's value is pushed into its zone before the zone and range cells are pointed at it. The
// same pass is made for the output cells.
void DSPParameterBridge::onSlotCellDSPCreated (int s, int n, int j, dsp* newDSP)
{
    if (newDSP == nullptr)
        return;

    ParameterExtractor extracted;
    newDSP->buildUserInterface (&extracted);
    slotCellCurrentDSP[{ s, n }] = j;

    const auto ids = slotGenericIDs.find ({ s, n, j });
    const auto info = slotCandidateInfo.find ({ s, j });
    if (ids != slotGenericIDs.end() && info != slotCandidateInfo.end())
    {
        // Takes the smallest of the three sizes, so a live unit that reports fewer controls than
        // its probe, or fewer mapped ids, never indexes past any vector.
        const size_t count = std::min ({ info->second.ranges.size(), extracted.controls.size(), ids->second.size() });
        for (size_t i = 0; i < count; ++i)
        {
            const auto& id = ids->second[i];
            const auto zoneCell = slotGenericZoneCells.find (id);
            if (zoneCell == slotGenericZoneCells.end() || zoneCell->second == nullptr)
                continue;

            double* zone = extracted.controls[i].zone;
            const auto& range = info->second.ranges[i];
            if (auto* parameter = findParameter (id))
            {
                // A restored session keeps its values; a fresh load starts at the unit's defaults.
                if (stateRestoreCount.load() <= 0)
                    parameter->setValueNotifyingHost (range.convertTo0to1 (range.getRange().clipValue (info->second.defaults[i])));
                if (zone != nullptr)
                    *zone = (double) range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->get()));
            }
            if (auto rangeCell = slotGenericRangeCells.find (id); rangeCell != slotGenericRangeCells.end() && rangeCell->second != nullptr)
                *rangeCell->second = &range;
            *zoneCell->second = zone;
        }
    }

    // Points each output cell at the live unit's bargraph zone, pairing them by position up to the
    // shorter list.
    if (const auto outputIDs = slotOutputIDs.find ({ s, n, j }); outputIDs != slotOutputIDs.end())
    {
        const size_t count = std::min (extracted.bargraphs.size(), outputIDs->second.size());
        for (size_t i = 0; i < count; ++i)
            if (auto cell = slotOutputCells.find (outputIDs->second[i]); cell != slotOutputCells.end() && cell->second != nullptr)
                *cell->second = extracted.bargraphs[i].zone;
    }
}

// Undoes onSlotCellDSPCreated for the candidate: marks the cell empty and nulls its zone, range
// and output cells so readers stop reaching the removed unit's memory. Modulation is cleared
// except during a state restore, so restored assignments survive the unit being swapped.
void DSPParameterBridge::onSlotCellDSPRemoved (int s, int n, int j)
{
    slotCellCurrentDSP[{ s, n }] = -1;

    if (const auto ids = slotGenericIDs.find ({ s, n, j }); ids != slotGenericIDs.end())
    {
        for (const auto& id : ids->second)
        {
            if (auto cell = slotGenericZoneCells.find (id); cell != slotGenericZoneCells.end() && cell->second != nullptr)
                *cell->second = nullptr;
            if (auto cell = slotGenericRangeCells.find (id); cell != slotGenericRangeCells.end() && cell->second != nullptr)
                *cell->second = nullptr;
            if (stateRestoreCount.load() <= 0)
                clearModulation (id);
        }
    }

    if (const auto ids = slotOutputIDs.find ({ s, n, j }); ids != slotOutputIDs.end())
        for (const auto& id : ids->second)
            if (auto cell = slotOutputCells.find (id); cell != slotOutputCells.end() && cell->second != nullptr)
                *cell->second = nullptr;
}

// Returns the current candidate's default, as a plain value rather than a normalised one, for the
// control behind a generic id. It returns nullopt for a non-generic id, an empty cell, an unknown
// candidate, or k past that candidate's controls, e.g. _p4 with a 3-control candidate.
std::optional<float> DSPParameterBridge::getSlotCellParameterIndex (const juce::String& parameterID) const
{
    const auto location = slotGenericLocations.find (parameterID);
    if (location == slotGenericLocations.end())
        return std::nullopt;
    const auto [s, n, k] = location->second;
    const auto current = slotCellCurrentDSP.find ({ s, n });
    if (current == slotCellCurrentDSP.end() || current->second < 0)
        return std::nullopt;
    const auto info = slotCandidateInfo.find ({ s, current->second });
    if (info == slotCandidateInfo.end() || k < 0 || k >= (int) info->second.defaults.size())
        return std::nullopt;
    return info->second.defaults[(size_t) k];
}
