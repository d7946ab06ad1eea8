#pragma once

#include <juce_core/juce_core.h>

namespace juce { class Slider; }

/** The text without a leading minus sign when nothing but zeros, points and trailing
    non-digits follow it ("-0", "-0.000", "-0 %"); any other text unchanged. */
juce::String stripNegativeZero (const juce::String& text);

/** The value with a fixed number of decimals and a point, in any locale, never in
    scientific notation; halves round as printf rounds them. */
juce::String formatFixedDecimals (double value, int decimals);

/** A knob's or bar's value text: decimals from the interval (7 for a free slider), trailing
    zeros and a trailing point removed, no minus sign before zero. */
juce::String formatValueText (double value, double interval);

/** 100 when the slider holds a fraction shown as a percentage (its unit, the text value
    suffix or else its "unit" property, is "%" and its maximum 4 or less), else 1: its texts
    show the value times this, and typed texts are read back divided by it. */
double percentTextScale (const juce::Slider& slider);
