#pragma once

#include "ActionHandler.h"

#include <memory>
#include <vector>

namespace Actions
{
    /** What the "VirtualSlider" handler needs of the editor's controls: finding a parameter
        slider or button by its theme id, and handing over a new mirror slider, which the
        controls' owner then places by its theme entry, shows and keeps. */
    class VirtualSliderSources
    {
    public:
        virtual ~VirtualSliderSources() = default;
        virtual juce::Slider* findSliderByThemeLookupID (const juce::String& id) = 0;
        virtual juce::Button* findButtonByThemeLookupID (const juce::String& id) = 0;
        /** source is the mirrored slider, or null when the mirror follows a button. */
        virtual void adoptVirtualSlider (std::unique_ptr<juce::Slider> slider, const juce::String& id,
                                         juce::Component* host, juce::Slider* source) = 0;
    };

    /** "VirtualSlider": a disabled, read-only rotary slider that mirrors a parameter slider
        ("sourceSlider") or a toggle button ("sourceButton"); exactly one source must be named. */
    class VirtualSliderHandler : public ActionHandler
    {
    public:
        explicit VirtualSliderHandler (VirtualSliderSources* sources) : sources (sources) {}

        void execute (const juce::var& params, const ActionContext& context, juce::Component* host, ActionManager& manager) override;
        bool validateParams (const juce::var& params) override;

        /** Copies the source's value into the mirror; removes itself from the source on deletion. */
        class VirtualSliderListener : public juce::Slider::Listener
        {
        public:
            VirtualSliderListener (juce::Slider* virtualSlider, juce::Slider* sourceSlider);
            ~VirtualSliderListener() override;
            void sliderValueChanged (juce::Slider*) override;

            juce::Component::SafePointer<juce::Slider> virtualSlider, sourceSlider;
        };

        struct ButtonLink
        {
            juce::Component::SafePointer<juce::Slider> virtualSlider;
            juce::Component::SafePointer<juce::Button> sourceButton;
        };

        std::vector<std::unique_ptr<VirtualSliderListener>> listeners;
        std::vector<std::unique_ptr<ButtonLink>> buttonLinks;

    private:
        VirtualSliderSources* sources = nullptr;
    };
}
