/*
 * Implements the CLAP gui calls of one instance by running each of them on JUCE's message thread
 * and waiting for the result. create builds the editor inside a ClapEditorFrame, and setParent
 * embeds that frame into the host's X11 window. show, hide, the size calls and destroy act on the
 * frame while it exists; without a frame most calls return false. The scale and visibility the
 * host sets are remembered, so a later create or setParent applies them to the new frame.
 */
#include "ClapGui.h"

#include <cmath>
#include <cstring>

namespace
{
    bool isX11 (const char* api)
    {
        return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0;
    }

    /** Whether JUCE can open windows at all: with no X display it has no displays. */
    bool hasDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }
}

ClapGui::ClapGui (juce::AudioProcessor& p, const clap_host_t* h) : processor (p), host (h)
{
    if (host != nullptr && host->get_extension != nullptr)
        hostGui = static_cast<const clap_host_gui_t*> (host->get_extension (host, CLAP_EXT_GUI));
}

ClapGui::~ClapGui()
{
    destroy();
}

bool ClapGui::onMessageThread (const std::function<bool()>& work)
{
    auto* messageManager = juce::MessageManager::getInstance();
    if (messageManager->isThisTheMessageThread())
        return work();

    // callFunctionOnMessageThread blocks and passes back a pointer, so true is carried as the
    // non-null work pointer and false as nullptr.
    const auto call = [] (void* w) -> void* { return (*static_cast<const std::function<bool()>*> (w))() ? w : nullptr; };
    return messageManager->callFunctionOnMessageThread (call, const_cast<std::function<bool()>*> (&work)) != nullptr;
}

bool ClapGui::isApiSupported (const char* api, bool isFloating)
{
    return isX11 (api) && ! isFloating;
}

bool ClapGui::getPreferredApi (const char** api, bool* isFloating)
{
    if (api == nullptr || isFloating == nullptr)
        return false;
    *api = CLAP_WINDOW_API_X11;
    *isFloating = false;
    return true;
}

bool ClapGui::create (const char* api, bool isFloating)
{
    if (! isApiSupported (api, isFloating))
        return false;

    return onMessageThread ([this]
    {
        // One editor per instance, owned here: another owner's editor is never taken over.
        if (frame != nullptr || processor.getActiveEditor() != nullptr)
            return false;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        if (editor == nullptr)
            return false;

        frame = std::make_unique<ClapEditorFrame> (processor, std::move (editor));
        // A scale the host set before create reaches the new frame here.
        if (scale != 1.0f)
            frame->setHostScale (scale);
        frame->onEditorResized = [this] (int width, int height) { editorResized (width, height); };
        // A new frame starts hidden; setParent embeds it with this flag, and only show makes it
        // visible.
        visible = false;
        return true;
    });
}

void ClapGui::destroy()
{
    onMessageThread ([this]
    {
        frame.reset(); // leaves the host's window and deletes the editor
        return true;
    });
}

bool ClapGui::setScale (double newScale)
{
    // Scales outside 0.25 to 8, and NaN or infinity, are refused before any thread switch; 1.5 is
    // accepted and stored as float.
    if (! std::isfinite (newScale) || newScale < 0.25 || newScale > 8.0)
        return false;
    return onMessageThread ([this, newScale]
    {
        scale = (float) newScale;
        if (frame != nullptr)
            frame->setHostScale (scale);
        return true;
    });
}

bool ClapGui::getSize (uint32_t& width, uint32_t& height)
{
    // On failure the host's width and height are left untouched.
    int w = 0, h = 0;
    const bool known = onMessageThread ([&]
    {
        if (frame == nullptr)
            return false;
        w = frame->getWidth();
        h = frame->getHeight();
        return true;
    });
    if (known)
    {
        width = (uint32_t) w;
        height = (uint32_t) h;
    }
    return known;
}

bool ClapGui::canResize()
{
    return onMessageThread ([this] { return frame != nullptr && frame->isResizableByHost(); });
}

bool ClapGui::getResizeHints (clap_gui_resize_hints_t& hints)
{
    return onMessageThread ([&]
    {
        if (frame == nullptr)
            return false;
        const bool resizable = frame->isResizableByHost();
        hints = {};
        hints.can_resize_horizontally = resizable;
        hints.can_resize_vertically = resizable;
        hints.preserve_aspect_ratio = false;
        return true;
    });
}

bool ClapGui::adjustSize (uint32_t& width, uint32_t& height)
{
    // Values above INT32_MAX are clamped before the cast, so 4,000,000,000 becomes 2147483647
    // instead of a negative int.
    int w = (int) juce::jmin (width, (uint32_t) INT32_MAX), h = (int) juce::jmin (height, (uint32_t) INT32_MAX);
    const bool adjusted = onMessageThread ([&]
    {
        if (frame == nullptr || ! frame->isResizableByHost())
            return false;
        const auto size = frame->constrainedSize (w, h);
        w = size.getWidth();
        h = size.getHeight();
        return true;
    });
    if (adjusted)
    {
        width = (uint32_t) w;
        height = (uint32_t) h;
    }
    return adjusted;
}

bool ClapGui::setSize (uint32_t width, uint32_t height)
{
    // Unlike adjustSize, too large a size is refused rather than clamped.
    if (width > (uint32_t) INT32_MAX || height > (uint32_t) INT32_MAX)
        return false;
    return onMessageThread ([&] { return frame != nullptr && frame->applyHostSize ((int) width, (int) height); });
}

bool ClapGui::setParent (const clap_window_t& window)
{
    if (! isX11 (window.api) || window.x11 == 0)
        return false;
    return onMessageThread ([&]
    {
        if (frame == nullptr || ! hasDisplay())
            return false;
        // The host's X11 window id is passed as the native parent handle.
        frame->addToDesktop (0, reinterpret_cast<void*> (window.x11));
        frame->setVisible (visible);
        // Success means JUCE made a peer for the frame; without one nothing is on screen.
        return frame->getPeer() != nullptr;
    });
}

bool ClapGui::setTransient (const clap_window_t&)
{
    return false; // only floating windows have a transient parent
}

void ClapGui::suggestTitle (const char*)
{
    // An embedded editor has no title bar of its own.
}

bool ClapGui::show()
{
    return setVisible (true);
}

bool ClapGui::hide()
{
    return setVisible (false);
}

bool ClapGui::setVisible (bool shouldBeVisible)
{
    return onMessageThread ([this, shouldBeVisible]
    {
        if (frame == nullptr)
            return false;
        // Stored even though the frame is also set directly, so a setParent after a hide keeps the
        // frame hidden.
        visible = shouldBeVisible;
        frame->setVisible (shouldBeVisible);
        return true;
    });
}

void ClapGui::editorResized (int width, int height)
{
    // Message thread. Off the host's main thread the answer only says that the host has taken
    // the request; a host that cannot meet it sets the old size back through set_size.
    if (hostGui != nullptr && hostGui->request_resize != nullptr && width > 0 && height > 0)
        hostGui->request_resize (host, (uint32_t) width, (uint32_t) height);
}
