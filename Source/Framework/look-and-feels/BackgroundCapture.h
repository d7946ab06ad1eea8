#pragma once

#include "image-effects/BlendMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The pixels already drawn under an area of the parent (in its coordinates) at a scale:
    read back from the framebuffer when an OpenGL context with a target is current on this
    thread, else the parent's snapshot of the area. */
juce::Image captureComponentBackground (juce::Graphics& g, juce::Component* parent, juce::Rectangle<int> area, float scale);

/** Component::createComponentSnapshot made safe for sizes from a theme: a null image when the
    snapshot's size (the area times the scale) is not an allocatable image size or its memory
    cannot be had, where JUCE would paint through a null pointer. */
juce::Image snapshotComponent (juce::Component& component, juce::Rectangle<int> area, bool clipToComponentBounds, float scale);

/** A theme's blend-mode number as a blend mode: 1 to 24 as numbered, anything else normal. */
ImageEffects::BlendMode toGinBlendMode (int mode);
