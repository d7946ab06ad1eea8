// Kept apart from JUCE's GUI headers: Xlib's macros (KeyPress, Window...) clash with them.

#include "ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <set>

// Opens its own display connection on each call and closes it before returning. The result stays a
// default, invalid Image when the display cannot be opened, the area is empty or XGetImage fails.
juce::Image ScreenPixels::grab (juce::Rectangle<int> area)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    juce::Image result;
    if (! area.isEmpty())
    {
        if (XImage* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                       (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap))
        {
            result = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
            // Only the low 24 bits of each X pixel value are kept, with alpha forced to 0xff. For
            // example, 0x12ff8000 becomes opaque 0xffff8000.
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                    result.setPixelAt (x, y, juce::Colour ((juce::uint32) (0xff000000u | (XGetPixel (image, x, y) & 0xffffffu))));
            XDestroyImage (image);
        }
    }
    XCloseDisplay (display);
    return result;
}

int ScreenPixels::countColours (const juce::Image& image, int step)
{
    std::set<juce::uint32> colours;
    // Samples every step-th row and column: step 3 on a 9x9 image reads 9 pixels.
    for (int y = 0; y < image.getHeight(); y += step)
        for (int x = 0; x < image.getWidth(); x += step)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return (int) colours.size();
}
