/*
 * Styles sliders and buttons from the theme's component definitions. Each public call finds a
 * definition, by lookup id or by the type-wide "slider" or "button" entry when the id is empty. It
 * applies the definition's named look-and-feel through the registry, then pushes font and text
 * colour into that look when the look is of a kind that accepts them. The colour-only calls repeat
 * just that last step against the look the component already has. All of them read the
 * ThemeManager singleton at call time.
 */
#include "ThemeComponentStyling.h"

#include "ThemeManager.h"
#include "look-and-feels/FilmstripButtonLookAndFeel.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/ThemedLookAndFeel.h"

namespace Theme
{
    namespace
    {
        // Yields a copy only when the type's entry holds this kind of definition; an entry of
        // another kind, or no entry, gives nullopt.
        template <typename Definition>
        std::optional<Definition> typeEntry (const ThemeManager& manager, const char* typeName)
        {
            if (const auto* entry = manager.findComponentDefinition (typeName))
                if (const auto* definition = std::get_if<Definition> (&entry->definition))
                    return *definition;
            return std::nullopt;
        }

        /** Applies the named look (or clears the component's own); false when the name is unknown. */
        bool applyNamedLook (juce::Component& component, const std::optional<juce::String>& lookAndFeelName)
        {
            if (! lookAndFeelName.has_value())
            {
                component.setLookAndFeel (nullptr); // does nothing when it has none of its own
                return true;
            }
            // The registry's result is passed straight back, so an unknown name fails the whole
            // apply before any font or colour is touched.
            return LookAndFeelRegistry::applyLookAndFeel (&component, *lookAndFeelName);
        }

        void pushSliderTextColour (juce::Component& component, const SliderDefinition& definition)
        {
            // Needs both a look named by the definition and a colour; white is the fallback
            // argument handed to resolveColour.
            if (! definition.lookAndFeel.has_value() || ! definition.textColor.has_value())
                return;
            if (auto* themed = dynamic_cast<ThemedLookAndFeel*> (&component.getLookAndFeel()))
                themed->setTextColour (ThemeManager::getInstance().resolveColour (definition.textColor, juce::Colour (0xffffffff)));
        }

        // The filmstrip button look takes the definition's text colour as its default; the
        // other looks read the colour from the definition. Without a look of its own the
        // button draws with an inherited look, which other buttons share: leave it alone.
        void pushButtonTextColour (juce::Component& component, const ButtonDefinition& definition)
        {
            if (! definition.lookAndFeel.has_value() || ! definition.textColor.has_value())
                return;
            if (auto* filmstrip = dynamic_cast<FilmstripButtonLookAndFeel*> (&component.getLookAndFeel()))
                filmstrip->textColour = ThemeManager::getInstance().resolveColour (definition.textColor, juce::Colour (0xffffffff));
        }

        std::optional<SliderDefinition> sliderDefinitionFor (const juce::String& themeLookupID)
        {
            auto& manager = ThemeManager::getInstance();
            // A non-empty id always yields a definition here, so only an empty id with no usable
            // "slider" entry makes the callers return false.
            return themeLookupID.isNotEmpty() ? std::optional<SliderDefinition> (manager.getSliderDefinition (themeLookupID))
                                              : typeEntry<SliderDefinition> (manager, "slider");
        }

        std::optional<ButtonDefinition> buttonDefinitionFor (const juce::String& themeLookupID)
        {
            auto& manager = ThemeManager::getInstance();
            return themeLookupID.isNotEmpty() ? std::optional<ButtonDefinition> (manager.getButtonDefinition (themeLookupID))
                                              : typeEntry<ButtonDefinition> (manager, "button");
        }
    } // namespace

    bool applySliderTheme (juce::Component* component, const juce::String& themeLookupID)
    {
        if (component == nullptr)
            return false;
        auto& manager = ThemeManager::getInstance();
        const auto definition = sliderDefinitionFor (themeLookupID);
        if (! definition.has_value())
            return false;
        if (! applyNamedLook (*component, definition->lookAndFeel))
            return false;
        // Without a look of its own, the component draws with an inherited one, so no font or
        // colour is pushed into a look it may share.
        if (! definition->lookAndFeel.has_value())
            return true;

        if (auto* themed = dynamic_cast<ThemedLookAndFeel*> (&component->getLookAndFeel()); themed != nullptr && definition->textFont.has_value())
        {
            themed->setFontSize (definition->textFont->size);
            // The size is set even when the typeface cannot be found; the look then keeps the
            // typeface it had.
            if (auto typeface = manager.assets.getTypeface (*definition->textFont))
                themed->setTypeface (typeface);
        }
        // Runs after the font step and reaches only a themed look, so any other look the
        // definition names gets neither font nor colour.
        pushSliderTextColour (*component, *definition);
        return true;
    }

    bool applyButtonTheme (juce::Component* component, const juce::String& themeLookupID)
    {
        if (component == nullptr)
            return false;
        const auto definition = buttonDefinitionFor (themeLookupID);
        if (! definition.has_value())
            return false;
        if (! applyNamedLook (*component, definition->lookAndFeel))
            return false;
        pushButtonTextColour (*component, *definition);
        return true;
    }

    void applySliderColours (juce::Component* component, const juce::String& themeLookupID)
    {
        if (component == nullptr)
            return;
        // A missing definition leaves the component as it is, and, unlike applySliderTheme,
        // nothing reports it.
        if (const auto definition = sliderDefinitionFor (themeLookupID))
            pushSliderTextColour (*component, *definition);
    }

    void applyButtonColours (juce::Component* component, const juce::String& themeLookupID)
    {
        if (component == nullptr)
            return;
        if (const auto definition = buttonDefinitionFor (themeLookupID))
            pushButtonTextColour (*component, *definition);
    }
}
