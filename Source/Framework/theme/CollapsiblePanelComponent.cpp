/*
 * A panel whose header strip toggles it between a collapsed size and the expanded size its
 * definition gives, animating between them on a timer. A click in the header calls setExpanded,
 * which tells onExpandedChange, sets the target and starts the timer. Each tick moves
 * animationProgress a fixed step toward the target, raises onLayoutRequest and repaints;
 * getCurrentWidth and getCurrentHeight give the size for that progress, eased with a cubic curve.
 * Painting draws the background, then the overlay, a fading divider and the header with its
 * turning chevron. For the default look, the background is a cut-out showing the theme's canvas
 * image, aligned with the component that owns the canvas.
 */
#include "CollapsiblePanelComponent.h"

#include "CanvasBounds.h"
#include "PanelImageCache.h"
#include "PanelLookAndFeel_Default.h"
#include "ThemeManager.h"

#include <cmath>

namespace Theme
{
    namespace
    {
        /** Rounds to the nearest integer, halves to the even neighbour. */
        int roundHalfEven (float v) { return (int) std::nearbyint (v); }

        // The theme's canvas background image, or a null image when the theme names none or no
        // asset has that name. A variant set gives its image for scale 1.0, decoding a pending
        // variant if needed; any other asset gives its plain image.
        juce::Image findCanvasImage()
        {
            auto& theme = ThemeManager::getInstance();
            const auto& reference = theme.global.canvasBackgroundImage;
            if (! reference.has_value() || reference->name.isEmpty())
                return {};

            auto* asset = theme.assets.findAsset (reference->name);
            if (asset == nullptr)
                return {};

            if (! asset->variants.empty() || ! asset->pendingVariants.empty())
                return asset->getImageForScale (1.0f, true);

            return asset->image;
        }

        // The nearest component, this one or an ancestor, carrying the "canvasBackgroundOwner"
        // property; its area is where the canvas image is drawn.
        juce::Component* findCanvasOwner (juce::Component* start)
        {
            for (auto* c = start; c != nullptr; c = c->getParentComponent())
                if (c->getProperties().contains ("canvasBackgroundOwner"))
                    return c;
            return nullptr;
        }
    }

    CollapsiblePanelComponent::CollapsiblePanelComponent (const juce::String& name, const PanelDefinition& panelDefinition)
        : PanelComponent (name, panelDefinition)
    {
        addAndMakeVisible (contentComponent);
        // The content component takes no clicks itself, only its children do. A click on its empty
        // area, including the header strip it overlaps, therefore reaches this panel's mouseDown.
        setInterceptsMouseClicks (true, true);
        contentComponent.setInterceptsMouseClicks (false, true);
        repaint();
    }

    CollapsiblePanelComponent::~CollapsiblePanelComponent()
    {
        // The controls inside belong to their managers: detach them, never delete them.
        contentComponent.removeAllChildren();
        removeChildComponent (&contentComponent);
        onLayoutRequest = nullptr;
        onExpandedChange = nullptr;
        // Stopping the timer keeps a tick from running advanceAnimation on a panel being
        // destroyed.
        stopTimer();
    }

    int CollapsiblePanelComponent::getHeaderStripHeight() const
    {
        // A header height of 24.5 rounds to 24, and 25.5 to 26.
        if (definition.hasHeader() && definition.header->height.has_value())
            return roundHalfEven (*definition.header->height);
        return (int) PanelDefinition::defaultHeaderHeight;
    }

    int CollapsiblePanelComponent::getCollapsedWidth() const
    {
        // An explicit collapsed width is honoured but is never under 60 pixels.
        if (definition.collapsedWidth.has_value())
            return std::max (60, roundHalfEven (*definition.collapsedWidth));

        const float headerHeight = definition.hasHeader() ? definition.header->height.value_or (PanelDefinition::defaultHeaderHeight)
                                                          : PanelDefinition::defaultHeaderHeight;
        // Otherwise the width fits the title at half the header height, plus 24 pixels. A 30-pixel
        // header gives a 15-pixel font, and a title 80.3 pixels wide gives 81 + 24 = 105. A short
        // or empty title still gets 60.
        const juce::Font font ((float) roundHalfEven (headerHeight) * 0.5f);
        const auto text = definition.hasHeader() ? definition.header->text.value_or (juce::String()) : juce::String();
        const float textWidth = std::min (font.getStringWidthFloat (text), (float) maxCanvasSide);
        return std::max (60, (int) std::ceil (textWidth) + 24);
    }

    namespace
    {
        float easeOutCubic (float progress)
        {
            // Progress is clamped to 0..1 first. Then 0.5 eases to 1 − 0.5³ = 0.875, so most of
            // the movement happens early.
            const float p = juce::jlimit (0.0f, 1.0f, progress);
            return 1.0f - std::pow (1.0f - p, 3.0f);
        }
    }

    int CollapsiblePanelComponent::interpolateSize (int collapsed, int expanded, float progress)
    {
        // From 40 to 200 at progress 0.5 gives 160 × 0.875 + 40 = 180. When expanded is the
        // smaller value, the same formula shrinks instead.
        return roundHalfEven ((float) (expanded - collapsed) * easeOutCubic (progress) + (float) collapsed);
    }

    int CollapsiblePanelComponent::getCurrentWidth() const
    {
        const int collapsedWidth = getCollapsedWidth();
        // Without a width the expanded and collapsed widths match, so only the height animates.
        const int expandedWidth = definition.width.has_value() ? roundHalfEven (*definition.width) : collapsedWidth;
        return interpolateSize (collapsedWidth, expandedWidth, animationProgress);
    }

    int CollapsiblePanelComponent::getCurrentHeight() const
    {
        // The expanded height prefers the panel height, then the header height, then the default;
        // the collapsed height is the header strip.
        float expandedHeight = PanelDefinition::defaultHeaderHeight;
        if (definition.height.has_value())
            expandedHeight = *definition.height;
        else if (definition.hasHeader() && definition.header->height.has_value())
            expandedHeight = *definition.header->height;

        return interpolateSize (getHeaderStripHeight(), roundHalfEven (expandedHeight), animationProgress);
    }

    void CollapsiblePanelComponent::setExpanded (bool shouldBeExpanded)
    {
        // Returns only when already in the requested state with no animation running. A request
        // while animating goes through, so reversing midway just flips the target and progress
        // continues from where it is.
        if (shouldBeExpanded == expanded && ! isTimerRunning())
            return;

        // The callback runs before `expanded` changes, so the panel still holds the old state
        // while it runs.
        if (onExpandedChange)
            onExpandedChange (*this, shouldBeExpanded);

        expanded = shouldBeExpanded;
        animationTarget = expanded ? 1.0f : 0.0f;

        if (! isTimerRunning())
            startTimer (animationIntervalMs);
    }

    void CollapsiblePanelComponent::advanceAnimation()
    {
        // Moves a fixed animationStep toward the target, never past it.
        if (animationProgress < animationTarget)
            animationProgress = std::min (animationTarget, animationProgress + animationStep);
        else if (animationProgress > animationTarget)
            animationProgress = std::max (animationTarget, animationProgress - animationStep);

        // The request goes out on every step, so whoever lays the panel out can apply the new size
        // at each one.
        if (onLayoutRequest)
            onLayoutRequest (*this);

        repaint();

        // Progress is snapped exactly onto the target before the timer stops.
        if (std::abs (animationProgress - animationTarget) < 0.0001f)
        {
            animationProgress = animationTarget;
            stopTimer();
        }
    }

    void CollapsiblePanelComponent::timerCallback()
    {
        advanceAnimation();
    }

    bool CollapsiblePanelComponent::isInHeaderStrip (juce::Point<int> position) const
    {
        // Uses local coordinates; the strip spans the full width and the header strip height from
        // the top.
        return position.x >= 0 && position.y >= 0 && position.x < getWidth() && position.y < getHeaderStripHeight();
    }

    void CollapsiblePanelComponent::mouseMove (const juce::MouseEvent& event)
    {
        setMouseCursor (isInHeaderStrip (event.getPosition()) ? juce::MouseCursor::PointingHandCursor
                                                              : juce::MouseCursor::NormalCursor);
    }

    void CollapsiblePanelComponent::mouseEnter (const juce::MouseEvent& event)
    {
        mouseMove (event);
    }

    void CollapsiblePanelComponent::mouseExit (const juce::MouseEvent&)
    {
        // The cursor is reset only if mouseMove changed it, and updateMouseCursor applies it at
        // once rather than on the next mouse event.
        if (getMouseCursor() != juce::MouseCursor (juce::MouseCursor::NormalCursor))
        {
            setMouseCursor (juce::MouseCursor::NormalCursor);
            updateMouseCursor();
        }
    }

    void CollapsiblePanelComponent::mouseDown (const juce::MouseEvent& event)
    {
        if (isInHeaderStrip (event.getPosition()))
            setExpanded (! expanded);
    }

    void CollapsiblePanelComponent::resized()
    {
        // The content is inset 1 pixel on the left, top and right and 2 at the bottom, clamped to
        // zero on a panel too small.
        contentComponent.setBounds (1, 1, std::max (getWidth() - 2, 0), std::max (getHeight() - 3, 0));
    }

    void CollapsiblePanelComponent::paint (juce::Graphics& g)
    {
        auto* look = getPanelLookAndFeel (definition.lookAndFeelName());
        const auto bounds = getLocalBounds();
        const float eased = easeOutCubic (animationProgress);

        // Only the default look gets the canvas cut-out; other looks draw their own background.
        if (dynamic_cast<PanelLookAndFeel_Default*> (look) != nullptr)
            paintCanvasCutOut (g, bounds);
        else
            look->drawPanelBackground (g, bounds, definition);

        // The overlay, divider and header are painted after the background, in that order, so they
        // sit on top of it.
        look->drawPanelOverlay (g, bounds, definition);
        paintDivider (g, eased);

        if (definition.hasHeader())
            paintHeader (g, eased);
    }

    void CollapsiblePanelComponent::paintCanvasCutOut (juce::Graphics& g, juce::Rectangle<int> bounds)
    {
        const auto canvas = findCanvasImage();
        auto* owner = findCanvasOwner (this);

        // Without a canvas image, or an owner to align it with, the default look's plain
        // background is drawn instead.
        if (! canvas.isValid() || owner == nullptr)
        {
            getPanelLookAndFeel ("Default")->drawPanelBackground (g, bounds, definition);
            return;
        }

        drawPanelOutlineImage (g, bounds);

        {
            juce::Graphics::ScopedSaveState state (g);
            const int w = getWidth(), h = getHeight();
            // The fill and the canvas are clipped to a rounded rectangle 1 pixel in, with radius
            // 11, leaving 4 pixels below. For a 100 × 80 panel it spans 98 × 76 from (1, 1).
            juce::Path interior;
            interior.addRoundedRectangle (juce::Rectangle<float> (1.0f, 1.0f, (float) std::max (w - 2, 0),
                                                                  (float) std::max (std::max (h - 2, 0) - 2, 0)), 11.0f);
            g.reduceClipRegion (interior);

            const auto& palette = ThemeManager::getInstance().global.palette;
            const auto background = palette.find ("background");
            // The palette's background colour is laid down first, so transparent parts of the
            // canvas do not show what is behind the panel; with no such entry the fill is
            // transparent.
            g.setColour (background != palette.end() ? background->second : juce::Colour (0x00000000));
            g.fillRect (bounds);

            // The canvas shows through exactly where the owner draws it: cover the owner's
            // area, centred and cropped, expressed in this panel's coordinates.
            const auto origin = owner->getLocalPoint (this, juce::Point<int>());
            // origin is where this panel's top-left lies in the owner, and negating it gives the
            // owner's top-left in this panel. A panel at (100, 50) in the owner draws the owner's
            // area from (−100, −50).
            const juce::Rectangle<float> ownerArea ((float) -origin.x, (float) -origin.y,
                                                    (float) owner->getWidth(), (float) owner->getHeight());
            g.setOpacity (1.0f);
            // centred with fillDestination scales the image to cover the whole area, cropping what
            // overflows.
            g.drawImage (canvas, ownerArea,
                         juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination));
        }

        drawPanelBackgroundImage (g, bounds, definition, false, true);
    }

    void CollapsiblePanelComponent::paintDivider (juce::Graphics& g, float eased)
    {
        if (! definition.dividerX.has_value())
            return;

        const float dividerX = *definition.dividerX;
        const int innerHeight = std::max (std::max (getHeight() - 2, 0) - 2, 0);
        const float headerHeight = definition.hasHeader() && definition.header->height.has_value() ? *definition.header->height : 0.0f;
        // With a 24-pixel header the divider starts at 28; without a header it starts at 7. It
        // ends 5 pixels above the inner bottom used by the cut-out clip.
        const float top = std::max (7.0f, headerHeight + 4.0f);
        const float bottom = (float) innerHeight - 5.0f;

        // Drawn only when more than 2 pixels inside both sides and when it has a positive length.
        if (dividerX > 2.0f && dividerX < (float) getWidth() - 2.0f && bottom > top)
        {
            // Fades in as the panel expands: alpha 41 when fully open, nothing when closed.
            const float fraction = 0.16f * eased;
            const int alpha = fraction <= 0.0f ? 0 : fraction >= 1.0f ? 255 : roundHalfEven (fraction * 255.0f);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) alpha));
            g.fillRect (juce::Rectangle<float> (dividerX, top, 1.0f, bottom - top));
        }
    }

    void CollapsiblePanelComponent::paintHeader (juce::Graphics& g, float eased)
    {
        const int w = getWidth(), h = getHeight();
        // k is the header's drawn height, limited to the panel height so a shrinking panel never
        // draws the header past its bottom.
        const int k = std::min (h, definition.drawnHeaderHeight());
        const auto text = definition.header->text.value_or (juce::String());
        // The title offset uses the linear progress, while the chevron uses the eased value.
        const float p = juce::jlimit (0.0f, 1.0f, getAnimationProgress());

        juce::Graphics::ScopedSaveState state (g);
        // The title sits 4 pixels in, and 2 pixels higher when collapsed than when expanded.
        g.addTransform (juce::AffineTransform::translation (4.0f, -2.0f * std::pow (1.0f - p, 3.0f)));

        const auto colour = getPanelHeaderTextColour (ThemeManager::getInstance().global.palette);
        g.setColour (colour);
        g.setFont (getPanelHeaderFont());
        // With the 4-pixel shift the title starts 24 pixels in and stops about 16 short of the
        // right edge. It is centred vertically in the header and ends in an ellipsis when too
        // long.
        g.drawText (text, juce::Rectangle<float> (20.0f, 0.0f, (float) std::max (w - 40, 0), (float) std::max (k, 0)),
                    juce::Justification::centredLeft, true);

        // The dark line at k − 1 and the faint white line at k need room below the header; a panel
        // less than 4 pixels taller than k skips them.
        if (h >= k + 4)
        {
            g.setColour (juce::Colour (0x99000000));
            g.fillRect (2, k - 1, w - 4, 1);
            g.setColour (juce::Colour (0x1affffff));
            g.fillRect (2, k, w - 4, 1);
        }

        // The chevron points right when collapsed and down when expanded, turning with the animation.
        juce::Path chevron;
        // A right-pointing triangle centred on the origin, so the rotation turns it in place
        // before it moves to (12, k / 2). Integer division puts a 25-pixel header's chevron at y
        // 12, and the 4-pixel transform adds to x.
        chevron.addTriangle (-4.0f, -4.0f, -4.0f, 4.0f, 4.0f, 0.0f);
        chevron.applyTransform (juce::AffineTransform::rotation (eased * juce::MathConstants<float>::halfPi)
                                    .translated (12.0f, (float) (k / 2)));
        g.setColour (colour);
        g.fillPath (chevron);
    }
}
