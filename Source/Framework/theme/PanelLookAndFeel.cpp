#include "PanelLookAndFeel.h"

#include "PanelLookAndFeel_Default.h"

#include <map>
#include <memory>

namespace Theme
{
    namespace
    {
        using Registry = std::map<juce::String, std::unique_ptr<PanelLookAndFeel>>;

        /** Built on first use and never destroyed: panels of every editor in the process
            share these instances, and one may still be painting while statics are torn down. */
        Registry& registry()
        {
            static Registry* instance = []
            {
                auto* r = new Registry();
                r->emplace ("Default", std::make_unique<PanelLookAndFeel_Default>());
                return r;
            }();
            return *instance;
        }
    }

    PanelLookAndFeel* getPanelLookAndFeel (const juce::String& name)
    {
        auto& r = registry();
        const auto found = r.find (name);
        return found != r.end() ? found->second.get() : r.at ("Default").get();
    }

    juce::Rectangle<int> reducePanelToContentArea (juce::Rectangle<int> bounds, const PanelDefinition& definition)
    {
        if (definition.hasHeader())
        {
            const int k = std::min (bounds.getHeight(), definition.drawnHeaderHeight());
            bounds = bounds.withTrimmedTop (k);
        }

        if (definition.padding.has_value())
        {
            const int p = (int) *definition.padding;
            bounds = { bounds.getX() + p, bounds.getY() + p,
                       std::max (0, bounds.getWidth() - 2 * p), std::max (0, bounds.getHeight() - 2 * p) };
        }

        return bounds;
    }
}
