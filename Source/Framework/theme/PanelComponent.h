#pragma once

#include "BlurCache.h"
#include "PanelDefinition.h"
#include "PanelLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Theme
{
    class GlassBackgroundSource;

    /** One theme panel: a framed, shaded rectangle with an optional title header and an
        optional "glass" backdrop (a blurred, tinted copy of what lies behind it, supplied by
        a GlassBackgroundSource in the same window). Drawing is delegated to the panel's
        look-and-feel. A plain panel has no children and lets clicks through to the controls
        in its area. */
    class PanelComponent : public juce::Component
    {
    public:
        PanelComponent (const juce::String& name, const PanelDefinition& panelDefinition);
        ~PanelComponent() override;

        /** Takes a reloaded definition of the same name: look-and-feel and glass settings are
            looked up again; bounds, name and state are kept. */
        void applyDefinition (const PanelDefinition& newDefinition);

        /** After a palette change: the glass tint resolved again from the definition held;
            nothing else is looked up. */
        void refreshColours();

        /** Finds the window's backdrop source and registers with it (or leaves the old one). */
        void updateGlassRegistration();

        void parentHierarchyChanged() override;
        void paint (juce::Graphics& g) override;

        bool isGlassActive() const noexcept { return glassActive; }
        int getGlassDownsample() const noexcept { return glassDownsample; }
        float getGlassBlurRadius() const noexcept { return glassBlurRadius; }
        juce::Colour getGlassTint() const noexcept { return glassTint; }
        const BlurCache* getBlurCache() const noexcept { return blurCache.get(); }
        const juce::Image& getGlassImage() const noexcept { return glassImage; }
        GlassBackgroundSource* getGlassSource() const noexcept { return glassSourceComponent != nullptr ? glassSourceInterface : nullptr; }

        const juce::String panelName;
        PanelDefinition definition;
        PanelLookAndFeel* lookAndFeel = nullptr;

    private:
        void applyGlassSettings();
        juce::Colour resolvedGlassTint() const;
        void unregisterGlass();
        void refreshGlassImage();

        const bool backgroundHeaderOnly = false;
        const bool backgroundUsesHeaderHeight = true;
        bool glassActive = false;
        int glassDownsample = 4;
        float glassBlurRadius = 6.0f;
        juce::Colour glassTint { 0x00000000 };
        std::unique_ptr<BlurCache> blurCache;
        juce::Image glassImage;
        juce::Component::SafePointer<juce::Component> glassSourceComponent;
        GlassBackgroundSource* glassSourceInterface = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelComponent)
    };
}
