#pragma once

#include "PanelComponent.h"

#include <functional>

namespace Theme
{
    /** A panel that shows only its header strip when collapsed and its full size when
        expanded, toggled by a click on the strip, with an eased animation (8 ticks of 16 ms,
        ease-out cubic). It is the parent of its controls, which live in its content
        component and are clipped away while it is collapsed. Its owner re-lays it out on
        every animation step through onLayoutRequest. */
    class CollapsiblePanelComponent : public PanelComponent,
                                      private juce::Timer
    {
    public:
        CollapsiblePanelComponent (const juce::String& name, const PanelDefinition& panelDefinition);
        ~CollapsiblePanelComponent() override;

        /** Starts the animation towards expanded or collapsed; a call during an animation
            retargets it. onExpandedChange runs first, while the panel is still as it was. */
        void setExpanded (bool shouldBeExpanded);
        bool isExpanded() const noexcept { return expanded; }

        int getCollapsedWidth() const;
        int getCurrentWidth() const;
        int getCurrentHeight() const;

        /** A size between collapsed and expanded at an animation progress (0..1), eased out
            cubically and rounded to whole pixels. */
        static int interpolateSize (int collapsed, int expanded, float progress);

        /** The clickable strip and the collapsed height. */
        int getHeaderStripHeight() const;

        float getAnimationProgress() const noexcept { return animationProgress; }
        bool isAnimating() const noexcept { return isTimerRunning(); }

        /** One animation step, as the timer runs it every 16 ms. */
        void advanceAnimation();

        std::function<void (CollapsiblePanelComponent&)> onLayoutRequest;
        std::function<void (CollapsiblePanelComponent&, bool expanding)> onExpandedChange;

        juce::Component contentComponent;

        static constexpr int animationIntervalMs = 16;
        static constexpr float animationStep = 0.1388889f; // 5/36: a full change takes 8 ticks

        void mouseMove (const juce::MouseEvent& event) override;
        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        void timerCallback() override;

        bool isInHeaderStrip (juce::Point<int> position) const;
        void paintCanvasCutOut (juce::Graphics& g, juce::Rectangle<int> bounds);
        void paintDivider (juce::Graphics& g, float eased);
        void paintHeader (juce::Graphics& g, float eased);

        bool expanded = false;
        float animationProgress = 0.0f;
        float animationTarget = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CollapsiblePanelComponent)
    };
}
