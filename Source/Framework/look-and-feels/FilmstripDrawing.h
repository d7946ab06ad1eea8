#pragma once

// The building blocks of filmstrip drawing, which the filmstrip knob, button and opacity
// slider compose in their own orders. A filmstrip is one image holding every state of a
// control as equal frames stacked vertically, frame 0 at the top.

#include "theme/BlurCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <optional>
#include <memory>

namespace Filmstrip
{
    /** A strip and the number of frames it holds. */
    struct Strip
    {
        juce::Image image;
        int frameCount = 0;
    };

    /** The strip to draw: the theme's asset of that name when the theme has it (the image for
        the zoom when it has scale variants, decoded only when allowed; else its own image),
        with its frame count when positive; otherwise the built-in strip and frame count. */
    Strip chooseStrip (const std::optional<juce::String>& assetName, const Strip& builtIn, float zoom, bool allowDecoding);

    /** Frame i of a strip: the strip's width by strip height / frame count (integer
        division; leftover rows at the bottom are never shown). */
    juce::Rectangle<int> frameRectangle (const juce::Image& strip, int frameCount, int index);

    /** A frame of the given size, scaled by `scale` (the size kept within the canvas bounds)
        and centred in the target. */
    juce::Rectangle<float> drawRectangle (juce::Rectangle<int> frame, juce::Rectangle<float> target, float scale);

    /** An area's size in device pixels (rounded, at least `minimum`), or none when a side is
        below 1 or beyond the largest image (ImageEffects::maxImageSide). */
    std::optional<juce::Point<int>> devicePixels (juce::Rectangle<float> area, float deviceScale, int minimum = 0);

    /** A theme's blur radius at a device scale in whole pixels (truncated), saturating at the
        largest radius the blur takes: the theme's number may be anything. */
    unsigned int blurRadiusPixels (float radius, float deviceScale);

    /** The frame cut out of the strip and resized to deviceScale x the draw size; no image
        when the cut is invalid or either size is below 1 or beyond the largest image. */
    juce::Image scaledFrame (const juce::Image& strip, juce::Rectangle<int> frame, juce::Rectangle<float> drawArea, float deviceScale);

    /** A cleared image of the target's size in device pixels (at least 1 x 1) with the scaled
        frame drawn at the draw rectangle's offset inside the target; no image when that size is
        beyond the largest image or its memory cannot be had. */
    juce::Image composite (const juce::Image& frameImage, juce::Rectangle<float> target, juce::Rectangle<float> drawArea, float deviceScale);

    /** One component's blur: the cache and the radius it was made for. */
    struct BlurEntry
    {
        std::unique_ptr<BlurCache> cache;
        std::uint64_t radius = 0;
    };

    /** The blur entries a look keeps per component. Entries stay until the look goes. */
    using BlurEntries = std::map<const juce::Component*, std::unique_ptr<BlurEntry>>;

    /** The source blurred through the component's entry: a new entry when the radius
        changed, a new blur when the cache is dirty or was given another image before. */
    juce::Image blurThroughEntry (BlurEntries& entries, const juce::Component* component, unsigned int radius,
                                  const juce::Image& source);

    /** The composite blended onto the background (in place) with the theme's blend-mode
        number and alpha; returns the background (null when it is, or cannot be had in ARGB). */
    juce::Image blendOntoBackground (juce::Image background, const juce::Image& composite, int blendMode, float alpha);

    /** Draws an image stretched over the target unless nothing can be drawn. */
    void drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> target);
}
