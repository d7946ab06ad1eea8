/*
 * Creates theme-defined link buttons as children of the host. Each one is a TextButton named by
 * its button id and tagged with panelLinkId. It gets its own look-and-feel stored under that id,
 * carries its colours, sizes and font as component properties, and is owned through buttons.
 * Running the action again for the same id replaces the earlier button, and refreshLinkColours
 * rewrites the colour properties of existing links from the current theme.
 */
#include "CreatePanelLinkHandler.h"

#include "ActionManager.h"
#include "look-and-feels/PanelLinkButtonLookAndFeel.h"
#include "theme/ThemeManager.h"

namespace Actions
{
    namespace
    {
        const juce::Identifier linkIdProperty ("panelLinkId");

        juce::String colourText (juce::Colour colour)
        {
            // ARGB written as hexadecimal without leading zeros.
            return juce::String::toHexString ((juce::int64) colour.getARGB());
        }

        int wholePixels (const std::optional<float>& value, int fallback)
        {
            // Truncates toward zero: 12.7 gives 12.
            return value.has_value() ? (int) *value : fallback;
        }

        const Theme::PanelLinkDefinition* linkDefinitionOf (const juce::String& buttonId)
        {
            const auto* entry = Theme::ThemeManager::getInstance().findComponentDefinition (buttonId);
            // Only definitions of the panelLink type qualify; any other id gives null.
            if (entry == nullptr || entry->type != Theme::ComponentType::panelLink)
                return nullptr;
            return std::get_if<Theme::PanelLinkDefinition> (&entry->definition);
        }

        /** The definition's colours, resolved through the palette, as the link's properties. */
        void writeColours (juce::NamedValueSet& properties, const Theme::PanelLinkDefinition& definition)
        {
            auto& theme = Theme::ThemeManager::getInstance();
            const auto write = [&] (const char* key, const std::optional<Theme::ColourValue>& value, juce::Colour fallback)
            {
                // An absent colour writes nothing, so on a refresh the earlier value stays.
                if (value.has_value())
                    properties.set (key, colourText (theme.resolveColour (value, fallback)));
            };
            write ("hoverColor", definition.hoverColor, juce::Colours::white);
            write ("borderColor", definition.borderColor, juce::Colour (0x00000000));
            write ("textColor", definition.textColor, juce::Colours::white);
        }
    }

    void CreatePanelLinkHandler::refreshLinkColours (juce::Component& host)
    {
        for (auto* child : host.getChildren())
        {
            const auto id = child->getProperties()[linkIdProperty].toString();
            // Children without the tag are skipped.
            if (id.isEmpty())
                continue;
            if (const auto* definition = linkDefinitionOf (id))
            {
                writeColours (child->getProperties(), *definition);
                child->repaint();
            }
        }
    }

    bool CreatePanelLinkHandler::validateParams (const juce::var& params)
    {
        // Only presence is checked here; whether buttonId names a panel link is found out only in
        // execute.
        return params.isObject()
            && params.getProperty ("buttonId", {}).toString().isNotEmpty()
            && params.getProperty ("action", {}).toString().isNotEmpty();
    }

    void CreatePanelLinkHandler::execute (const juce::var& params, const ActionContext&, juce::Component* host, ActionManager& manager)
    {
        if (host == nullptr)
            return;

        const auto buttonId = params.getProperty ("buttonId", {}).toString();
        const auto actionId = params.getProperty ("action", {}).toString();

        const auto* definition = linkDefinitionOf (buttonId);
        if (definition == nullptr)
            return;

        // The earlier button is removed first, which takes it off the old look-and-feel, so
        // erasing that look-and-feel afterwards leaves nothing pointing at it.
        if (buttons.removeFromHost (*host, linkIdProperty, buttonId))
            lookAndFeels.erase (buttonId);

        auto look = makePanelLinkButtonLookAndFeel();
        auto* lookPointer = look.get();
        lookAndFeels[buttonId] = std::move (look);

        auto button = std::make_unique<juce::TextButton> (juce::String());
        button->setName (buttonId);
        // Missing coordinates default to 0 and missing sizes to 40.
        button->setBounds (wholePixels (definition->x, 0), wholePixels (definition->y, 0),
                           wholePixels (definition->width, 40), wholePixels (definition->height, 40));
        auto& properties = button->getProperties();
        properties.set (linkIdProperty, buttonId);
        properties.set ("themeLookupID", buttonId);
        properties.set ("actionId", actionId);

        writeColours (properties, *definition);
        if (definition->hoverOpacity.has_value())
            properties.set ("hoverOpacity", (double) *definition->hoverOpacity);
        if (definition->borderWidth.has_value())
            properties.set ("borderWidth", (double) *definition->borderWidth);
        if (definition->cornerRadius.has_value())
            properties.set ("cornerRadius", (double) *definition->cornerRadius);
        if (definition->textFont.has_value())
            properties.set ("textFont", *definition->textFont);

        button->setLookAndFeel (lookPointer);
        // The action is looked up by id at click time, so reloading the table changes what runs. A
        // missing id or a destroyed manager makes the click do nothing.
        button->onClick = [weakManager = juce::WeakReference<ActionManager> (&manager), actionId]
        {
            auto* target = weakManager.get();
            if (target == nullptr)
                return;
            const auto action = target->actions.find (actionId);
            if (action == target->actions.end())
                return;
            // Only the event type is set; componentId stays empty.
            ActionContext context;
            context.eventType = TriggerEvent::onClick;
            // A copy: the action may replace the action table or this very button.
            const auto definitionCopy = action->second;
            target->runAction (definitionCopy, context);
        };

        auto* added = buttons.addTo (*host, std::move (button));
        // Brought above the existing children without taking keyboard focus.
        added->toFront (false);
    }
}
