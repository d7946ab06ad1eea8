/*
 * Captures what lies behind a control so that it can be blended with. When an OpenGL context is
 * current on this thread, captureComponentBackground reads the pixels back from the framebuffer;
 * otherwise it repaints the parent into an image through snapshotParentArea. While that repaint
 * runs, editorsInSnapshot holds the editor being painted. blendingParentOf returns null for any
 * control inside that editor, so a control painted as part of the snapshot gets no parent to blend
 * with. snapshotComponent is JUCE's component snapshot with the image size checked first.
 */
#include "BackgroundCapture.h"

#include "image-effects/ImageAllocation.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    // The editors whose snapshot is being painted on this thread, innermost last. A snapshot
    // paints synchronously on the thread that asked for it (the message thread, or the render
    // thread of an OpenGL context), so the marker never reaches another thread's painting.
    thread_local std::vector<const juce::Component*> editorsInSnapshot;

    int roundHalfAway (double v)  { return (int) std::lround (v); }

    /** A transparent pixel drawn before reading back, so that the renderer's queued drawing
        reaches the framebuffer first. Kept for the process. */
    const juce::Image& flushPixel()
    {
        // Built once, on first use; a function-local static is initialised thread-safely.
        static const juce::Image pixel = []
        {
            juce::Image image (juce::Image::ARGB, 1, 1, true);
            return image;
        }();
        return pixel;
    }

    juce::Image readBackFramebuffer (juce::Graphics& g, juce::OpenGLContext& context, juce::Component& target,
                                     juce::Component* parent, juce::Rectangle<int> area)
    {
        using namespace juce::gl;

        // The area's corners go from parent to target coordinates, then are multiplied by the
        // rendering scale to reach framebuffer pixels.
        const auto topLeft = target.getLocalPoint (parent, area.getTopLeft().toFloat());
        const auto bottomRight = target.getLocalPoint (parent, area.getBottomRight().toFloat());
        const double s = context.getRenderingScale();

        const int left = roundHalfAway (topLeft.x * s);
        const int width = roundHalfAway ((bottomRight.x - topLeft.x) * s);
        const int height = roundHalfAway ((bottomRight.y - topLeft.y) * s);

        GLint viewport[4] = { 0, 0, 0, 0 };
        glGetIntegerv (GL_VIEWPORT, viewport);
        // OpenGL counts rows from the bottom, so the area's top is flipped against the viewport
        // height; e.g. a viewport 600 high, a top of 100 and a height of 50 give bottom 450.
        const int bottom = viewport[3] - height - roundHalfAway (topLeft.y * s);

        // An empty or oversized area gives a null image, and the caller then falls back to a
        // snapshot.
        if (! ImageEffects::isAllocatableSize (width, height))
            return {};

        auto image = ImageEffects::createImage (juce::Image::ARGB, width, height, false);
        if (! image.isValid())
            return {};

        if (! g.isClipEmpty())
            g.drawImageTransformed (flushPixel(), juce::AffineTransform());

        std::vector<juce::uint8> rgba ((size_t) width * (size_t) height * 4, 0);
        // The read comes back as R, G, B, A bytes in rows ordered bottom up.
        glReadPixels (left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int row = 0; row < height; ++row)
        {
            // Reading the rows in reverse turns the bottom-up read into top-down image rows.
            const auto* source = rgba.data() + (size_t) (height - 1 - row) * (size_t) width * 4;
            for (int x = 0; x < width; ++x, source += 4)
            {
                // The framebuffer already holds premultiplied pixels: copy the bytes as they are.
                auto* dest = pixels.getPixelPointer (x, row);
                // Red and blue swap places, turning R, G, B, A into the B, G, R, A byte order
                // written here.
                dest[0] = source[2];
                dest[1] = source[1];
                dest[2] = source[0];
                dest[3] = source[3];
            }
        }
        return image;
    }
}

juce::Image captureComponentBackground (juce::Graphics& g, juce::Component* parent, juce::Rectangle<int> area, float scale)
{
    if (parent == nullptr)
        return {};

    if (auto* context = juce::OpenGLContext::getCurrentContext())
    {
        if (auto* target = context->getTargetComponent())
        {
            auto image = readBackFramebuffer (g, *context, *target, parent, area);
            if (image.isValid())
            {
                // The read-back is in physical pixels and is rescaled to the requested scale; e.g.
                // an area 100 wide at scale 2 becomes 200 wide.
                const int wantedWidth = juce::roundToInt ((float) area.getWidth() * scale);
                const int wantedHeight = juce::roundToInt ((float) area.getHeight() * scale);
                return ImageEffects::rescaledImage (image, wantedWidth, wantedHeight, juce::Graphics::highResamplingQuality);
            }
        }
    }

    // Reached with no current context, with no target component, or when the read-back failed.
    return snapshotParentArea (*parent, area, scale);
}

juce::Component* blendingParentOf (const juce::Component& control)
{
    auto* parent = control.getParentComponent();
    // Outside any snapshot, the parent is returned as it is.
    if (parent == nullptr || editorsInSnapshot.empty())
        return parent;
    const auto* editor = control.getTopLevelComponent();
    // Null only when the control's top-level component is among those being snapshotted on this
    // thread.
    return std::find (editorsInSnapshot.begin(), editorsInSnapshot.end(), editor) == editorsInSnapshot.end() ? parent : nullptr;
}

juce::Image snapshotParentArea (juce::Component& parent, juce::Rectangle<int> area, float scale)
{
    // Scoped guard: the editor stays on the list exactly while the snapshot paints, and the pop in
    // the destructor keeps nested snapshots balanced.
    struct Marker
    {
        explicit Marker (const juce::Component* editor) { editorsInSnapshot.push_back (editor); }
        ~Marker() { editorsInSnapshot.pop_back(); }
    };
    const Marker marker (parent.getTopLevelComponent());
    return snapshotComponent (parent, area, false, scale);
}

juce::Image snapshotComponent (juce::Component& component, juce::Rectangle<int> area, bool clipToComponentBounds, float scale)
{
    // As JUCE's own snapshot, with the image's size checked and its memory made sure of.
    const auto r = clipToComponentBounds ? area.getIntersection (component.getLocalBounds()) : area;
    // Written as a negated comparison so that a NaN scale is rejected too.
    if (r.isEmpty() || ! (scale > 0.0f) || ! std::isfinite (scale))
        return {};

    const auto w = (double) scale * r.getWidth(), h = (double) scale * r.getHeight();
    // Checked in double before converting to int, so huge products cannot overflow; createImage
    // still rejects a side that rounds up past maxImageSide.
    if (! (w < ImageEffects::maxImageSide + 1.0 && h < ImageEffects::maxImageSide + 1.0))
        return {};
    const int width = juce::roundToInt (scale * (float) r.getWidth());
    const int height = juce::roundToInt (scale * (float) r.getHeight());

    // Opaque components get an RGB image; all others get a cleared ARGB one.
    auto image = ImageEffects::createImage (component.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, width, height, true);
    if (! image.isValid())
        return {};

    juce::Graphics g (image);
    if (width != component.getWidth() || height != component.getHeight())
        g.addTransform (juce::AffineTransform::scale ((float) width / (float) r.getWidth(),
                                                      (float) height / (float) r.getHeight()));
    // Shifts the drawing so the area's top-left lands at the image's origin.
    g.setOrigin (-r.getPosition());
    // Passing true ignores the component's own alpha level while painting.
    component.paintEntireComponent (g, true);
    return image;
}

ImageEffects::BlendMode toGinBlendMode (int mode)
{
    // Modes 1 to 24 map straight onto the enum's numbering; anything else, 0 included, gives
    // normal.
    return (mode >= 1 && mode <= 24) ? static_cast<ImageEffects::BlendMode> (mode) : ImageEffects::BlendMode::normal;
}
