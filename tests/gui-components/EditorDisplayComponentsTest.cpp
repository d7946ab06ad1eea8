// The editor builds the theme's display components: all five, in z-order, bound to the
// processor, the background behind everything and filling the editor.

#include "editor/FrameworkEditor.h"
#include "gui-components/GUIComponentBase.h"
#include "gui-components/SpectrumAnalyzerComponent.h"
#include "processor/FrameworkProcessor.h"
#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST (EditorDisplayComponents, TheBuiltEditorHoldsTheFiveBehindAndAboveItsControls)
{
    TempHome home;
    FrameworkProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto* editor = dynamic_cast<FrameworkEditor*> (created.get());
    ASSERT_NE (editor, nullptr);
    auto& content = *editor->getContent();
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));

    std::vector<GUIComponents::GUIComponentBase*> displays;
    for (auto* child : content.getChildren())
        if (auto* display = dynamic_cast<GUIComponents::GUIComponentBase*> (child))
            displays.push_back (display);
    ASSERT_EQ (displays.size(), 5u);

    // The background is the backmost child and covers the whole content.
    EXPECT_EQ (content.getChildComponent (0), displays.front());
    EXPECT_EQ (displays.front()->getTypeName(), "VyrBackground");
    EXPECT_EQ (displays.front()->getBounds(), content.getLocalBounds());

    // The embedded theme places the others, and the analyser found the graph's unit.
    std::map<std::string, juce::Rectangle<int>> bounds;
    for (auto* d : displays)
        bounds[d->getTypeName()] = d->getBounds();
    EXPECT_EQ (bounds["SpectrumAnalyzer"], juce::Rectangle<int> (591, 86, 167, 91));
    EXPECT_EQ (bounds["ScrollingBarGraph"], juce::Rectangle<int> (591, 203, 167, 52));
    EXPECT_EQ (bounds["XYScope"], juce::Rectangle<int> (590, 268, 168, 157));
    EXPECT_EQ (bounds["VyrRangeSlider"], juce::Rectangle<int> (321, 346, 244, 13));
    for (auto* d : displays)
    {
        if (auto* analyser = dynamic_cast<GUIComponents::SpectrumAnalyzerComponent*> (d))
            EXPECT_NE (analyser->getAnalyser(), nullptr);
    }

    // A zoom or resize lays the background out again over the whole content.
    content.setSize (900, 500);
    EXPECT_EQ (displays.front()->getBounds(), juce::Rectangle<int> (0, 0, 900, 500));
}
