/*
 * Renders the top bar's loudness and A/B compare popups without a window, each inside a
 * ScaledMenuWrapper at a given zoom. The loudness shot first runs a steady tone through the
 * processor so the auto-gain DSP it hands the popup has readings, while the A/B shot stores a
 * snapshot and sets the blend slider; both end in paintPopup.
 */
#include "Snapshots.h"

#include "controls/ABCompareManager.h"
#include "controls/ABCompareMenuContent.h"
#include "controls/AutoGainMenuContent.h"
#include "controls/ScaledMenuWrapper.h"
#include "processor/FrameworkProcessor.h"

#include <cmath>

namespace
{
    /** Three seconds of a 1 kHz tone at about -18 LUFS, so the loudness popup has readings. */
    void playTone (FrameworkProcessor& processor)
    {
        // At 48 kHz with 480-sample blocks, 300 blocks make 144000 samples (three seconds), and
        // each block holds exactly ten cycles of the 1 kHz tone (48 samples per cycle).
        constexpr double rate = 48000.0;
        constexpr int blockSize = 480;
        processor.setPlayConfigDetails (2, 2, rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;
        for (int block = 0; block < 300; ++block)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                // An amplitude of 0.125 is about -18 dBFS at its peak, the same on both channels.
                const auto sample = 0.125f * (float) std::sin (phase);
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, sample);
                phase += juce::MathConstants<double>::twoPi * 1000.0 / rate;
            }
            processor.processBlock (buffer, midi);
        }
    }

    /** A popup as its window shows it: the content at the zoom, over the editor's black. */
    template <typename Content>
    juce::Image paintPopup (ScaledMenuWrapper<Content>& popup, int width, int height)
    {
        popup.setSize (width, height);
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        // The fill goes first so any part the popup leaves transparent comes out black.
        g.fillAll (juce::Colour (0xff070707));
        popup.paintEntireComponent (g, false);
        return image;
    }

    juce::Image renderLoudnessPopup (float zoom)
    {
        FrameworkProcessor processor;
        playTone (processor);
        auto* graph = dynamic_cast<DSPGraphProcessor*> (processor.getDSPProcessor());
        // Without the graph or its auto-gain DSP the popup has nothing to show; the empty image is
        // then reported as blank.
        if (graph == nullptr || graph->lufsAutoGainDSP == nullptr)
            return {};
        ScaledMenuWrapper<AutoGainMenuContent> popup (zoom, 250, graph->lufsAutoGainDSP, graph, processor.getManualGainParameter(),
                                                      processor.getAutoGainParameter(), processor.getAutoGainSpeedParameter(),
                                                      nullptr, [] {});
        // The popup is 250 by 250 scaled by the zoom, so 375 by 375 at 1.5.
        return paintPopup (popup, (int) (250.0f * zoom), (int) (250.0f * zoom));
    }

    /** The A/B popup with a snapshot stored and the settings moved away from it, halfway. */
    juce::Image renderABPopup (float zoom)
    {
        FrameworkProcessor processor;
        ABCompareManager manager (processor);
        ScaledMenuWrapper<ABCompareMenuContent> popup (zoom, 250, manager, nullptr, [] {});
        // The current settings become the stored snapshot; the slider is enabled and the labels
        // refreshed by hand, because the popup was built before any snapshot existed.
        manager.captureValues (manager.snapshot);
        manager.hasSnapshot = true;
        popup.getContent().getBlendSlider().setEnabled (true);
        popup.getContent().updateStatusLabels();
        popup.getContent().getBlendSlider().setValue (0.4, juce::dontSendNotification);
        return paintPopup (popup, (int) (250.0f * zoom), (int) (150.0f * zoom));
    }
}

std::vector<Snapshot> popupSnapshots()
{
    return {
        { "popup-loudness.png", [] { return renderLoudnessPopup (1.0f); } },
        { "popup-loudness-zoom-1.5.png", [] { return renderLoudnessPopup (1.5f); } },
        { "popup-ab-compare.png", [] { return renderABPopup (1.0f); } },
    };
}
