/*
 * Builds one VisualMeter per bargraph output of the processor's parameter bridge, styles it from
 * the theme's meter definition and the stored settings, and keeps its level current. createMeters
 * fills vectors that run in parallel with meters (zone, runtime zone, a flag for it, last pushed
 * value), so every meter index is also an index into each of them. configureMeter resolves look,
 * range, thresholds, flags, ballistics and colours, and the refresh methods rerun parts of it by
 * the bargraph id stored in the meter's properties. A 16 ms timer polls the zones and lays the
 * meters out again when a slot's cell order changes.
 */
#include "LevelMeterManager.h"

#include "MeterBallisticsPreset.h"
#include "dsp-engine/BargraphZone.h"
#include "dsp-engine/DSPGraphProcessor.h"
#include "look-and-feels/FilmstripMeterLookAndFeel.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "processor/FrameworkProcessor.h"
#include "theme/PanelManager.h"
#include "theme/ThemeManager.h"

#include <cmath>

namespace
{
    // Property keys each meter carries; later passes read the id to find its theme definition, the
    // intrinsic keys to restore its range and the slot keys to mark and place slot meters.
    const juce::Identifier bargraphIDKey ("bargraphID"), bargraphNameKey ("bargraphName"), bargraphTypeKey ("bargraphType"),
        bargraphUnitKey ("bargraphUnit"), intrinsicMinKey ("intrinsicMin"), intrinsicMaxKey ("intrinsicMax"),
        slotsNodeIndexKey ("slotsNodeIndex"), slotCellIndexKey ("slotCellIndex");

    Theme::MeterDefinition definitionOf (const juce::String& bargraphID)
    {
        return Theme::ThemeManager::getInstance().getMeterDefinition (bargraphID);
    }

    // A meter counts as a slot meter when it carries slotCellIndex; it is unstyled only when the
    // theme defines no component under its bargraph id.
    bool isSlotMeterWithoutOwnDefinition (const VisualMeter& meter, const juce::String& bargraphID)
    {
        return meter.getProperties().contains (slotCellIndexKey)
            && Theme::ThemeManager::getInstance().findComponentDefinition (bargraphID) == nullptr;
    }

    // An absent optional leaves the field alone, and an equal value causes no repaint.
    template <typename Value>
    void setAndRepaintIfChanged (VisualMeter& meter, Value& field, const std::optional<Value>& value)
    {
        if (value.has_value() && field != *value)
        {
            field = *value;
            meter.repaint();
        }
    }
}

LevelMeterManager::LevelMeterManager (FrameworkProcessor& p) : processor (p) {}

LevelMeterManager::~LevelMeterManager()
{
    // Stops polling before the meters and the zone pointers the callback reads are destroyed.
    stopTimer();
}

void LevelMeterManager::createMeters()
{
    // A second build replaces the first set instead of stacking meters on top of it.
    stopTimer();
    // Every parallel vector is cleared together, as pollZones indexes all of them with the same i.
    meters.clear();
    zones.clear();
    runtimeZones.clear();
    hasRuntimeZone.clear();
    lastValues.clear();

    for (const auto& output : processor.getParameterBridge().getOutputs())
    {
        const auto def = definitionOf (output.id);
        // Only an explicit enabled of false drops an output; no setting shows it.
        if (def.enabled.has_value() && ! *def.enabled)
            continue;

        // Only "vbargraph" outputs default to vertical; the theme's orientation is compared in
        // lower case, and any text other than vertical or horizontal keeps the default.
        bool horizontal = output.kind != "vbargraph";
        if (def.orientation.has_value())
        {
            const auto orientation = def.orientation->toLowerCase();
            if (orientation == "vertical")
                horizontal = false;
            else if (orientation == "horizontal")
                horizontal = true;
        }

        auto meter = std::make_unique<VisualMeter> (horizontal);
        meter->setDbRange (output.min, output.max);
        meter->setName (output.label);

        auto& properties = meter->getProperties();
        properties.set (bargraphIDKey, output.id);
        properties.set (bargraphNameKey, output.label);
        properties.set (bargraphTypeKey, output.kind);
        properties.set (bargraphUnitKey, output.unit);
        properties.set (intrinsicMinKey, (double) output.min);
        properties.set (intrinsicMaxKey, (double) output.max);
        // Only outputs with a slotIndex of 0 or more get the slot keys, and their presence is what
        // marks a slot meter for configureMeter and layoutMeters.
        if (output.slotIndex >= 0)
        {
            properties.set (slotsNodeIndexKey, output.slotIndex);
            properties.set (slotCellIndexKey, output.cellIndex);
        }

        // Runs after the properties are set, because configureMeter reads the slot key and the
        // intrinsic range from them.
        configureMeter (meter.get(), output.id);

        zones.push_back (output.zone);
        runtimeZones.push_back (output.runtimeZone);
        hasRuntimeZone.push_back (output.runtimeZone != nullptr);
        // A meter with a runtime zone starts hidden; pollZones shows it once the runtime zone
        // holds a pointer.
        meter->setVisible (output.runtimeZone == nullptr);
        // The current value at once: a meter's first tick would otherwise start from -100 dB,
        // which an inverted (gain-reduction) meter shows as a full bar with its peak held on top.
        float initialValue = -100.0f;
        if (output.zone != nullptr)
        {
            initialValue = (float) BargraphZone::load (*output.zone);
            meter->setLevelDb (initialValue);
        }
        lastValues.push_back (initialValue);
        meters.push_back (std::move (meter));
    }

    if (! meters.empty())
        startTimer (16);
}

void LevelMeterManager::applyFilmstrip (VisualMeter& meter, const Theme::MeterDefinition& def)
{
    // Filmstrip settings are written only onto a look that is a FilmstripMeterLookAndFeel; any
    // other look makes this a no-op.
    auto* look = dynamic_cast<FilmstripMeterLookAndFeel*> (&meter.getLookAndFeel());
    if (look == nullptr)
        return;

    auto& assets = Theme::ThemeManager::getInstance().assets;
    if (def.asset.has_value())
    {
        if (auto* asset = assets.findAsset (def.asset->name))
        {
            look->levelFilmstrip = asset->image;
            // Frames default to 100 and share the image height: a 2000-pixel strip of 100 frames
            // gives 20-pixel frames; a count of 0 or less leaves the frame size as it was.
            const int frames = def.filmstripFrames.value_or (100);
            look->levelFrameCount = frames;
            if (frames > 0)
            {
                look->levelFrameHeight = asset->image.getHeight() / frames;
                look->levelFrameWidth = asset->image.getWidth();
            }
            if (def.filmstripScale.has_value())
                look->filmstripScale = *def.filmstripScale;
        }
    }
    if (def.filmstripZeroFrame.has_value())
        look->zeroDbFrame = *def.filmstripZeroFrame;
    if (def.peakHoldAsset.has_value())
    {
        if (auto* asset = assets.findAsset (def.peakHoldAsset->name))
        {
            look->peakHoldFilmstrip = asset->image;
            // Peak-hold frames fall back to the level filmstrip's count, then to 100.
            const int frames = def.peakHoldFilmstripFrames.value_or (def.filmstripFrames.value_or (100));
            look->peakHoldFrameCount = frames;
            if (frames > 0)
            {
                look->peakHoldFrameHeight = asset->image.getHeight() / frames;
                look->peakHoldFrameWidth = asset->image.getWidth();
            }
        }
    }
}

void LevelMeterManager::configureMeter (VisualMeter* meter, const juce::String& bargraphID)
{
    if (meter == nullptr)
        return;

    const auto def = definitionOf (bargraphID);
    const auto& settings = *processor.getSettingsStore();

    const auto lookName = def.lookAndFeel.value_or ("Meter");
    Theme::LookAndFeelRegistry::applyLookAndFeel (meter, lookName);
    if (lookName == "FilmstripMeter" || lookName == "FilmstripMeterLookAndFeel")
        applyFilmstrip (*meter, def);

    // Range: the stored preset, then the intrinsic range of a slot meter the theme does not
    // style, then the theme's own range, then the output's.
    const bool slotMeterWithoutDefinition = isSlotMeterWithoutOwnDefinition (*meter, bargraphID);
    if (const auto range = settings.getMeterRange())
        meter->setDbRange (range->first, range->second);
    else if (slotMeterWithoutDefinition)
        restoreIntrinsicRange (*meter);
    else if (def.minDb.has_value() || def.maxDb.has_value())
        meter->setDbRange (def.minDb.value_or (-60.0f), def.maxDb.value_or (0.0f));
    else
    {
        // restoreIntrinsicRange does nothing unless both intrinsic keys are present; then the -60
        // to 0 dB range applies.
        restoreIntrinsicRange (*meter);
        if (! meter->getProperties().contains (intrinsicMinKey))
            meter->setDbRange (-60.0f, 0.0f);
    }

    if (def.warningThreshold.has_value())
        meter->warningThresholdDb = *def.warningThreshold;
    if (def.criticalThreshold.has_value())
        meter->criticalThresholdDb = *def.criticalThreshold;

    setAndRepaintIfChanged (*meter, meter->showPeakHold, def.showPeakHold);
    // An unstyled slot meter never shows a clip indicator, whatever the definition says.
    if (slotMeterWithoutDefinition)
        setAndRepaintIfChanged (*meter, meter->showClipIndicator, std::optional<bool> (false));
    else
        setAndRepaintIfChanged (*meter, meter->showClipIndicator, def.showClipIndicator);
    setAndRepaintIfChanged (*meter, meter->showValueText, def.showValueText);
    if (def.inverted.has_value())
        meter->inverted = *def.inverted;

    // The stored preset wins over the theme's; a peak behaviour of "Hold" passes -1 as the hold
    // time on both paths, as holdPeaksOfAllMeters does.
    juce::String preset = settings.ballisticsPreset;
    if (preset.isEmpty())
        preset = def.ballisticsPreset.value_or (juce::String());
    const bool hold = settings.peakBehavior == "Hold";
    if (preset.isNotEmpty())
    {
        const auto b = MeterBallisticsPreset::forID (preset);
        meter->setBallistics (b.attackMs, b.releaseMs, b.fallRateDbPerSecond, hold ? -1.0f : b.peakHoldMs, b.mode);
    }
    else
    {
        // Without a preset: attack 0 ms, release 1500 ms, fall rate 0, peak hold 2000 ms,
        // exponential.
        meter->setBallistics (def.attackTimeMs.value_or (0.0f), def.releaseTimeMs.value_or (1500.0f), 0.0f,
                              hold ? -1.0f : def.peakHoldTimeMs.value_or (2000.0f), VisualMeter::Exponential);
    }

    applyColours (*meter, def);
}

void LevelMeterManager::refreshMeterColours()
{
    for (auto& meter : meters)
    {
        // Colours are read again from the current definition of each meter's bargraph id.
        applyColours (*meter, definitionOf (meter->getProperties()[bargraphIDKey].toString()));
        meter->repaint();
    }
}

void LevelMeterManager::applyColours (VisualMeter& meter, const Theme::MeterDefinition& def)
{
    // Colours go on the shared look: every meter of the same look shows them.
    auto& theme = Theme::ThemeManager::getInstance();
    auto& look = meter.getLookAndFeel();
    // Colour ids the definition leaves unset keep whatever the shared look already holds; a value
    // that does not resolve becomes opaque white.
    const std::pair<const std::optional<Theme::ColourValue>&, int> colours[] = {
        { def.backgroundColor, VisualMeter::backgroundColourId },
        { def.peakColor, VisualMeter::peakColourId },
        { def.warningColor, VisualMeter::warningColourId },
        { def.criticalColor, VisualMeter::criticalColourId },
        { def.peakHoldColor, VisualMeter::peakHoldColourId },
        { def.clipIndicatorColor, VisualMeter::clipIndicatorColourId },
        { def.textColor, VisualMeter::textColourId },
        { def.tickMarkColor, VisualMeter::tickMarkColourId },
        { def.overColor, VisualMeter::overColourId },
        { def.glowColor, VisualMeter::glowColourId },
    };
    for (const auto& [value, id] : colours)
        if (value.has_value())
            look.setColour (id, theme.resolveColour (value, juce::Colour (0xffffffff)));
}

void LevelMeterManager::restoreIntrinsicRange (VisualMeter& meter)
{
    const auto& properties = meter.getProperties();
    // Both keys are needed; each var is read as a double, then narrowed to float.
    if (properties.contains (intrinsicMinKey) && properties.contains (intrinsicMaxKey))
        meter.setDbRange ((float) (double) properties[intrinsicMinKey], (float) (double) properties[intrinsicMaxKey]);
}

void LevelMeterManager::refreshAllMeters()
{
    for (auto& meter : meters)
    {
        configureMeter (meter.get(), meter->getProperties()[bargraphIDKey].toString());
        meter->repaint();
    }
}

void LevelMeterManager::setBallisticsOfAllMeters (const MeterBallistics& b)
{
    // Replaces every meter's ballistics, theme-specific ones included; the peak behaviour setting
    // is not applied here.
    for (auto& meter : meters)
        meter->setBallistics (b.attackMs, b.releaseMs, b.fallRateDbPerSecond, b.peakHoldMs,
                              b.exponential ? VisualMeter::Exponential : VisualMeter::Linear);
}

void LevelMeterManager::setDbRangeOfAllMeters (float minDb, float maxDb)
{
    for (auto& meter : meters)
    {
        meter->setDbRange (minDb, maxDb);
        meter->repaint();
    }
}

void LevelMeterManager::holdPeaksOfAllMeters()
{
    for (auto& meter : meters)
    {
        const auto& b = meter->getBallistics();
        // A hold time of -1, the value configureMeter uses for "Hold"; attack, release, fall rate
        // and mode are kept.
        meter->setBallistics (b.attackMs, b.releaseMs, b.fallRateDbPerSecond, -1.0f, b.mode);
    }
}

void LevelMeterManager::timerCallback()
{
    // The order check runs only once a layout with a non-empty area has happened; the first slot
    // orders it sees count as a change, so that first tick lays the meters out again.
    if (lastLayoutArea.getWidth() > 0 && lastLayoutArea.getHeight() > 0 && haveSlotCellOrdersChanged())
        layoutMeters (lastLayoutArea);
    pollZones();
}

void LevelMeterManager::pollZones()
{
    // The smaller size guards against meters and zones differing in length.
    const auto count = juce::jmin (meters.size(), zones.size());
    for (size_t i = 0; i < count; ++i)
    {
        double* zone = zones[i];
        if (hasRuntimeZone[i])
        {
            // The runtime pointer is loaded on every tick: null hides the meter and skips it,
            // non-null shows it and is read like a fixed zone.
            zone = BargraphZone::loadPointer (*runtimeZones[i]);
            const bool visible = zone != nullptr;
            if (meters[i]->isVisible() != visible)
                meters[i]->setVisible (visible);
        }
        if (zone == nullptr)
            continue;

        // Changes of 0.1 dB or less are not pushed; a slow drift arrives once it adds up.
        const auto value = (float) BargraphZone::load (*zone);
        // Example: last pushed -12.00, reading -12.08 is not pushed; a later -12.15 is, and
        // becomes the new reference.
        if (std::abs (value - lastValues[i]) > 0.1f)
        {
            lastValues[i] = value;
            meters[i]->setLevelDb (value);
        }
    }
}

bool LevelMeterManager::haveSlotCellOrdersChanged()
{
    // Only a DSPGraphProcessor has slots; with any other processor nothing ever counts as changed.
    auto* graph = dynamic_cast<DSPGraphProcessor*> (processor.getDSPProcessor());
    if (graph == nullptr)
        return false;

    bool changed = false;
    for (int s = 0; s < graph->getNumSlots(); ++s)
    {
        auto* runtime = graph->getSlotRuntime (s);
        if (runtime == nullptr || runtime->cellOrder == nullptr)
            continue;
        // Each slot's atomic cell order is copied and compared with the last copy kept; a slot
        // seen for the first time counts as changed.
        std::vector<int> order ((size_t) runtime->cellCount);
        for (int i = 0; i < runtime->cellCount; ++i)
            order[(size_t) i] = runtime->cellOrder[(size_t) i].load();
        auto it = slotCellOrders.find (s);
        if (it == slotCellOrders.end() || it->second != order)
        {
            slotCellOrders[s] = std::move (order);
            changed = true;
        }
    }
    return changed;
}

// The position in the slot's cell order that holds this cell; with no runtime, no order or no
// match, the cell index itself.
int LevelMeterManager::slotPositionOf (int slot, int cell)
{
    if (auto* graph = dynamic_cast<DSPGraphProcessor*> (processor.getDSPProcessor()))
        if (auto* runtime = graph->getSlotRuntime (slot); runtime != nullptr && runtime->cellOrder != nullptr)
            for (int i = 0; i < runtime->cellCount; ++i)
                if (runtime->cellOrder[(size_t) i].load() == cell)
                    return i;
    return cell;
}

void LevelMeterManager::layoutMeters (juce::Rectangle<int> area)
{
    if (meters.empty())
        return;
    // Kept so the timer can lay the meters out again in the same area.
    lastLayoutArea = area;

    auto& theme = Theme::ThemeManager::getInstance();
    // 30 by 150 pixels unless the theme's "meter" component is a meter definition that gives a
    // width or height.
    int defaultWidth = 30, defaultHeight = 150;
    if (const auto* component = theme.findComponentDefinition ("meter"))
        if (const auto* meterDef = std::get_if<Theme::MeterDefinition> (&component->definition))
        {
            defaultWidth = (int) meterDef->width.value_or ((float) defaultWidth);
            defaultHeight = (int) meterDef->height.value_or ((float) defaultHeight);
        }

    // Meters with both x and y go where the theme puts them, slot meters into their slot's panel,
    // and the rest into a strip at the right edge.
    std::vector<std::pair<VisualMeter*, Theme::MeterDefinition>> positioned, slotMeters, others;
    for (auto& meter : meters)
    {
        auto def = definitionOf (meter->getProperties()[bargraphIDKey].toString());
        if (def.x.has_value() && def.y.has_value())
            positioned.emplace_back (meter.get(), std::move (def));
        else if (meter->getProperties().contains (slotCellIndexKey))
            slotMeters.emplace_back (meter.get(), std::move (def));
        else
            others.emplace_back (meter.get(), std::move (def));
    }

    // A panel's content area within area; nothing without a panel manager, a panel name or an area
    // for it.
    const auto panelArea = [&] (const std::optional<juce::String>& panel) -> std::optional<juce::Rectangle<int>>
    {
        if (panelManager == nullptr || ! panel.has_value())
            return std::nullopt;
        return panelManager->getPanelContentArea (*panel, area);
    };

    for (auto& [meter, def] : positioned)
    {
        const int width = (int) def.width.value_or ((float) defaultWidth);
        const int height = (int) def.height.value_or ((float) defaultHeight);
        auto origin = area.getTopLeft();
        if (const auto content = panelArea (def.panel))
            origin = content->getTopLeft();
        const float x = *def.x, y = *def.y;
        meter->setBounds (origin.x + (int) x, origin.y + (int) y, width, height);
        // The fractional part of x and y becomes a translation: x 12.25 puts the bounds at 12 and
        // shifts the drawing 0.25 pixels.
        const float fx = x - std::floor (x), fy = y - std::floor (y);
        meter->setTransform (fx != 0.0f || fy != 0.0f ? juce::AffineTransform::translation (fx, fy) : juce::AffineTransform());
    }

    std::map<int, int> placedPerCell;
    for (auto& [meter, def] : slotMeters)
    {
        const int cell = meter->getProperties()[slotCellIndexKey];
        const int slot = meter->getProperties()[slotsNodeIndexKey];
        const int k = slotPositionOf (slot, cell);
        // The definition's panel first, then the panel named slot<k>Panel, where k is the cell's
        // current position in its slot, then the whole area.
        auto a = area;
        if (const auto content = panelArea (def.panel))
            a = *content;
        else if (const auto slotPanel = panelArea (juce::String ("slot") + juce::String (k) + "Panel"))
            a = *slotPanel;
        // The key cell + 100 × slot counts meters per cell; in an area 300 high at y 0, the first
        // 14-pixel bar's top sits at 210, the next at 192, inset 10 pixels on each side.
        const int n = placedPerCell[cell + 100 * slot]++;
        meter->setBounds (a.getX() + 10, a.getY() + a.getHeight() - 18 * n - 90, a.getWidth() - 20, 14);
    }

    // Vertical meters stack down from the top, 10 pixels apart; horizontal ones take width and
    // height swapped and step left by their height plus 10; both kinds share one x and y.
    int x = area.getRight() - defaultWidth - 10;
    int y = area.getY();
    for (auto& [meter, def] : others)
    {
        const int width = (int) def.width.value_or ((float) defaultWidth);
        const int height = (int) def.height.value_or ((float) defaultHeight);
        if (meter->getProperties()[bargraphTypeKey].toString() == "vbargraph")
        {
            meter->setBounds (x, y, width, height);
            y += height + 10;
        }
        else
        {
            meter->setBounds (x, y, height, width);
            x -= height + 10;
        }
    }
}

LevelMeterManager::ChannelGroups LevelMeterManager::groupMetersByChannel() const
{
    ChannelGroups groups;
    for (const auto& meter : meters)
    {
        const auto id = meter->getProperties()[bargraphIDKey].toString();
        // The group is the id up to its last underscore: "input_left" gives group "input" with
        // label "L", "gain_x2" gives "gain" with "X"; an id without an underscore is its own group
        // with an empty label.
        const auto tokens = juce::StringArray::fromTokens (id, "_", {});
        juce::String group = id, label;
        if (tokens.size() >= 2)
        {
            group = tokens.joinIntoString ("_", 0, tokens.size() - 1);
            const auto last = tokens[tokens.size() - 1];
            if (last.equalsIgnoreCase ("left") || last.equalsIgnoreCase ("l"))
                label = "L";
            else if (last.equalsIgnoreCase ("right") || last.equalsIgnoreCase ("r"))
                label = "R";
            else if (last.equalsIgnoreCase ("center") || last.equalsIgnoreCase ("c"))
                label = "C";
            else
                label = last.substring (0, 1).toUpperCase();
        }
        // Within a group, meters keep their creation order.
        groups[group].emplace_back (meter.get(), label);
    }
    return groups;
}
