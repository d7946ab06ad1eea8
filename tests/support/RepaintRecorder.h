#pragma once

// Records what a component asks to repaint, through JUCE's own cached-image hook: works with
// no window and no display. The component must be visible for JUCE to pass requests on.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

struct RepaintRecorder : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { everything = true; return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return true; }
    void releaseResources() override {}

    bool any() const noexcept { return everything || ! areas.empty(); }
    void clear() { everything = false; areas.clear(); }

    bool everything = false;
    std::vector<juce::Rectangle<int>> areas;

    /** Installs a recorder on the component, which owns it until it is replaced. */
    static RepaintRecorder& attachTo (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder();
        component.setCachedComponentImage (recorder);
        return *recorder;
    }
};
