#pragma once

#include "VirtualSliderHandler.h"

#include <functional>

class SliderManager;

namespace Actions
{
    /** The editor's controls as the "VirtualSlider" handler sees them: sliders found in and
        mirrors handed to the slider manager (which places, shows and keeps them and moves
        them with their source), buttons found through findButton. */
    class ControlVirtualSliderSources : public VirtualSliderSources
    {
    public:
        juce::Slider* findSliderByThemeLookupID (const juce::String& id) override;
        juce::Button* findButtonByThemeLookupID (const juce::String& id) override;
        void adoptVirtualSlider (std::unique_ptr<juce::Slider> slider, const juce::String& id,
                                 juce::Component* host, juce::Slider* source) override;

        SliderManager* sliderManager = nullptr;
        std::function<juce::Button* (const juce::String&)> findButton;
    };
}
