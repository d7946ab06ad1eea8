#pragma once

#include <juce_core/juce_core.h>

/** The text without a leading minus sign when nothing but zeros, points and trailing
    non-digits follow it ("-0", "-0.000", "-0 %"); any other text unchanged. */
juce::String stripNegativeZero (const juce::String& text);

/** The value with a fixed number of decimals and a point, in any locale, never in
    scientific notation; halves round as printf rounds them. */
juce::String formatFixedDecimals (double value, int decimals);

/** A knob's or bar's value text: decimals from the interval (7 for a free slider), trailing
    zeros and a trailing point removed, no minus sign before zero. */
juce::String formatValueText (double value, double interval);
