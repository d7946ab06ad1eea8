/*
 * Forwards lookups to the slider manager and the findButton function, giving null when either is
 * absent, and hands new mirror sliders to the slider manager.
 */
#include "ControlVirtualSliderSources.h"

#include "controls/SliderManager.h"

namespace Actions
{
    juce::Slider* ControlVirtualSliderSources::findSliderByThemeLookupID (const juce::String& id)
    {
        return sliderManager != nullptr ? sliderManager->findSliderByThemeLookupID (id) : nullptr;
    }

    juce::Button* ControlVirtualSliderSources::findButtonByThemeLookupID (const juce::String& id)
    {
        return findButton != nullptr ? findButton (id) : nullptr;
    }

    void ControlVirtualSliderSources::adoptVirtualSlider (std::unique_ptr<juce::Slider> slider, const juce::String& id,
                                                          juce::Component* host, juce::Slider* source)
    {
        // Without a slider manager, the slider is destroyed along with its unique_ptr.
        if (sliderManager == nullptr || slider == nullptr)
            return;
        // The link is recorded before the slider is moved away; with no source, no link is
        // recorded.
        if (source != nullptr)
            sliderManager->virtualSliderLinks[source].push_back (slider.get());
        sliderManager->createVirtualSlider (std::move (slider), id, host);
    }
}
