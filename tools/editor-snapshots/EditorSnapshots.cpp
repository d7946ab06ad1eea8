#include "Snapshots.h"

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
