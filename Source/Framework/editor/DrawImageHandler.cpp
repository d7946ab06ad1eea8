/*
 * Places a theme's static image on the host when this action runs. validateParams accepts only an
 * object with a non-empty "imageId" and a "zOrder" of "below" or "above", where a missing "zOrder"
 * counts as "below". execute checks the theme record and its artwork, then swaps in a new
 * component for that id and moves it to the front or back.
 */
#include "DrawImageHandler.h"

#include "theme/ThemeManager.h"

namespace Actions
{
    namespace
    {
        const juce::Identifier imageIdProperty ("imageComponentId");

        juce::String zOrderOf (const juce::var& params)
        {
            // Shared by validation and execution, so both read the same default.
            return params.getProperty ("zOrder", "below").toString();
        }
    }

    bool DrawImageHandler::validateParams (const juce::var& params)
    {
        if (! params.isObject() || params.getProperty ("imageId", {}).toString().isEmpty())
            return false;
        const auto zOrder = zOrderOf (params);
        return zOrder == "below" || zOrder == "above";
    }

    void DrawImageHandler::execute (const juce::var& params, const ActionContext&, juce::Component* host, ActionManager&)
    {
        if (host == nullptr)
            return;

        const auto imageId = params.getProperty ("imageId", {}).toString();
        const bool above = zOrderOf (params) == "above";

        auto& theme = Theme::ThemeManager::getInstance();
        const auto* entry = theme.findComponentDefinition (imageId);
        // Any failed lookup returns before the removal below, so a bad id leaves an earlier image
        // for it on screen.
        if (entry == nullptr || entry->type != Theme::ComponentType::staticImage)
            return;
        const auto* definition = std::get_if<Theme::StaticImageDefinition> (&entry->definition);
        if (definition == nullptr || ! definition->asset.has_value() || definition->asset->name.isEmpty())
            return;
        auto* asset = theme.assets.findAsset (definition->asset->name);
        if (asset == nullptr || (! asset->image.isValid() && asset->drawable == nullptr))
            return;

        // Missing coordinates fall back to the origin, and a missing size to 100 by 100; values
        // are truncated, so 12.7 becomes 12.
        const int x = definition->x.has_value() ? (int) *definition->x : 0;
        const int y = definition->y.has_value() ? (int) *definition->y : 0;
        const int width = definition->width.has_value() ? (int) *definition->width : 100;
        const int height = definition->height.has_value() ? (int) *definition->height : 100;

        // Removed before adding, so a second run for the same id replaces the image instead of
        // stacking another.
        images.removeFromHost (*host, imageIdProperty, imageId);

        auto image = std::make_unique<StaticImageComponent> (asset->image,
                                                             asset->drawable != nullptr ? asset->drawable->createCopy() : nullptr,
                                                             *definition);
        image->setName (imageId);
        image->setBounds (x, y, width, height);
        // This tag is what removeFromHost matches on a later run.
        image->getProperties().set (imageIdProperty, imageId);
        image->getProperties().set ("zOrder", above ? "above" : "below");
        auto* added = images.addTo (*host, std::move (image));
        // toFront(false) raises the image without taking keyboard focus.
        if (above)
            added->toFront (false);
        else
            added->toBack();
    }
}
