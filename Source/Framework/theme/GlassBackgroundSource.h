#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace Theme
{
    class PanelComponent;

    /** Mixed into a component that can supply the backdrop of glass panels: the picture under
        an area of itself, at a reduced resolution. Glass panels find the first source in
        their window and register a refresh callback; the source calls the callbacks (on the
        message thread) whenever what it draws changes. */
    class GlassBackgroundSource
    {
    public:
        virtual ~GlassBackgroundSource() = default;

        /** Fills `target` with the picture under `area` (in the source component's own
            coordinates), downsampled by `downsample`; leaves it invalid when it cannot. */
        virtual void captureBackground (juce::Image& target, juce::Rectangle<int> area, int downsample) = 0;

        struct GlassListener
        {
            PanelComponent* panel = nullptr;
            std::function<void()> refresh;
        };

        void addGlassListener (PanelComponent* panel, std::function<void()> refresh)
        {
            glassListeners.push_back ({ panel, std::move (refresh) });
        }

        /** Forgets every entry of the panel; the others keep their order. */
        void removeGlassListener (PanelComponent* panel)
        {
            glassListeners.erase (std::remove_if (glassListeners.begin(), glassListeners.end(),
                                                  [panel] (const GlassListener& l) { return l.panel == panel; }),
                                  glassListeners.end());
        }

        /** Asks every registered panel to capture and blur its backdrop again. */
        void notifyGlassListeners()
        {
            const auto snapshot = glassListeners; // a refresh may register or unregister
            for (const auto& listener : snapshot)
                if (listener.refresh)
                    listener.refresh();
        }

        std::vector<GlassListener> glassListeners;
    };
}
