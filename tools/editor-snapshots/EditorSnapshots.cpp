#include "Snapshots.h"

#include "editor/AboutModal.h"
#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"
#include "support/MessagePump.h"

#include <cmath>
#include <set>

namespace
{
    /** Half a second of music-like audio (a 220 Hz tone at about -9 dBFS, a little louder on
        the left), so the level meters show what they look like while the plug-in plays. */
    void playTone (FrameworkProcessor& processor)
    {
        constexpr double rate = 48000.0;
        constexpr int blockSize = 512;
        processor.setPlayConfigDetails (2, 2, rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;
        for (int block = 0; block < 48; ++block)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto sample = (float) std::sin (phase);
                buffer.setSample (0, i, 0.35f * sample);
                buffer.setSample (1, i, 0.28f * sample);
                phase += juce::MathConstants<double>::twoPi * 220.0 / rate;
            }
            processor.processBlock (buffer, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    }

    /** The whole editor once its interface is built, at a zoom, while a tone plays. */
    juce::Image renderEditor (float zoom)
    {
        FrameworkProcessor processor;
        processor.setEditorZoom (zoom);
        FrameworkEditor editor (processor);
        if (! MessagePump::until ([&] { return editor.getContent()->isInterfaceBuilt(); }))
            return {};
        playTone (processor);
        auto image = editor.createComponentSnapshot (editor.getLocalBounds());
        processor.releaseResources();
        return image;
    }

    /** Puts a modal up over the built content; returns it. A modal the content does not own
        itself (the about box, which the action system opens) goes into \p owned. */
    using ShowModal = std::function<juce::Component* (FrameworkEditorContent&, std::unique_ptr<juce::Component>& owned)>;

    /** The built editor at zoom 1.0 with a modal over it, taken once the modal is on screen. */
    juce::Image renderEditorWithModal (const ShowModal& showModal)
    {
        FrameworkProcessor processor;
        processor.setEditorZoom (1.0f);
        FrameworkEditor editor (processor);
        auto* content = editor.getContent();
        if (! MessagePump::until ([&] { return content->isInterfaceBuilt() && ! content->isLoadingScreenShowing(); }))
            return {};
        std::unique_ptr<juce::Component> owned; // goes before the editor does
        auto* modal = showModal (*content, owned);
        if (modal == nullptr || ! modal->isVisible())
            return {};
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100); // let the modal settle
        return editor.createComponentSnapshot (editor.getLocalBounds());
    }

    juce::Image renderUpdateModal()
    {
        return renderEditorWithModal ([] (FrameworkEditorContent& content, auto&) -> juce::Component*
        {
            content.getModalManager().showUpdateModal ("1.0.0", "1.1.0", "https://example.com/download");
            return content.getModalManager().updateModal.get();
        });
    }

    juce::Image renderGpuDisabledModal()
    {
        return renderEditorWithModal ([] (FrameworkEditorContent& content, auto&) -> juce::Component*
        {
            content.showGpuDisabledModal ("crash");
            return content.getModalManager().errorModal.get();
        });
    }

    juce::Image renderReplacePresetModal()
    {
        return renderEditorWithModal ([] (FrameworkEditorContent& content, auto&) -> juce::Component*
        {
            content.getModalManager().showReplaceModal ("Warm Tape", [] {});
            return content.getModalManager().replaceModal.get();
        });
    }

    juce::Image renderAboutModal()
    {
        return renderEditorWithModal ([] (FrameworkEditorContent& content, std::unique_ptr<juce::Component>& owned) -> juce::Component*
        {
            const auto& texts = content.getModalManager();
            owned = std::make_unique<AboutModal> (texts.productName, texts.version, texts.companyName, texts.websiteUrl);
            owned->setBounds (content.getLocalBounds());
            content.addAndMakeVisible (*owned);
            return owned.get();
        });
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
        { "editor-zoom-0.5.png", [] { return renderEditor (0.5f); } },
        { "editor-zoom-1.0.png", [] { return renderEditor (1.0f); } },
        { "editor-zoom-1.5.png", [] { return renderEditor (1.5f); } },
        { "editor-zoom-3.0.png", [] { return renderEditor (3.0f); } },
        { "editor-loading.png", [] { return renderLoadingScreen(); } },
        { "editor-theme-error.png", [] { return renderThemeError(); } },
        { "modal-update.png", [] { return renderUpdateModal(); } },
        { "modal-gpu-disabled.png", [] { return renderGpuDisabledModal(); } },
        { "modal-about.png", [] { return renderAboutModal(); } },
        { "modal-replace-preset.png", [] { return renderReplacePresetModal(); } },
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
