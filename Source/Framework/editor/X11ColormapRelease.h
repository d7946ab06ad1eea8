#pragma once

/** JUCE 7.0.5 makes an X colormap for every window it creates and never frees it: each editor,
    settings window, menu or tooltip opened leaves one colormap in the X server and a record in
    Xlib for as long as the host runs. Once installed, the colormap JUCE made for a window is
    freed when JUCE destroys that window. Message thread; installing again is harmless (JUCE
    makes a new set of X functions after its GUI was shut down and started again). */
namespace X11ColormapRelease
{
    void install();

    /** Colormaps JUCE made for windows that still exist, as far as this layer has seen. */
    int numHeldColormaps();
}
