// SliderManager: slider and parameter in step. Edits are host gestures and undo steps;
// parameter changes from any thread raise a flag that the sync timer turns into slider moves.

#include "SliderManager.h"

#include "ParameterChangeAction.h"
#include "ParameterNaming.h"

#include "look-and-feels/CustomSlider.h"
#include "processor/FrameworkProcessor.h"

namespace
{
    // Smallest change between the pre-drag and post-drag plain values that is recorded as an undo
    // step. A click without movement, or a drag back to the start, leaves no transaction.
    constexpr float undoThreshold = 1.0e-4f;
}

// Wires a slider to its float parameter. Value changes write through to the parameter, a drag
// brackets a host gesture, and a drag that changed the value becomes one undo transaction. The
// parameter is only queued here; registerParameterListeners does the listening.
void SliderManager::attachSliderCallbacks (CustomSlider* slider, juce::AudioParameterFloat* parameter)
{
    // With either pointer null nothing is wired and the parameter is not queued for listening.
    if (slider == nullptr || parameter == nullptr)
        return;

    // Seeds the pre-drag value so the property exists before the first drag.
    slider->getProperties().set ("valueBeforeDrag", (double) parameter->get());

    // With a displayRange the slider shows display units, so its value is clamped into that range
    // and mapped to 0..1 before being assigned. For example, 50 on a linear 0..100 range becomes
    // 0.5. Without one, the slider value is assigned as it is.
    slider->onValueChange = [slider, parameter]
    {
        auto value = slider->getValue();
        if (slider->displayRange != nullptr)
            value = slider->displayRange->convertTo0to1 ((float) juce::jlimit ((double) slider->displayRange->start,
                                                                                 (double) slider->displayRange->end, value));
        *parameter = (float) value; // the host hears of it only when the value changes
    };

    slider->onDragStart = [slider, parameter]
    {
        parameter->beginChangeGesture();
        // Captured after the gesture begins, so any host change since the last drag is taken into
        // the undo step's starting value.
        slider->getProperties().set ("valueBeforeDrag", (double) parameter->get());
    };

    slider->onDragEnd = [this, slider, parameter]
    {
        parameter->endChangeGesture();
        const auto before = (float) (double) slider->getProperties()["valueBeforeDrag"];
        const auto after = parameter->get();
        // The gesture has already ended above, so the host always sees a closed gesture even when
        // no undo step follows.
        if (std::abs (before - after) <= undoThreshold)
            return;
        auto& undoManager = processor.getUndoManager();
        // A fresh transaction keeps this drag as its own undo step instead of merging it with the
        // previous action.
        undoManager.beginNewTransaction();
        undoManager.perform (new ParameterChangeAction (parameter, before, after));
        if (onUndoRecorded != nullptr)
            onUndoRecorded();
    };

    // Registered once every container is built (registerParameterListeners).
    listenedParameters.push_back (parameter);
}

// The reported value is ignored. The slider is only flagged, and the poll reads the parameter's
// value when it runs, so the map is only read here.
void SliderManager::parameterValueChanged (int parameterIndex, float)
{
    // Any thread, the audio thread included: a flag, nothing that locks or allocates.
    const auto found = sliderIndexByParameter.find (parameterIndex);
    // Parameters without a slider, and indices past the flag array, are dropped.
    if (found == sliderIndexByParameter.end() || found->second >= pendingUpdateCount)
        return;
    // The per-slider flag is stored relaxed, then the summary flag is stored with release, so the
    // poll's acquire exchange also sees the slider flag.
    pendingUpdates[found->second].store (true, std::memory_order_relaxed);
    anyPendingUpdate.store (true, std::memory_order_release);
}

void SliderManager::pollParameterChanges()
{
    // Clearing the summary flag before the scan means a change raised during the scan sets it
    // again and is seen on the next poll at the latest.
    if (! anyPendingUpdate.exchange (false, std::memory_order_acquire))
        return;
    // Each flag is cleared as it is read. Several changes between polls collapse into one move to
    // the latest value.
    for (size_t i = 0; i < pendingUpdateCount; ++i)
        if (pendingUpdates[i].exchange (false, std::memory_order_relaxed))
            applyParameterValue (i);
}

void SliderManager::applyParameterValue (size_t sliderIndex)
{
    if (sliderIndex >= sliders.size() || sliders[sliderIndex] == nullptr || sliderParameters[sliderIndex] == nullptr)
        return;
    auto* slider = sliders[sliderIndex].get();
    auto* parameter = sliderParameters[sliderIndex];
    const auto id = parameter->getParameterID();
    const float plain = parameter->get();
    const float rangeStart = parameter->range.start;

    // Fires for every change to an LFO sync parameter, even while its slider is held.
    if (ParameterNaming::isLfoSync (id) && onLfoSyncChanged != nullptr)
        onLfoSyncChanged();

    // A held slider is left alone so the user's drag is not fought by its own echo or by
    // automation.
    if (! slider->isMouseButtonDown())
    {
        double value = plain;
        // The plain value is clamped to 0..1 and mapped into display units. dontSendNotification
        // keeps onValueChange from writing the value back to the parameter.
        if (auto* custom = dynamic_cast<CustomSlider*> (slider); custom != nullptr && custom->displayRange != nullptr)
            value = custom->displayRange->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, plain));
        slider->setValue (value, juce::dontSendNotification);
        syncVirtualSliders (slider);
    }

    // The parameter's metadata string is the key into enabledWhenDependents. With no metadata
    // there are no dependents to update.
    const auto themeID = processor.findParameterMetadata (id).value_or (juce::String());
    if (themeID.isEmpty())
        return;
    // Dependents are enabled only while the plain value is above its range start. For example, on
    // a 0..1 parameter any value above 0 enables them.
    if (const auto dependents = enabledWhenDependents.find (themeID); dependents != enabledWhenDependents.end())
        for (const auto index : dependents->second)
            if (index < sliders.size() && sliders[index] != nullptr)
                sliders[index]->setEnabled (plain > rangeStart);
}

void SliderManager::syncVirtualSliders (juce::Slider* source)
{
    if (const auto links = virtualSliderLinks.find (source); links != virtualSliderLinks.end())
        for (auto* mirror : links->second)
            if (mirror != nullptr)
                mirror->setValue (source->getValue(), juce::dontSendNotification);
}
