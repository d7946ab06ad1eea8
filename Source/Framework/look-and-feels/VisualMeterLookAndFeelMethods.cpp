/*
 * Gives the default geometry for a meter's peak-hold line and the two hit tests. The hit tests are
 * built on the pure-virtual bounds getters a look must supply, so they follow any look's layout.
 */
#include "VisualMeterLookAndFeelMethods.h"

#include "gui-components/VisualMeter.h"

namespace
{
    // Half-open bounds keep two touching regions from both claiming the shared edge. An empty
    // rectangle contains no point, so a hidden part never takes a click.
    bool containsHalfOpen (juce::Rectangle<float> r, juce::Point<int> position)
    {
        const auto p = position.toFloat();
        return p.x >= r.getX() && p.y >= r.getY() && p.x < r.getRight() && p.y < r.getBottom();
    }
}

// A horizontal meter measures from the left and a vertical one from the bottom, with the 2 px line
// centred on the point. Example: a vertical area at y 0, height 100, p 0.25 gives a line at y 74.
juce::Rectangle<float> VisualMeterLookAndFeelMethods::getPeakHoldBounds (juce::Rectangle<float> area, float p, const VisualMeter& meter)
{
    if (meter.isHorizontal())
        return { area.getX() + p * area.getWidth() - 1.0f, area.getY(), 2.0f, area.getHeight() };
    return { area.getX(), area.getY() + area.getHeight() - p * area.getHeight() - 1.0f, area.getWidth(), 2.0f };
}

bool VisualMeterLookAndFeelMethods::hitTestClipIndicator (juce::Point<int> position, juce::Rectangle<float> bounds, const VisualMeter& meter)
{
    return containsHalfOpen (getClipIndicatorBounds (bounds, meter), position);
}

bool VisualMeterLookAndFeelMethods::hitTestPeakLabel (juce::Point<int> position, juce::Rectangle<float> bounds, const VisualMeter& meter)
{
    return containsHalfOpen (getPeakLabelBounds (bounds, meter), position);
}
