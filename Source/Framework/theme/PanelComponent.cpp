/*
 * Implements the theme panel component. The constructor and applyDefinition look up the
 * look-and-feel and apply the glass settings. When glass is on, the panel searches its window for
 * the first GlassBackgroundSource and registers a refresh callback with it. Each refresh captures
 * the area behind the panel, blurs it through the BlurCache and stores the result in glassImage,
 * which paint draws under the look-and-feel's background, overlay and header. Registration is
 * checked again whenever the hierarchy changes and at paint time, and it is removed on destruction
 * or when glass is turned off.
 */
#include "PanelComponent.h"

#include "GlassBackgroundSource.h"
#include "ThemeManager.h"

#include <cmath>

namespace Theme
{
    namespace
    {
        // Depth-first and pre-order: the component itself is tested before its children, and the
        // first source found wins.
        GlassBackgroundSource* findGlassSource (juce::Component& component)
        {
            if (auto* source = dynamic_cast<GlassBackgroundSource*> (&component))
                return source;

            for (auto* child : component.getChildren())
                if (auto* source = findGlassSource (*child))
                    return source;

            return nullptr;
        }

        // A cross-cast from the mixin to its Component; it gives null if the source is not also a
        // Component.
        juce::Component* componentOf (GlassBackgroundSource* source)
        {
            return dynamic_cast<juce::Component*> (source);
        }
    }

    PanelComponent::PanelComponent (const juce::String& name, const PanelDefinition& panelDefinition)
        : panelName (name), definition (panelDefinition)
    {
        lookAndFeel = getPanelLookAndFeel (definition.lookAndFeelName());
        setName ("Panel_" + name);
        // The panel itself ignores clicks but its children may take them, so controls placed over
        // its area stay reachable.
        setInterceptsMouseClicks (false, true);
        // There is usually no parent yet, so the search here only covers the panel itself. The
        // real registration normally happens in parentHierarchyChanged.
        applyGlassSettings();
    }

    PanelComponent::~PanelComponent()
    {
        // Removes this panel's entries from the source so the source keeps no pointer to a deleted
        // panel.
        unregisterGlass();
    }

    void PanelComponent::applyDefinition (const PanelDefinition& newDefinition)
    {
        // Glass settings are applied again, so turning glass off in a reloaded theme also
        // unregisters the panel and drops its cached images.
        definition = newDefinition;
        lookAndFeel = getPanelLookAndFeel (definition.lookAndFeelName());
        applyGlassSettings();
        repaint();
    }

    void PanelComponent::refreshColours()
    {
        // Panels without glass have no colour that depends on the palette, so nothing is
        // repainted.
        if (! glassActive)
            return;
        glassTint = resolvedGlassTint();
        repaint();
    }

    juce::Colour PanelComponent::resolvedGlassTint() const
    {
        return definition.glassTint.has_value() ? ThemeManager::getInstance().resolveColour (definition.glassTint, juce::Colour (0x00000000))
                                                : juce::Colour (0x00000000);
    }

    void PanelComponent::applyGlassSettings()
    {
        if (definition.glass.value_or (false))
        {
            glassActive = true;
            // For example, a downsample of 0 or less becomes 1, and a missing value becomes 4. A
            // negative blur radius becomes 0.
            glassDownsample = definition.glassDownsample.has_value() ? std::max (1, *definition.glassDownsample) : 4;
            glassBlurRadius = definition.glassBlurRadius.has_value() ? std::max (0.0f, *definition.glassBlurRadius) : 6.0f;
            glassTint = resolvedGlassTint();
            // Halves round to the even neighbour, as the current rounding mode does.
            // Limited before the conversion (the theme's number may be anything); the blur takes 254 at most.
            blurCache = std::make_unique<BlurCache> ((unsigned int) std::max (1, (int) std::nearbyint (std::min (glassBlurRadius, 1000.0f))));
            updateGlassRegistration();
            return;
        }

        // The disable path releases the blur cache and the last blurred image, so a panel that
        // loses glass holds no image memory.
        unregisterGlass();
        glassActive = false;
        blurCache.reset();
        glassImage = {};
    }

    void PanelComponent::updateGlassRegistration()
    {
        if (! glassActive)
        {
            unregisterGlass();
            return;
        }

        // The search starts at the top-level component, so a source anywhere in the same window is
        // found, not just an ancestor.
        auto* source = findGlassSource (*getTopLevelComponent());

        // The registration is kept when the same source is found and its component is still alive.
        // This avoids re-registering and re-capturing on every hierarchy change.
        if (source != nullptr && source == glassSourceInterface
            && glassSourceComponent.getComponent() == componentOf (source))
            return;

        unregisterGlass();
        if (source == nullptr)
            return;

        glassSourceComponent = componentOf (source);
        glassSourceInterface = source;
        // Removes any stale entry first so the source never holds two callbacks for this panel.
        source->removeGlassListener (this);
        // The SafePointer turns a callback into a no-op if the panel is deleted without
        // unregistering.
        source->addGlassListener (this, [safeThis = juce::Component::SafePointer<PanelComponent> (this)]
        {
            if (safeThis != nullptr)
                safeThis->refreshGlassImage();
        });

        // Captures once straight away, so the backdrop does not wait for the source's next change
        // notification.
        refreshGlassImage();
    }

    void PanelComponent::unregisterGlass()
    {
        // Only calls through the interface while the SafePointer shows the source component is
        // still alive. After it is deleted, glassSourceInterface would point at freed memory.
        if (glassSourceComponent != nullptr && glassSourceInterface != nullptr)
            glassSourceInterface->removeGlassListener (this);

        glassSourceComponent = nullptr;
        glassSourceInterface = nullptr;
    }

    void PanelComponent::refreshGlassImage()
    {
        // Returns early when there is no source, no cache or zero size, because a capture of an
        // empty area would be pointless.
        if (! glassActive || blurCache == nullptr || getWidth() <= 0 || getHeight() <= 0
            || glassSourceComponent == nullptr || glassSourceInterface == nullptr)
            return;

        // Converts the panel's origin into the source's coordinates, which is what
        // captureBackground expects for its area.
        const auto topLeft = glassSourceComponent->getLocalPoint (this, juce::Point<int>());
        juce::Image captured;
        glassSourceInterface->captureBackground (captured, { topLeft.x, topLeft.y, getWidth(), getHeight() }, glassDownsample);

        // A failed capture keeps the previous blurred image rather than clearing the glass.
        if (! captured.isValid())
            return;

        blurCache->update (captured);
        glassImage = blurCache->blurred;
        repaint();
    }

    void PanelComponent::parentHierarchyChanged()
    {
        updateGlassRegistration();
    }

    void PanelComponent::paint (juce::Graphics& g)
    {
        if (lookAndFeel == nullptr)
            return;

        const auto bounds = getLocalBounds();

        // Retries registration when the source has been deleted (its SafePointer is now null) or
        // was never found, for example when the source was added after the panel.
        if (glassActive && getGlassSource() == nullptr)
            updateGlassRegistration();

        if (glassActive && glassImage.isValid())
        {
            juce::Graphics::ScopedSaveState state (g);
            juce::Path clip;
            clip.addRoundedRectangle (bounds.toFloat(), 11.0f);
            g.reduceClipRegion (clip);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            // Stretches the downsampled blurred image over the whole panel. Low-quality resampling
            // is used because the image is already blurred.
            g.drawImage (glassImage, 0, 0, getWidth(), getHeight(), 0, 0, glassImage.getWidth(), glassImage.getHeight());

            // A fully transparent tint draws nothing, so the fill is skipped.
            if (glassTint.getAlpha() != 0)
            {
                g.setColour (glassTint);
                g.fillRect (bounds);
            }
        }

        // The background and overlay are drawn after the glass, so their translucent layers sit on
        // top of the blurred backdrop.
        lookAndFeel->drawPanelBackground (g, bounds, definition, backgroundHeaderOnly, backgroundUsesHeaderHeight);
        lookAndFeel->drawPanelOverlay (g, bounds, definition);

        if (definition.hasHeader())
        {
            // The header is clipped to the panel's height. For example, a panel 20 pixels high
            // with the default 30-pixel header gets a 20-pixel header area.
            const juce::Rectangle<int> headerArea (0, 0, getWidth(), std::min (getHeight(), definition.drawnHeaderHeight()));
            lookAndFeel->drawPanelHeader (g, headerArea, definition.header->text.value_or (juce::String()), definition);
        }
    }
}
