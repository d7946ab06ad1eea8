/*
 * Shows or hides the direct children of the content whose theme definition has a non-zero blend
 * mode. A child qualifies through its imageComponentId property naming a static image, or through
 * its name naming a slider or button. Grandchildren are not visited.
 */
#include "BlendImageVisibility.h"

#include "theme/ThemeManager.h"

namespace Actions
{
    namespace
    {
        bool isBlendMode (const std::optional<int>& mode)
        {
            // An unset mode and mode 0 both mean no blending.
            return mode.has_value() && *mode != 0;
        }

        bool blendsWithBackground (const juce::Component& child)
        {
            const auto& theme = Theme::ThemeManager::getInstance();

            // The image property is tried first; a child that does not qualify through it is then
            // judged by its name.
            const auto imageId = child.getProperties()["imageComponentId"].toString();
            if (imageId.isNotEmpty())
                if (const auto* entry = theme.findComponentDefinition (imageId))
                    if (entry->type == Theme::ComponentType::staticImage)
                        if (const auto* image = std::get_if<Theme::StaticImageDefinition> (&entry->definition))
                            if (isBlendMode (image->blendMode))
                                return true;

            const auto name = child.getName();
            if (name.isEmpty())
                return false;
            const auto* entry = theme.findComponentDefinition (name);
            if (entry == nullptr)
                return false;
            // A definition of any other kind counts as not blending.
            if (const auto* slider = std::get_if<Theme::SliderDefinition> (&entry->definition))
                return isBlendMode (slider->filmstripBlendMode);
            if (const auto* button = std::get_if<Theme::ButtonDefinition> (&entry->definition))
                return isBlendMode (button->filmstripBlendMode);
            return false;
        }

        void setBlendingChildrenVisible (juce::Component* content, bool visible)
        {
            if (content == nullptr)
                return;
            for (auto* child : content->getChildren())
                if (blendsWithBackground (*child))
                    child->setVisible (visible);
        }
    }

    void hideImageComponentsForDialog (juce::Component* content)
    {
        setBlendingChildrenVisible (content, false);
    }

    void showImageComponentsAfterDialog (juce::Component* content)
    {
        setBlendingChildrenVisible (content, true);
    }
}
