/*
 * Renders each settings tab by building the editor, waiting until its interface is built, then
 * letting the editor's own settings controller fill a fresh settings window for that one tab.
 */
#include "Snapshots.h"

#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"
#include "settings-window/GlobalSettingsDialogController.h"
#include "support/MessagePump.h"

namespace
{
    /** One tab of the settings window, filled as the editor's controller fills it, with the
        theme the editor loaded. */
    juce::Image renderSettingsTab (const juce::String& tabId)
    {
        FrameworkProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        FrameworkEditor editor (processor);
        // A timeout yields an empty image, which isBlank counts as a failure.
        if (! MessagePump::until ([&] { return editor.getContent()->isInterfaceBuilt(); }))
            return {};

        auto& controller = editor.getContent()->getSettingsDialog();
        auto window = GlobalSettingsWindow::create();
        controller.populateContent (window->getContent(), tabId);
        auto* content = window->getContent();
        return content->createComponentSnapshot (content->getLocalBounds());
    }
}

std::vector<Snapshot> settingsSnapshots()
{
    std::vector<Snapshot> shots;
    for (const auto* id : { "general", "color palette", "meters", "oversampling", "display", "updates", "help", "about" })
    {
        const juce::String tabId (id);
        // Spaces become hyphens, so "color palette" gives settings-color-palette.png; the lambda
        // copies tabId so each shot keeps its own id.
        shots.push_back ({ "settings-" + tabId.replace (" ", "-") + ".png", [tabId] { return renderSettingsTab (tabId); } });
    }
    return shots;
}
