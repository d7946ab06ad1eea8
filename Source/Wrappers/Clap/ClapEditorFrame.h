#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

/** The component a CLAP host's window embeds: it holds the processor's editor at the host's
    scale and is always exactly the size of the scaled editor. A size change of the editor's
    own (a zoom) is reported through onEditorResized; a size the host sets is not.
    Message thread only. */
class ClapEditorFrame : public juce::Component
{
public:
    /** Takes the editor the processor made with createEditorIfNeeded; hands it back to the
        processor (editorBeingDeleted) before deleting it. */
    ClapEditorFrame (juce::AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor> editor);
    ~ClapEditorFrame() override;

    /** The host's scale: 2.0 draws the editor twice as large in both directions. */
    void setHostScale (float scale);

    bool isResizableByHost() const;

    /** The editor's limits for a size the host offers, in the frame's pixels (scaled). */
    juce::Rectangle<int> constrainedSize (int width, int height) const;

    /** Resizes the editor for a size the host chose; false when the editor cannot take it. */
    bool applyHostSize (int width, int height);

    /** Called with the frame's new size after the editor changed its own size. */
    std::function<void (int width, int height)> onEditorResized;

    void childBoundsChanged (juce::Component*) override;
    void paint (juce::Graphics&) override;

private:
    juce::Rectangle<int> scaledEditorArea() const;
    void fitToEditor();

    juce::AudioProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    float hostScale = 1.0f;
    bool applyingHostSize = false;

    JUCE_DECLARE_NON_COPYABLE (ClapEditorFrame)
};
