// SliderManager: modulation links. The right-click menus that link a slider to a macro, LFO
// or envelope follower, the depth handle, and the 33 ms display of what the modulation does.

#include "SliderManager.h"

#include "ModDepthControl.h"
#include "ParameterNaming.h"

#include "look-and-feels/CustomSlider.h"
#include "processor/FrameworkProcessor.h"

namespace
{
    // Menu result ids, where 0 means the menu was dismissed. In the slot menu, macro items are
    // 1..macroCount, LFO items are firstLfoItem plus index, and envelope items are
    // firstEnvelopeItem plus index. unlinkAllItem and resetMacroItem belong to the separate macro
    // menu, which has its own handler.
    enum MenuIds
    {
        firstLfoItem = 1000,
        firstEnvelopeItem = 2000,
        addLfoItem = 3000,
        addEnvelopeItem = 3001,
        clearLinkItem = 100000,
        resetSlotItem = 100001,
        unlinkAllItem = 1,
        resetMacroItem = 2
    };

    // A link counts as active only with a non-zero source type and a non-negative index.
    bool isActive (const ModulationAssignment& a) { return a.sourceType != 0 && a.sourceIndex >= 0; }

    /** The (type, index) of the source a parameter belongs to itself: lfo3_rate is LFO 3. */
    std::pair<int, int> ownSource (const juce::String& id)
    {
        // substring(3) skips the three-character prefix, and getIntValue reads the leading digits.
        // The result keeps a source from being offered as a modulator of its own parameters.
        if (ParameterNaming::isLfo (id))
            return { ModulationSourceType::lfo, id.substring (3).getIntValue() };
        if (ParameterNaming::isEnvelope (id))
            return { ModulationSourceType::envelopeFollower, id.substring (3).getIntValue() };
        return { ModulationSourceType::none, -1 };
    }

    /** The slider value as 0..1 through its display range, else its parameter range. */
    const juce::NormalisableRange<float>* normalisingRange (const CustomSlider& slider)
    {
        // The display range comes first because a slider with one shows display units.
        return slider.displayRange != nullptr ? slider.displayRange : slider.parameterRange;
    }

    // A null range passes the value through unchanged. Clamping before mapping keeps an
    // out-of-range value inside 0..1.
    double toNormalised (const juce::NormalisableRange<float>* range, double value)
    {
        if (range == nullptr)
            return value;
        return range->convertTo0to1 ((float) juce::jlimit ((double) range->start, (double) range->end, value));
    }

    double fromNormalised (const juce::NormalisableRange<float>* range, double proportion)
    {
        // Does not clamp; callers clamp the proportion before passing it.
        return range != nullptr ? (double) range->convertFrom0to1 ((float) proportion) : proportion;
    }

    void removeModulationBand (juce::Component& slider)
    {
        auto& properties = slider.getProperties();
        // Repaints only when a band existed, so the timer does not repaint unmodulated sliders on
        // every tick.
        const bool had = properties.contains ("modBandLoValue") || properties.contains ("modBandHiValue");
        properties.remove ("modBandLoValue");
        properties.remove ("modBandHiValue");
        if (had)
            slider.repaint();
    }
}

juce::Colour SliderManager::sourceColour (int sourceType)
{
    // Any type other than the three sources, none included, gets a fully transparent colour.
    switch (sourceType)
    {
        case ModulationSourceType::macro: return juce::Colour (0xff269cf0);
        case ModulationSourceType::lfo: return juce::Colour (0xff40c8b4);
        case ModulationSourceType::envelopeFollower: return juce::Colour (0xffeb823c);
        default: return juce::Colour (0x00000000);
    }
}

std::unique_ptr<SliderMouseListener> SliderManager::createSliderMouseListener (CustomSlider* slider, double defaultValue)
{
    // Drag sensitivity is passed as a callback, so it is read when the drag happens rather than
    // fixed at creation.
    auto listener = std::make_unique<SliderMouseListener> (slider, defaultValue, [this] { return dragSensitivityPixels(); });
    const auto id = slider->getProperties()["parameterID"].toString();
    const auto kind = processor.findParameterStyle (id).value_or (juce::String());

    // Slot-generic styled, LFO and envelope parameters get the link menu, and macros get the macro
    // menu. Other sliders get no right-click handler.
    if (kind == "slotGeneric" || ParameterNaming::isLfo (id) || ParameterNaming::isEnvelope (id))
        listener->onRightClick = [this, id] (juce::Point<int> at) { showSlotSliderModMenu (id, at); return true; };
    else if (ParameterNaming::isMacro (id))
        listener->onRightClick = [this, id] (juce::Point<int> at) { showMacroSliderMenu (id, at); return true; };

    slider->addMouseListener (listener.get(), false);
    return listener;
}

// The menu is asynchronous, so its callback can arrive after this manager is gone. The weak
// pointer to alive lets the handler run only while that flag still exists and is true. The menu
// opens at a 1×1 area at the screen point.
void SliderManager::showMenuAt (juce::PopupMenu menu, juce::Point<int> at, std::function<void (int)> handler)
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ at.x, at.y, 1, 1 }),
                        [weakAlive = std::weak_ptr<bool> (alive), handler = std::move (handler)] (int result)
                        {
                            const auto flag = weakAlive.lock();
                            if (flag != nullptr && *flag)
                                handler (result);
                        });
}

juce::PopupMenu SliderManager::buildSlotSliderModMenu (const juce::String& parameterID) const
{
    auto& bridge = processor.getParameterBridge();
    const int macroCount = (int) bridge.macros.size();
    const int lfoCount = (int) bridge.lfos.size();
    const int envelopeCount = (int) bridge.envelopeFollowers.size();

    juce::PopupMenu menu;
    // The item for the current link is ticked, through linkedTo.
    const auto a = bridge.getModulationAssignment (parameterID);
    const auto own = ownSource (parameterID);
    const auto isOwn = [own] (int type, int index) { return own.first == type && own.second == index; };
    const auto linkedTo = [a] (int type, int index) { return a.sourceType == type && a.sourceIndex == index; };

    if (macroCount > 0)
    {
        juce::PopupMenu macros;
        for (int i = 0; i < macroCount; ++i)
            macros.addItem (i + 1, "Macro " + juce::String (i + 1), true, linkedTo (ModulationSourceType::macro, i));
        menu.addSubMenu ("Link to Macro", macros);
    }

    if (lfoCount > 0 || envelopeCount > 0)
    {
        juce::PopupMenu lfoMenu, envelopeMenu;
        const auto addLfo = [&] (int index, const juce::String& text)
        {
            // A parameter's own LFO or envelope is never offered as its modulator.
            if (! isOwn (ModulationSourceType::lfo, index))
                lfoMenu.addItem (firstLfoItem + index, text, true, linkedTo (ModulationSourceType::lfo, index));
        };
        const auto addEnvelope = [&] (int index, const juce::String& text)
        {
            if (! isOwn (ModulationSourceType::envelopeFollower, index))
                envelopeMenu.addItem (firstEnvelopeItem + index, text, true, linkedTo (ModulationSourceType::envelopeFollower, index));
        };

        // Without source definitions, generic names are used, numbered only when there is more
        // than one. One LFO shows "LFO"; two show "LFO 1" and "LFO 2". Otherwise the bridge's
        // named sources supply the entries.
        if (bridge.modulationSourceDefinitions.empty())
        {
            for (int i = 0; i < lfoCount; ++i)
                addLfo (i, lfoCount < 2 ? juce::String ("LFO") : "LFO " + juce::String (i + 1));
            for (int i = 0; i < envelopeCount; ++i)
                addEnvelope (i, envelopeCount < 2 ? juce::String ("Envelope") : "Envelope " + juce::String (i + 1));
        }
        else
        {
            for (const auto& source : bridge.namedModulationSources)
            {
                if (source.type == ModulationSourceType::lfo)
                    addLfo (source.index, source.name);
                else if (source.type == ModulationSourceType::envelopeFollower)
                    addEnvelope (source.index, source.name);
            }
        }
        // A submenu is added only if it has items. If the only LFO is the parameter's own, there
        // is no LFO submenu.
        if (lfoMenu.getNumItems() > 0)
            menu.addSubMenu ("Link to LFO", lfoMenu);
        if (envelopeMenu.getNumItems() > 0)
            menu.addSubMenu ("Link to Envelope", envelopeMenu);
    }

    // Offered only when both callbacks are set and canAddModulationSource agrees.
    if (onAddModulationSource != nullptr && canAddModulationSource != nullptr && canAddModulationSource())
    {
        juce::PopupMenu add;
        add.addItem (addLfoItem, "LFO");
        add.addItem (addEnvelopeItem, "Envelope Follower");
        menu.addSubMenu ("Add New Source", add);
    }

    if (isActive (a))
    {
        menu.addSeparator();
        menu.addItem (clearLinkItem, "Clear Modulation Link");
    }
    menu.addSeparator();
    menu.addItem (resetSlotItem, "Reset to default value");
    return menu;
}

void SliderManager::showSlotSliderModMenu (const juce::String& parameterID, juce::Point<int> screenPosition)
{
    auto& bridge = processor.getParameterBridge();
    // With no macros, LFOs or envelopes there is no menu at all, so the reset item is not
    // reachable from it either.
    if (bridge.macros.empty() && bridge.lfos.empty() && bridge.envelopeFollowers.empty())
        return;
    showMenuAt (buildSlotSliderModMenu (parameterID), screenPosition,
                [this, parameterID] (int result) { handleSlotSliderModMenuResult (parameterID, result); });
}

void SliderManager::handleSlotSliderModMenuResult (const juce::String& parameterID, int r)
{
    // Zero is a dismissed menu.
    if (r == 0)
        return;
    auto& bridge = processor.getParameterBridge();
    auto* slider = dynamic_cast<CustomSlider*> (findSliderByParameterID (parameterID));

    if (r == resetSlotItem)
    {
        if (slider == nullptr)
            return;
        // The bridge's slot default wins over defaultDisplayValue. sendNotificationSync runs
        // onValueChange, so the parameter is written without a gesture or undo step.
        if (const auto slotDefault = bridge.getSlotCellParameterIndex (parameterID))
            slider->setValue (*slotDefault, juce::sendNotificationSync);
        else if (slider->getProperties().contains ("defaultDisplayValue"))
            slider->setValue ((double) slider->getProperties()["defaultDisplayValue"], juce::sendNotificationSync);
        return;
    }

    // Counts are read again when the result arrives, and an id outside the current ranges is
    // ignored.
    const int macroCount = (int) bridge.macros.size();
    const int lfoCount = (int) bridge.lfos.size();
    const int envelopeCount = (int) bridge.envelopeFollowers.size();

    if (r == clearLinkItem)
    {
        bridge.clearModulation (parameterID);
    }
    else if (r == addLfoItem || r == addEnvelopeItem)
    {
        if (onAddModulationSource != nullptr)
        {
            const int type = r == addLfoItem ? ModulationSourceType::lfo : ModulationSourceType::envelopeFollower;
            // The callback's index is linked only when it is non-negative.
            if (const int index = onAddModulationSource (type); index >= 0)
                bridge.setModulationSource (parameterID, type, index);
        }
    }
    else if (r >= firstEnvelopeItem && r < firstEnvelopeItem + envelopeCount)
        bridge.setModulationSource (parameterID, ModulationSourceType::envelopeFollower, r - firstEnvelopeItem);
    else if (r >= firstLfoItem && r < firstLfoItem + lfoCount)
        bridge.setModulationSource (parameterID, ModulationSourceType::lfo, r - firstLfoItem);
    else if (r >= 1 && r <= macroCount)
        bridge.setModulationSource (parameterID, ModulationSourceType::macro, r - 1);

    // Colour and display are refreshed at once instead of waiting for the next timer tick.
    if (slider != nullptr)
    {
        setValueArcColour (slider, bridge.getModulationAssignment (parameterID).sourceType);
        updateModulationDisplay (slider, parameterID);
    }
}

juce::PopupMenu SliderManager::buildMacroSliderMenu (const juce::String& parameterID) const
{
    // The index is read after "macro_": "macro_2" gives 2. An id without that text parses as 0.
    const int macroIndex = parameterID.fromFirstOccurrenceOf ("macro_", false, false).getIntValue();
    int linked = 0;
    for (const auto& [id, assignment] : processor.getParameterBridge().modulationAssignments)
        if (assignment.sourceType == ModulationSourceType::macro && assignment.sourceIndex == macroIndex)
            ++linked;

    juce::PopupMenu menu;
    if (linked > 0)
    {
        menu.addItem (unlinkAllItem, "Unlink all connections (" + juce::String (linked) + ")");
        menu.addSeparator();
    }
    menu.addItem (resetMacroItem, "Reset to default value");
    return menu;
}

void SliderManager::showMacroSliderMenu (const juce::String& parameterID, juce::Point<int> screenPosition)
{
    // The index is taken when the menu is shown and captured, so the result acts on the macro
    // whose menu was opened.
    const int macroIndex = parameterID.fromFirstOccurrenceOf ("macro_", false, false).getIntValue();
    showMenuAt (buildMacroSliderMenu (parameterID), screenPosition,
                [this, parameterID, macroIndex] (int result) { handleMacroSliderMenuResult (parameterID, macroIndex, result); });
}

void SliderManager::handleMacroSliderMenuResult (const juce::String& parameterID, int macroIndex, int result)
{
    auto& bridge = processor.getParameterBridge();
    if (result == unlinkAllItem)
    {
        // Ids are collected first and cleared afterwards, so clearModulation is never called while
        // the assignment map is being iterated.
        std::vector<juce::String> linked;
        for (const auto& [id, assignment] : bridge.modulationAssignments)
            if (assignment.sourceType == ModulationSourceType::macro && assignment.sourceIndex == macroIndex)
                linked.push_back (id);
        for (const auto& id : linked)
            bridge.clearModulation (id); // the timer refreshes the sliders
    }
    else if (result == resetMacroItem)
    {
        // A macro reset uses only defaultDisplayValue. Without it, nothing happens.
        if (auto* slider = dynamic_cast<juce::Slider*> (findSliderByParameterID (parameterID)))
            if (slider->getProperties().contains ("defaultDisplayValue"))
                slider->setValue ((double) slider->getProperties()["defaultDisplayValue"], juce::sendNotificationSync);
    }
}

void SliderManager::setValueArcColour (juce::Component* component, int sourceType)
{
    if (component == nullptr)
        return;
    // The arc colour is stored as a 64-bit ARGB property and repainted only on change. none
    // removes the property.
    auto& properties = component->getProperties();
    if (sourceType == ModulationSourceType::none)
    {
        if (properties.contains ("valueArcColour"))
        {
            properties.remove ("valueArcColour");
            component->repaint();
        }
        return;
    }
    const auto argb = (juce::int64) sourceColour (sourceType).getARGB();
    if (properties.contains ("valueArcColour") && (juce::int64) properties["valueArcColour"] == argb)
        return;
    properties.set ("valueArcColour", argb);
    component->repaint();
}

void SliderManager::addDepthControl (CustomSlider& slider, const juce::String& parameterID)
{
    // Only one handle per slider: a second call leaves the existing one in place.
    if (slider.depthControl != nullptr)
        return;
    auto handle = std::make_unique<ModDepthControl>();
    auto* raw = handle.get();
    slider.depthControl = std::move (handle);
    // addChildComponent adds the handle hidden. updateModulationDisplay shows it once a link is
    // active, and resized lets the slider place it.
    slider.addChildComponent (*raw);
    slider.resized();
    // The handler holds the slider by reference; the slider owns the handle that holds the
    // handler.
    raw->onDepthChanged = [this, &slider, parameterID] (float depth)
    {
        processor.getParameterBridge().setModulationDepth (parameterID, depth);
        updateModulationDisplay (&slider, parameterID);
    };
}

void SliderManager::updateModulationDisplay (CustomSlider* slider, const juce::String& parameterID)
{
    if (slider == nullptr)
        return;
    auto* handle = dynamic_cast<ModDepthControl*> (slider->depthControl.get());
    if (handle == nullptr)
        return;

    // Three states follow from the link. With no active link, the handle is hidden, the value
    // unlocked and the band removed. A unipolar link shows a non-interactive handle and locks the
    // value, since the timer drives it. A bipolar link makes the handle draggable and draws a
    // band.
    const auto a = processor.getParameterBridge().getModulationAssignment (parameterID);
    if (! isActive (a))
    {
        if (handle->isVisible())
            handle->setVisible (false);
        slider->setValueLocked (false);
        removeModulationBand (*slider);
        return;
    }

    if (! handle->isVisible())
        handle->setVisible (true);
    const auto colour = sourceColour (a.sourceType);
    if (handle->colour != colour)
    {
        handle->colour = colour;
        handle->repaint();
    }
    if (a.bipolar != handle->interactive)
    {
        handle->interactive = a.bipolar;
        handle->setInterceptsMouseClicks (handle->interactive, false);
        handle->setMouseCursor (handle->interactive ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
        handle->repaint();
    }
    slider->setValueLocked (! handle->interactive);

    if (! handle->interactive)
    {
        removeModulationBand (*slider);
        return;
    }

    // The stored depth is not pushed back into the handle while the user is dragging it.
    if (! handle->isMouseButtonDown())
    {
        const float d = juce::jlimit (-1.0f, 1.0f, a.depth);
        if (std::abs (d - handle->depth) >= 1.0e-4f)
        {
            handle->depth = d;
            handle->repaint();
        }
    }

    // An LFO band is centred on the value: at v 0.5 with depth 0.4 it spans 0.3..0.7. Other
    // sources extend one way from v to v + depth, clamped: at v 0.8 with depth 0.5 it spans
    // 0.8..1.0, and a negative depth extends below v.
    const auto* range = normalisingRange (*slider);
    const double v = toNormalised (range, slider->getValue());
    double lo = 0.0, hi = 0.0;
    if (a.sourceType == ModulationSourceType::lfo)
    {
        const double h = std::abs (a.depth) / 2.0;
        lo = juce::jlimit (0.0, 1.0, v - h);
        hi = juce::jlimit (0.0, 1.0, v + h);
    }
    else
    {
        const double t = juce::jlimit (0.0, 1.0, v + a.depth);
        lo = juce::jmin (v, t);
        hi = juce::jmax (v, t);
    }
    // The band ends are stored in the slider's own units through the same range.
    slider->getProperties().set ("modBandLoValue", fromNormalised (range, lo));
    slider->getProperties().set ("modBandHiValue", fromNormalised (range, hi));
    slider->repaint();
}

// Macro parameters always use the macro colour. An LFO or envelope parameter shows its own type's
// colour unless it is linked elsewhere, and then the link's colour. Other parameters show their
// link's colour or none.
int SliderManager::arcColourTypeFor (const juce::String& id) const
{
    const auto a = processor.getParameterBridge().getModulationAssignment (id);
    if (ParameterNaming::isMacro (id))
        return ModulationSourceType::macro;
    if (ParameterNaming::isLfo (id))
        return isActive (a) ? a.sourceType : (int) ModulationSourceType::lfo;
    if (ParameterNaming::isEnvelope (id))
        return isActive (a) ? a.sourceType : (int) ModulationSourceType::envelopeFollower;
    return isActive (a) ? a.sourceType : (int) ModulationSourceType::none;
}

// Runs on every tick for each visible custom slider. It refreshes the arc colour and depth
// display, then shows what the live source does to the value.
void SliderManager::timerCallback()
{
    auto& bridge = processor.getParameterBridge();
    for (const auto& entry : sliders)
    {
        auto* slider = dynamic_cast<CustomSlider*> (entry.get());
        if (slider == nullptr || ! slider->isVisible())
            continue;
        const auto id = slider->getProperties()["parameterID"].toString();
        setValueArcColour (slider, arcColourTypeFor (id));
        updateModulationDisplay (slider, id);

        const bool held = slider->isMouseButtonDown();
        const auto found = bridge.modulationAssignments.find (id);
        bool showing = false;
        if (found != bridge.modulationAssignments.end() && isActive (found->second))
        {
            const auto& a = found->second;
            // Macro and LFO sources are centred on 0.5 for bipolar offsets, while an envelope
            // follower is centred on 0.0. A source index past the current list leaves exists
            // false.
            float source = 0.0f, centre = 0.5f;
            bool exists = false;
            if (a.sourceType == ModulationSourceType::macro && a.sourceIndex < (int) bridge.macros.size())
            {
                exists = bridge.macros[(size_t) a.sourceIndex] != nullptr;
                if (exists)
                    source = bridge.macros[(size_t) a.sourceIndex]->get();
            }
            else if (a.sourceType == ModulationSourceType::lfo && a.sourceIndex < (int) bridge.lfos.size())
            {
                exists = true;
                source = bridge.getLFOValue (a.sourceIndex);
            }
            else if (a.sourceType == ModulationSourceType::envelopeFollower && a.sourceIndex < (int) bridge.envelopeFollowers.size())
            {
                exists = bridge.envelopeFollowers[(size_t) a.sourceIndex] != nullptr;
                if (exists)
                    source = bridge.envelopeFollowers[(size_t) a.sourceIndex]->output.load (std::memory_order_relaxed);
                centre = 0.0f;
            }

            if (exists)
            {
                showing = true;
                // Bipolar example with min 0, max 1, depth 0.4, LFO source 0.75: offset = 0.25 × 1
                // × 0.4 = 0.1. A slider at 0.5 normalised gets modulatedValue 0.6, drawn without
                // moving the slider itself.
                const float span = a.max - a.min;
                const auto* range = normalisingRange (*slider);
                if (a.bipolar)
                {
                    const double offset = (double) (source - centre) * span * a.depth;
                    const double modulated = range != nullptr
                                                 ? fromNormalised (range, juce::jlimit (0.0, 1.0, toNormalised (range, slider->getValue()) + offset))
                                                 : juce::jlimit (0.0, 1.0, slider->getValue() + offset);
                    slider->getProperties().set ("modulatedValue", modulated);
                    slider->repaint();
                }
                else if (! (held && ! slider->isValueLocked()))
                {
                    const double target = span * source + a.min;
                    if (slider->getProperties().contains ("modulatedValue"))
                        slider->getProperties().remove ("modulatedValue");
                    slider->setValue (range != nullptr ? fromNormalised (range, juce::jlimit (0.0, 1.0, target)) : target,
                                      juce::dontSendNotification);
                }
            }
        }

        // Once the link is gone or its source missing, a leftover modulatedValue is cleared so the
        // stale marker disappears.
        if (! showing && slider->getProperties().contains ("modulatedValue"))
        {
            slider->getProperties().remove ("modulatedValue");
            slider->repaint();
        }
    }
}
