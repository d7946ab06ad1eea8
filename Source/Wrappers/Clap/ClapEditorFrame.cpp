/*
 * Wraps a plug-in editor in a frame that tracks its scaled size. The host's scale reaches the
 * editor as a scale factor, and host sizes are divided down to editor size and checked by the
 * editor's constrainer. After every change the frame resizes to the scaled editor. The
 * applyingHostSize flag, set while the host drives a change, keeps childBoundsChanged from
 * reporting that change back through onEditorResized.
 */
#include "ClapEditorFrame.h"

ClapEditorFrame::ClapEditorFrame (juce::AudioProcessor& p, std::unique_ptr<juce::AudioProcessorEditor> e)
    : processor (p), editor (std::move (e))
{
    setOpaque (true);
    addAndMakeVisible (*editor);
    // At the origin, the scaled editor's right and bottom edges give the frame's whole size, which
    // fitToEditor relies on.
    editor->setTopLeftPosition (0, 0);
    fitToEditor();
}

ClapEditorFrame::~ClapEditorFrame()
{
    juce::PopupMenu::dismissAllActiveMenus();
    // The processor is told first, while the editor still exists, so that it stops treating the
    // editor as its active one.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}

void ClapEditorFrame::setHostScale (float scale)
{
    // The host asked for this size change: it reads the new size back, no request goes to it.
    const juce::ScopedValueSetter<bool> fromHost (applyingHostSize, true);
    hostScale = scale;
    editor->setScaleFactor (scale);
    fitToEditor();
}

bool ClapEditorFrame::isResizableByHost() const
{
    return editor->isResizable();
}

juce::Rectangle<int> ClapEditorFrame::constrainedSize (int width, int height) const
{
    // The editor's limits hold for its own (unscaled) size.
    auto logical = juce::Rectangle<int> (juce::roundToInt ((float) width / hostScale), juce::roundToInt ((float) height / hostScale));
    if (auto* constrainer = editor->getConstrainer())
    {
        const auto current = editor->getBounds();
        constrainer->checkBounds (logical, current, {}, false, false, true, true);
    }
    return { juce::roundToInt ((float) logical.getWidth() * hostScale), juce::roundToInt ((float) logical.getHeight() * hostScale) };
}

bool ClapEditorFrame::applyHostSize (int width, int height)
{
    if (width == getWidth() && height == getHeight())
        return true;
    if (! isResizableByHost())
        return false;

    const auto size = constrainedSize (width, height);
    const juce::ScopedValueSetter<bool> fromHost (applyingHostSize, true);
    editor->setSize (juce::roundToInt ((float) size.getWidth() / hostScale), juce::roundToInt ((float) size.getHeight() / hostScale));
    fitToEditor();
    return getWidth() == width && getHeight() == height;
}

void ClapEditorFrame::childBoundsChanged (juce::Component* child)
{
    if (child != editor.get())
        return;
    const auto before = getBounds();
    fitToEditor();
    if (getBounds() != before && ! applyingHostSize && onEditorResized != nullptr)
        onEditorResized (getWidth(), getHeight());
}

void ClapEditorFrame::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black); // only ever seen around an editor that does not fill itself
}

juce::Rectangle<int> ClapEditorFrame::scaledEditorArea() const
{
    return getLocalArea (editor.get(), editor->getLocalBounds());
}

void ClapEditorFrame::fitToEditor()
{
    const auto area = scaledEditorArea();
    setSize (area.getRight(), area.getBottom());
}
