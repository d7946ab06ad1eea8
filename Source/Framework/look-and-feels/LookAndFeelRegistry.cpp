/*
 * Holds the shared look-and-feels by name and applies them to components. The constructor fills
 * the table through registerBuiltInLookAndFeels. applyLookAndFeel looks the name up in the
 * singleton and sets the look. For sliders it then calls applySliderMode, which picks a JUCE
 * slider style from fixed lists of names and, for a CustomSlider, sets its mode flags, bar width,
 * bottom exclusion or dropdown options. The bar width and the options can come from the theme
 * definition found through the slider's "themeLookupID" property.
 */
#include "LookAndFeelRegistry.h"

#include "CustomSlider.h"
#include "ThemeLookups.h"

namespace Theme
{
    namespace
    {
        // Compares each listed name exactly and case-sensitively; an empty list gives false.
        bool isOneOf (const juce::String& name, std::initializer_list<const char*> names)
        {
            for (auto* candidate : names)
                if (name == candidate)
                    return true;
            return false;
        }

        juce::String themeLookupIDOf (const juce::Slider& slider)
        {
            return slider.getProperties().getWithDefault ("themeLookupID", juce::String()).toString();
        }

        std::optional<SliderDefinition> definitionOf (const juce::Slider& slider)
        {
            const auto lookupID = themeLookupIDOf (slider);
            // A slider without a "themeLookupID" has no definition, so only the name-based
            // defaults apply.
            if (lookupID.isEmpty())
                return std::nullopt;
            return Lookups::sliderDefinition (lookupID);
        }
    }

    LookAndFeelRegistry::LookAndFeelRegistry()
    {
        // Each built-in goes through registerLookAndFeel, so a later built-in with a repeated name
        // replaces the earlier one.
        registerBuiltInLookAndFeels ([this] (const juce::String& name, std::unique_ptr<juce::LookAndFeel> lookAndFeel)
                                     {
                                         registerLookAndFeel (name, std::move (lookAndFeel));
                                     });
    }

    LookAndFeelRegistry::~LookAndFeelRegistry()
    {
        // Resets the singleton pointer, so a use after DeletedAtShutdown has deleted this instance
        // builds a new registry.
        clearSingletonInstance();
    }

    JUCE_IMPLEMENT_SINGLETON (LookAndFeelRegistry)

    void LookAndFeelRegistry::registerLookAndFeel (const juce::String& name, std::unique_ptr<juce::LookAndFeel> lookAndFeel)
    {
        // operator[] creates an empty slot for a new name. exchange stores the new instance and
        // takes out the old one, which is deleted only once the map already holds the new look.
        auto previous = std::exchange (lookAndFeels[name], std::move (lookAndFeel));
        previous.reset();
    }

    juce::LookAndFeel* LookAndFeelRegistry::find (const juce::String& name) const
    {
        const auto entry = lookAndFeels.find (name);
        return entry != lookAndFeels.end() ? entry->second.get() : nullptr;
    }

    juce::StringArray LookAndFeelRegistry::getNames() const
    {
        juce::StringArray names;
        for (const auto& entry : lookAndFeels)
            names.add (entry.first);
        return names;
    }

    bool LookAndFeelRegistry::applyLookAndFeel (juce::Component* component, const juce::String& lookAndFeelName)
    {
        if (component == nullptr || lookAndFeelName.isEmpty())
            return false;

        // getInstance builds the registry with the built-ins on first use.
        auto* lookAndFeel = getInstance()->find (lookAndFeelName);
        if (lookAndFeel == nullptr)
            return false;

        // setLookAndFeel notifies only when the look actually changes.
        component->setLookAndFeel (lookAndFeel);

        // The slider mode is reapplied on every successful call, even when the look was already
        // set.
        if (auto* slider = dynamic_cast<juce::Slider*> (component))
            applySliderMode (*slider, lookAndFeelName);

        return true;
    }

    void LookAndFeelRegistry::applySliderMode (juce::Slider& slider, const juce::String& name)
    {
        auto* custom = dynamic_cast<CustomSlider*> (&slider);

        const auto takeOptions = [&slider, custom]
        {
            if (custom == nullptr)
                return;
            if (const auto definition = definitionOf (slider); definition && definition->dropdownOptions)
                custom->options = *definition->dropdownOptions;
        };

        // Horizontal bars snap to the click. The narrow Vyr bar defaults to a width of 123 and the
        // others to 141, unless the definition gives a barWidth.
        if (isOneOf (name, { "ZelHorizontalSlider", "VyrHorizontalSlider", "VyrHorizontalSliderNarrow", "VyrWidthSlider",
                             "WexolHorizontalSlider", "WexolHorizontalSliderNarrow", "WexolWidthSlider" }))
        {
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setSliderSnapsToMousePosition (true);
            if (custom != nullptr)
            {
                custom->barWidth = name == "VyrHorizontalSliderNarrow" ? 123.0f : 141.0f;
                if (const auto definition = definitionOf (slider); definition && definition->barWidth)
                    custom->barWidth = *definition->barWidth;
            }
        }
        else if (isOneOf (name, { "ZelVerticalSlider", "VyrVerticalSlider" }))
        {
            slider.setSliderStyle (juce::Slider::LinearVertical);
            slider.setSliderSnapsToMousePosition (true);
            if (custom != nullptr)
                custom->bottomExclusion = 16.0f;
        }
        else if (isOneOf (name, { "ZelTextToggle", "VyrTextToggle", "WexolTextToggle" }))
        {
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            // Text toggles keep whatever snapping the slider already had; only the style and the
            // toggle flag change.
            if (custom != nullptr)
                custom->textToggleMode = true;
        }
        else if (isOneOf (name, { "VyrTextSlider", "WexolTextSlider", "WexolValueText" }))
        {
            // Text sliders get drag in either direction and no CustomSlider flag.
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        }
        else if (isOneOf (name, { "VyrDropdown", "WexolDropdown" }))
        {
            // Dropdowns turn snapping off, so a click does not set the value from the mouse
            // position. Their options come from the definition's dropdownOptions when present;
            // otherwise the CustomSlider keeps its own.
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setSliderSnapsToMousePosition (false);
            if (custom != nullptr)
                custom->dropdownMode = true;
            takeOptions();
        }
        else if (name == "WexolTextSelector")
        {
            // The text selector works like the dropdown but with its own flag. Names not listed
            // anywhere here leave the slider's style and modes untouched.
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setSliderSnapsToMousePosition (false);
            if (custom != nullptr)
                custom->textSelectorMode = true;
            takeOptions();
        }
    }
}
