#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Opening and closing a top-bar popup as its own window below its button, shared by the
    loudness and A/B controls. Message thread. */
struct TopBarPopupHost
{
    /** The editor zoom seen from the component: the nearest "currentZoom" up the parent
        chain, 1.0 when none. */
    static float zoomOf (const juce::Component& component);

    /** Shows the popup as a temporary window with a drop shadow whose top-left corner is the
        button's bottom-left corner on screen, always on top and focused. */
    static void openBelow (juce::Component& popup, const juce::Component& button, int width, int height);

    /** Whether a click at this screen position belongs to the popup or its button (and so must
        not close the popup). */
    static bool isInside (juce::Point<int> screenPosition, const juce::Component& popup, const juce::Component& button);

    static void setMenuOpen (juce::Component& button, bool open);
};
