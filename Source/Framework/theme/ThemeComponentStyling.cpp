#include "ThemeComponentStyling.h"

#include "ThemeManager.h"
#include "look-and-feels/FilmstripButtonLookAndFeel.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/ThemedLookAndFeel.h"

namespace Theme
{
    namespace
    {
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
            return LookAndFeelRegistry::applyLookAndFeel (&component, *lookAndFeelName);
        }
    } // namespace

    bool applySliderTheme (juce::Component* component, const juce::String& themeLookupID)
    {
        if (component == nullptr)
            return false;
        auto& manager = ThemeManager::getInstance();
        const auto definition = themeLookupID.isNotEmpty() ? std::optional<SliderDefinition> (manager.getSliderDefinition (themeLookupID))
                                                           : typeEntry<SliderDefinition> (manager, "slider");
        if (! definition.has_value())
            return false;
        if (! applyNamedLook (*component, definition->lookAndFeel))
            return false;
        if (! definition->lookAndFeel.has_value())
            return true;

        if (auto* themed = dynamic_cast<ThemedLookAndFeel*> (&component->getLookAndFeel()))
        {
            if (definition->textFont.has_value())
            {
                themed->setFontSize (definition->textFont->size);
                if (auto typeface = manager.assets.getTypeface (*definition->textFont))
                    themed->setTypeface (typeface);
            }
            if (definition->textColor.has_value())
                themed->setTextColour (manager.resolveColour (definition->textColor, juce::Colour (0xffffffff)));
        }
        return true;
    }

    bool applyButtonTheme (juce::Component* component, const juce::String& themeLookupID)
    {
        if (component == nullptr)
            return false;
        auto& manager = ThemeManager::getInstance();
        const auto definition = themeLookupID.isNotEmpty() ? std::optional<ButtonDefinition> (manager.getButtonDefinition (themeLookupID))
                                                           : typeEntry<ButtonDefinition> (manager, "button");
        if (! definition.has_value())
            return false;
        if (! applyNamedLook (*component, definition->lookAndFeel))
            return false;
        // Without a look of its own the button draws with an inherited look, which other
        // buttons share: leave its colours alone.
        if (! definition->lookAndFeel.has_value())
            return true;

        // The filmstrip button look takes the definition's text colour as its default; the
        // other looks read the colour from the definition.
        if (definition->textColor.has_value())
            if (auto* filmstrip = dynamic_cast<FilmstripButtonLookAndFeel*> (&component->getLookAndFeel()))
                filmstrip->textColour = manager.resolveColour (definition->textColor, juce::Colour (0xffffffff));
        return true;
    }
}
