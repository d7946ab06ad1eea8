#pragma once

#include <juce_graphics/juce_graphics.h>

/** The filmstrips compiled into the plug-in. Each is decoded once per process
    (on first use) and shared by every look and editor that draws it (the knob strip alone is
    about 21 MB once decoded). Null when the resource is missing or does not decode. */
namespace BuiltInStrips
{
    /** 229 x 23,100 pixels: 100 frames of 229 x 231. */
    juce::Image knob();

    /** 200 x 905 pixels: 6 frames of 200 x 150 (the last 5 rows unused). */
    juce::Image button();
}
