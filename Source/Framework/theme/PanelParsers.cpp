/*
 * Parses the theme's panel section into PanelDefinition records through two static field tables,
 * one for panels and one for their headers, each mapping a property name to a member and read by
 * Fields::readInto. parsePanels walks the section's properties, builds a fresh definition for each
 * object-valued one, and stores it under the property's name.
 */
#include "PanelParsers.h"

#include "ThemeFieldTable.h"

namespace Theme::Parsers
{
    namespace
    {
        const Fields::Table<PanelHeaderDefinition>& headerFields()
        {
            using H = PanelHeaderDefinition;
            // The function-local static is built once, on first use; the language makes that
            // initialisation thread-safe.
            static const Fields::Table<H> table {
                Fields::field ("text", &H::text),
                Fields::field ("height", &H::height),
            };
            return table;
        }

        const Fields::Table<PanelDefinition>& panelFields()
        {
            using P = PanelDefinition;
            static const Fields::Table<P> table {
                Fields::field ("x", &P::x),
                Fields::field ("y", &P::y),
                Fields::field ("width", &P::width),
                Fields::field ("height", &P::height),
                Fields::field ("lookAndFeel", &P::lookAndFeel),
                // Only an object makes a header; any other value leaves the panel without one.
                Fields::custom<P> ("header", [] (const juce::var& value, P& panel)
                {
                    // The nested object is read through headerFields, so only its text and height
                    // are taken.
                    if (const auto* object = value.getDynamicObject())
                        panel.header = parsePanelHeader (*object);
                }),
                Fields::field ("padding", &P::padding),
                Fields::field ("columns", &P::columns),
                Fields::field ("spacing", &P::spacing),
                Fields::field ("zOrder", &P::zOrder),
                Fields::field ("visible", &P::visible),
                Fields::field ("collapsible", &P::collapsible),
                Fields::field ("collapseAnchor", &P::collapseAnchor),
                Fields::field ("collapsedWidth", &P::collapsedWidth),
                Fields::field ("dividerX", &P::dividerX),
                Fields::field ("glass", &P::glass),
                Fields::field ("glassDownsample", &P::glassDownsample),
                Fields::field ("glassBlurRadius", &P::glassBlurRadius),
                Fields::field ("glassTint", &P::glassTint),
                Fields::field ("glassUpdateHz", &P::glassUpdateHz),
            };
            return table;
        }
    }

    PanelHeaderDefinition parsePanelHeader (const juce::DynamicObject& header)
    {
        PanelHeaderDefinition result;
        Fields::readInto (header, headerFields(), result);
        return result;
    }

    PanelDefinition parsePanelDefinition (const juce::DynamicObject& entry)
    {
        PanelDefinition result;
        // Each call starts from a default definition, so when parsePanels overwrites a name,
        // nothing from the earlier definition survives.
        Fields::readInto (entry, panelFields(), result);
        return result;
    }

    void parsePanels (const juce::var& section, PanelDefinitions& panels)
    {
        const auto* object = section.getDynamicObject();
        if (object == nullptr)
            return;

        // A non-object entry leaves any definition already stored under that name unchanged.
        for (const auto& property : propertiesOf (*object))
            if (const auto* entry = property.value.getDynamicObject())
                panels[property.name.toString()] = parsePanelDefinition (*entry);
    }
}
