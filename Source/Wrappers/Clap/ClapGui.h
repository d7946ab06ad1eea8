#pragma once

#include "ClapAbi.h"
#include "ClapEditorFrame.h"

#include <functional>
#include <memory>

/** The CLAP gui extension of one plug-in instance: the processor's editor embedded in the
    host's X11 window (api "x11", never floating).

    The host calls on its main thread. Everything the editor owns lives on JUCE's message
    thread, which this layer runs on a thread of its own, so every call is carried out there
    while the host's thread waits for it. A size change the editor makes itself (a zoom) goes
    the other way: the message thread asks the host to resize its window at once, through
    request_resize, which the format lets any thread call. (Going through the host's main
    thread instead would leave hosts whose on_main_thread does nothing at the old size.) */
class ClapGui
{
public:
    ClapGui (juce::AudioProcessor& processor, const clap_host_t* host);
    ~ClapGui(); // destroys the editor when the host did not

    static bool isApiSupported (const char* api, bool isFloating);
    static bool getPreferredApi (const char** api, bool* isFloating);

    bool create (const char* api, bool isFloating);
    void destroy();
    bool setScale (double scale);
    bool getSize (uint32_t& width, uint32_t& height);
    bool canResize();
    bool getResizeHints (clap_gui_resize_hints_t& hints);
    bool adjustSize (uint32_t& width, uint32_t& height);
    bool setSize (uint32_t width, uint32_t height);
    bool setParent (const clap_window_t& window);
    bool setTransient (const clap_window_t& window);
    void suggestTitle (const char* title);
    bool show();
    bool hide();

private:
    /** Runs work on the message thread and returns its result; at once when called there. */
    static bool onMessageThread (const std::function<bool()>& work);
    bool setVisible (bool);
    void editorResized (int width, int height);

    juce::AudioProcessor& processor;
    const clap_host_t* host;
    const clap_host_gui_t* hostGui = nullptr;

    // Message thread only.
    std::unique_ptr<ClapEditorFrame> frame;
    float scale = 1.0f;
    bool visible = false;

    JUCE_DECLARE_NON_COPYABLE (ClapGui)
};
