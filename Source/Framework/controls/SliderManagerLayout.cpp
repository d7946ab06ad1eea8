// SliderManager: placing the sliders. Theme positions exactly (to the sub-pixel), sliders
// that only name a panel in that panel's grid, the rest in a fallback grid.

#include "SliderManager.h"

#include "theme/PanelManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
    // The fallback grid has at most five columns with 20 px gaps, starting at the content area's
    // top-left.
    constexpr int fallbackColumns = 5;
    constexpr int fallbackSpacing = 20;
    // A fraction or a scale deviation below this counts as whole, and the transform is cleared.
    constexpr float subPixelTolerance = 1.0e-4f;

    juce::Point<int> defaultSliderSize()
    {
        // Used when the theme's generic "slider" definition is missing or omits a size. Theme
        // sizes are truncated to whole pixels.
        juce::Point<int> size { 130, 150 };
        if (const auto* entry = Theme::ThemeManager::getInstance().findComponentDefinition ("slider"))
            if (const auto* slider = std::get_if<Theme::SliderDefinition> (&entry->definition))
            {
                if (slider->width) size.x = (int) *slider->width;
                if (slider->height) size.y = (int) *slider->height;
            }
        return size;
    }

    /** Places a slider at a fractional position and size: whole-pixel bounds, and a transform
        for the remaining fraction and scale when it is noticeable. */
    void placeExactly (juce::Component& slider, float left, float top, float width, float height)
    {
        // Example: left 10.4 and width 50.3 give bounds x 10 and w 51, plus a transform
        // translating by 0.4 and scaling by 50.3/51 ≈ 0.986.
        const int x = (int) left, y = (int) top;
        const int w = (int) std::ceil (width), h = (int) std::ceil (height);
        slider.setBounds (x, y, w, h);

        const float fx = left - (float) x, fy = top - (float) y;
        // A zero width or height keeps a scale of 1 rather than dividing by zero.
        const float sx = w < 1 ? 1.0f : width / (float) w;
        const float sy = h < 1 ? 1.0f : height / (float) h;
        // Otherwise the transform is reset, so a slider moved from a fractional to a whole
        // placement drops its old transform.
        if (std::abs (fx) > subPixelTolerance || std::abs (fy) > subPixelTolerance
            || std::abs (sx - 1.0f) > subPixelTolerance || std::abs (sy - 1.0f) > subPixelTolerance)
            slider.setTransform (juce::AffineTransform (sx, 0.0f, fx, 0.0f, sy, fy));
        else
            slider.setTransform ({});
    }

    // Fills rows first: the k-th slider goes to column k % columns and row k / columns. Each step
    // uses that slider's own theme size, and any transform left by placeExactly is cleared.
    void placeInGrid (const std::vector<juce::Slider*>& group, juce::Rectangle<int> area, int columns, int spacing,
                      int topOffset, juce::Point<int> defaultSize)
    {
        // Forced to at least one column so the modulo and division cannot be by zero.
        columns = juce::jmax (1, columns);
        for (size_t k = 0; k < group.size(); ++k)
        {
            auto* slider = group[k];
            const auto& properties = slider->getProperties();
            const int w = properties.contains ("themeWidth") ? (int) (double) properties["themeWidth"] : defaultSize.x;
            const int h = properties.contains ("themeHeight") ? (int) (double) properties["themeHeight"] : defaultSize.y;
            const int column = (int) k % columns, row = (int) k / columns;
            slider->setTransform ({});
            slider->setBounds (area.getX() + column * (w + spacing), area.getY() + topOffset + row * (h + spacing), w, h);
        }
    }
}

// Each slider falls into exactly one of three groups: exact placement, its panel's grid, or the
// fallback grid. Sliders reparented into a collapsible panel are skipped entirely.
void SliderManager::layoutSliders (juce::Rectangle<int> contentArea)
{
    if (sliders.empty())
        return;
    const auto defaultSize = defaultSliderSize();

    std::vector<juce::Slider*> placed, fallback;
    std::map<juce::String, std::vector<juce::Slider*>> panelGroups; // ascending panel names
    for (const auto& slider : sliders)
    {
        if (slider == nullptr)
            continue;
        const auto& properties = slider->getProperties();
        if ((bool) properties.getWithDefault ("themeReparentedToCollapsiblePanel", false))
            continue;
        // Both themeX and themeY win even when a panel is also named. A slider with only one of
        // them goes by its panel or to the fallback grid.
        if (properties.contains ("themeX") && properties.contains ("themeY"))
            placed.push_back (slider.get());
        else if (properties.contains ("themePanel"))
            panelGroups[properties["themePanel"].toString()].push_back (slider.get());
        else
            fallback.push_back (slider.get());
    }

    for (auto* slider : placed)
    {
        const auto& properties = slider->getProperties();
        const auto number = [&properties] (const char* key, float fallbackValue)
        {
            return properties.contains (key) ? (float) (double) properties[key] : fallbackValue;
        };
        // Theme coordinates are relative to the named panel's content area when the panel manager
        // resolves it, otherwise relative to the content area.
        auto area = contentArea;
        if (panelManager != nullptr && properties.contains ("themePanel"))
            if (const auto panelArea = panelManager->getPanelContentArea (properties["themePanel"].toString(), contentArea))
                area = *panelArea;
        placeExactly (*slider, (float) area.getX() + number ("themeX", 0.0f), (float) area.getY() + number ("themeY", 0.0f),
                      number ("themeWidth", (float) defaultSize.x), number ("themeHeight", (float) defaultSize.y));
    }

    // Without a panel manager, sliders that only name a panel are not placed here at all.
    if (panelManager != nullptr)
    {
        auto& theme = Theme::ThemeManager::getInstance();
        for (auto& [panelName, group] : panelGroups)
        {
            // Hidden sliders are dropped so they leave no gap in the grid.
            group.erase (std::remove_if (group.begin(), group.end(), [] (juce::Slider* s) { return ! s->isVisible(); }), group.end());
            if (group.empty())
                continue;
            // The stable sort keeps creation order among equal themeSortOrder values. A missing
            // order counts as 9999 and sorts after ordered sliders.
            std::stable_sort (group.begin(), group.end(), [] (juce::Slider* a, juce::Slider* b)
            {
                return (int) a->getProperties().getWithDefault ("themeSortOrder", 9999)
                       < (int) b->getProperties().getWithDefault ("themeSortOrder", 9999);
            });
            const auto area = panelManager->getPanelContentArea (panelName, contentArea);
            if (! area.has_value())
                continue;
            // Defaults of three columns and 20 px spacing apply unless the panel's definition
            // gives its own.
            int columns = 3, spacing = 20;
            if (const auto* panel = theme.findPanelDefinition (panelName))
            {
                if (panel->columns) columns = *panel->columns;
                if (panel->spacing) spacing = (int) *panel->spacing;
            }
            // The top offset is taken from the first slider after sorting and applies to the whole
            // group.
            const int topOffset = (int) group.front()->getProperties().getWithDefault ("themeTopOffset", 0);
            placeInGrid (group, *area, columns, spacing, topOffset, defaultSize);
        }
    }

    // The column count is the smaller of the slider count and five. For example, seven sliders
    // make a row of five and a row of two; three make a single row of three.
    if (! fallback.empty())
        placeInGrid (fallback, contentArea, juce::jmin ((int) fallback.size(), fallbackColumns), fallbackSpacing, 0, defaultSize);
}
