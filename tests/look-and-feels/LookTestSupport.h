#pragma once

// Synthetic mouse events and painting at a zoom for the look-and-feel tests.

#include <juce_gui_basics/juce_gui_basics.h>

namespace LookTestSupport
{
    inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, position, now, clicks, false };
    }

    inline juce::ModifierKeys rightButton()
    {
        return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    }

    /** The component painted with its children over an opaque background, at a zoom. When
        VYR_LOOK_PROBES names a folder, the picture is also written there for review. */
    inline juce::Image paintAtZoom (juce::Component& component, float zoom, juce::Colour background,
                                    const juce::String& probeName = {})
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * zoom),
                           juce::roundToInt ((float) component.getHeight() * zoom), true);
        {
            juce::Graphics g (image);
            g.fillAll (background);
            g.addTransform (juce::AffineTransform::scale (zoom));
            component.paintEntireComponent (g, false);
        }

        const auto folder = juce::SystemStats::getEnvironmentVariable ("VYR_LOOK_PROBES", {});
        if (folder.isNotEmpty() && probeName.isNotEmpty())
        {
            juce::File file (juce::File (folder).getChildFile (probeName + "@" + juce::String (zoom, 1) + "x.png"));
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
        return image;
    }

    /** True when the pixel is within a few steps of the colour on every channel. */
    inline bool near (juce::Colour actual, juce::Colour expected, int tolerance = 3)
    {
        return std::abs (actual.getRed() - expected.getRed()) <= tolerance
            && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
            && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
            && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
    }

    /** How many pixels of a rectangle are near a colour. */
    inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 3)
    {
        int count = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (near (image.getPixelAt (x, y), colour, tolerance))
                    ++count;
        return count;
    }
}
