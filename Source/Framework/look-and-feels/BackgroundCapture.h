#pragma once

#include "image-effects/BlendMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The pixels already drawn under an area of the parent (in its coordinates) at a scale:
    read back from the framebuffer when an OpenGL context with a target is current on this
    thread, else the parent's snapshot of the area (snapshotParentArea). */
juce::Image captureComponentBackground (juce::Graphics& g, juce::Component* parent, juce::Rectangle<int> area, float scale);

/** Component::createComponentSnapshot made safe for sizes from a theme: a null image when the
    snapshot's size (the area times the scale) is not an allocatable image size or its memory
    cannot be had, where JUCE would paint through a null pointer. */
juce::Image snapshotComponent (juce::Component& component, juce::Rectangle<int> area, bool clipToComponentBounds, float scale);

/** A theme's blend-mode number as a blend mode: 1 to 24 as numbered, anything else normal. */
ImageEffects::BlendMode toGinBlendMode (int mode);

/** A control that blends over its parent takes a snapshot of the parent, which paints the
    parent's other children again; every blended one among them would take a snapshot in turn,
    so the cost would multiply with each overlapping blended control. While one snapshot is
    being painted, no other control of the same editor (the same top-level component) takes
    one: the parent of a control, or null while its editor is inside a snapshot, so that the
    control then draws as it does without a parent. */
juce::Component* blendingParentOf (const juce::Component& control);

/** The parent's snapshot of an area (in its coordinates) at a scale, painted with every
    control of the parent's editor drawing as without a parent (blendingParentOf). The
    snapshotting control keeps itself out of the picture on its own ("capturingSnapshot"). */
juce::Image snapshotParentArea (juce::Component& parent, juce::Rectangle<int> area, float scale);
