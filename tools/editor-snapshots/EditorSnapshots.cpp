#include "Snapshots.h"

#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"
#include "support/MessagePump.h"

#include <set>

namespace
{
    /** The whole editor once its interface is built, at a zoom. */
    juce::Image renderEditor (float zoom)
    {
        FrameworkProcessor processor;
        processor.setEditorZoom (zoom);
        FrameworkEditor editor (processor);
        if (! MessagePump::until ([&] { return editor.getContent()->isInterfaceBuilt(); }))
            return {};
        return editor.createComponentSnapshot (editor.getLocalBounds());
    }

    /** The editor as it opens: the loading screen over the empty content. */
    juce::Image renderLoadingScreen()
    {
        FrameworkProcessor processor;
        FrameworkEditor editor (processor);
        return editor.createComponentSnapshot (editor.getLocalBounds());
    }

    /** The content whose theme failed to load: the error modal over the empty canvas. */
    juce::Image renderThemeError()
    {
        FrameworkProcessor processor;
        // A theme source that finds nothing, as when no candidate file and no embedded theme loads.
        FrameworkEditorContent content (processor, std::make_unique<AsyncThemeLoader> ([] { return nullptr; }));
        if (! MessagePump::until ([&] { return content.getModalManager().errorModal != nullptr; }))
            return {};
        return content.createComponentSnapshot (content.getLocalBounds());
    }
}

std::vector<Snapshot> editorSnapshots()
{
    return {
        { "editor-zoom-1.0.png", [] { return renderEditor (1.0f); } },
        { "editor-zoom-1.5.png", [] { return renderEditor (1.5f); } },
        { "editor-loading.png", [] { return renderLoadingScreen(); } },
        { "editor-theme-error.png", [] { return renderThemeError(); } },
    };
}

bool isBlank (const juce::Image& image)
{
    if (! image.isValid())
        return true;
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            if (colours.insert (image.getPixelAt (x, y).getARGB()).second && colours.size() >= 8)
                return false;
    return true;
}
