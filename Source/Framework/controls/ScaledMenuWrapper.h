#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

/** Hosts a top-bar popup's content at the editor's zoom: the content keeps its unscaled
    layout (baseWidth wide) and is drawn through a scale transform, so the popup window is
    baseWidth × scale pixels wide. */
template <typename Content>
class ScaledMenuWrapper : public juce::Component
{
public:
    template <typename... Args>
    ScaledMenuWrapper (float zoom, int unscaledWidth, Args&&... args)
        : scale (zoom), baseWidth (unscaledWidth)
    {
        setOpaque (false);
        content = std::make_unique<Content> (std::forward<Args> (args)...);
        addAndMakeVisible (*content);
        content->setTransform (juce::AffineTransform::scale (scale));
    }

    ~ScaledMenuWrapper() override { content.reset(); }

    void resized() override
    {
        content->setBounds (0, 0, baseWidth, (int) ((float) getHeight() / scale));
    }

    Content& getContent() noexcept { return *content; }

    std::unique_ptr<Content> content;
    float scale;
    int baseWidth;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledMenuWrapper)
};
