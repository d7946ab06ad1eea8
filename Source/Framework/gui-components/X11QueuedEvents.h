#pragma once

/** JUCE 7 dispatches X events when its connection to the X server has data to read. Xlib also
    reads events in while it waits for the reply to one of JUCE's requests (a paint asking
    whether its image reached the screen, a query of the pointer, a window's attributes); those
    then wait in Xlib's queue until more data arrives, which on a busy machine took seconds: a
    pointer that had left a meter left the meter's tooltip open, a click or a key press came
    late. deliver() has JUCE dispatch the events Xlib holds, from the message loop, when there
    are any; the display's refresh calls it for every shown editor (FrameClockDriver).
    Message thread; without an X server it does nothing. */
namespace X11QueuedEvents
{
    void deliver();
}
