// The top bar as the content builds it: geometry from the theme, the corner and name
// variants, and undo and redo on a real processor.

#include "editor/FrameworkEditorContent.h"
#include "processor/FrameworkProcessor.h"

#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    using Rect = juce::Rectangle<int>;

    std::unique_ptr<AsyncThemeLoader> themeFromText (const char* text)
    {
        return std::make_unique<AsyncThemeLoader> ([json = juce::String (text)] { return Theme::ParsedTheme::fromText (json); });
    }

    /** A float parameter that presets save. */
    juce::AudioProcessorParameter* presetParameter (FrameworkProcessor& processor)
    {
        const auto snapshot = processor.getPresetManager()->captureParameterSnapshot();
        for (auto* p : processor.getParameters())
            if (auto* withID = dynamic_cast<juce::AudioParameterFloat*> (p))
                if (snapshot.count (withID->getParameterID()) > 0
                    && ! processor.getPresetManager()->isParameterExcluded (withID->getParameterID()))
                    return withID;
        return nullptr;
    }
}

// The compiled-in theme: a 62-pixel bar, 36-pixel buttons 4 apart, the SVG corner of 128 x 62
// and the preset bar at 242. At a wider layout the right-hand row follows the right edge.
TEST (TopBar, GeometryWithTheCompiledInTheme)
{
    TempHome home;
    FrameworkProcessor processor;
    FrameworkEditorContent content (processor);
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));
    auto& bar = content.getTopBarManager();

    ASSERT_NE (bar.presetBar, nullptr);
    ASSERT_NE (bar.oversamplingControl, nullptr);
    ASSERT_NE (bar.autoGainControl, nullptr); // the product's graph has a loudness auto-gain unit
    ASSERT_NE (bar.abCompareControl, nullptr);
    ASSERT_NE (bar.cornerButton, nullptr); // the SVG variant
    EXPECT_EQ (bar.cornerImageButton, nullptr);
    EXPECT_EQ (bar.cornerButton->getName(), "cornerButton");

    struct Row
    {
        int width;
        Rect corner, settings, ab, oversampling, autoGain, redo, undo, presetBar;
    };
    const Row rows[] = {
        { 836, { 0, 0, 128, 62 }, { 790, 13, 36, 36 }, { 750, 13, 36, 36 }, { 687, 13, 59, 36 }, { 605, 13, 78, 36 },
          { 565, 13, 36, 36 }, { 525, 13, 36, 36 }, { 242, 11, 281, 40 } },
        { 1254, { 0, 0, 128, 62 }, { 1208, 13, 36, 36 }, { 1168, 13, 36, 36 }, { 1105, 13, 59, 36 }, { 1023, 13, 78, 36 },
          { 983, 13, 36, 36 }, { 943, 13, 36, 36 }, { 242, 11, 281, 40 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.width);
        bar.layoutComponents ({ 0, 0, row.width, 62 }, row.width);
        EXPECT_EQ (bar.cornerButton->getBounds(), row.corner);
        EXPECT_EQ (bar.settingsButton->getBounds(), row.settings);
        EXPECT_EQ (bar.abCompareControl->getBounds(), row.ab);
        EXPECT_EQ (bar.oversamplingControl->getBounds(), row.oversampling);
        EXPECT_EQ (bar.autoGainControl->getBounds(), row.autoGain);
        EXPECT_EQ (bar.redoButton->getBounds(), row.redo);
        EXPECT_EQ (bar.undoButton->getBounds(), row.undo);
        EXPECT_EQ (bar.presetBar->getBounds(), row.presetBar);
    }

    // Without the auto-gain control, redo moves right into its place.
    bar.autoGainControl.reset();
    bar.layoutComponents ({ 0, 0, 836, 62 }, 836);
    EXPECT_EQ (bar.redoButton->getBounds(), Rect (647, 13, 36, 36));
    EXPECT_EQ (bar.undoButton->getBounds(), Rect (607, 13, 36, 36));
}

// Themes of their own: no corner, or a corner naming a missing asset, start at "paddingLeft"
// with the product name; the content lays the strip, the divider and the zoom corner out.
TEST (TopBar, NameVariantAndContentLayers)
{
    const char* themes[] = {
        R"({ "topBar": { "height": 50, "paddingLeft": 12, "paddingRight": 8, "buttonSize": 30, "buttonSpacing": 6,
                         "pluginNameWidth": 150, "pluginNameFont": "Inter-20-plain", "pluginNameUppercase": true } })",
        R"({ "topBar": { "height": 50, "paddingLeft": 12, "paddingRight": 8, "buttonSize": 30, "buttonSpacing": 6,
                         "pluginNameWidth": 150, "pluginNameFont": "Inter-20-plain", "pluginNameUppercase": true,
                         "cornerImage": "noSuchAsset" } })",
    };
    for (const auto* theme : themes)
    {
        TempHome home;
        FrameworkProcessor processor;
        FrameworkEditorContent content (processor, themeFromText (theme));
        ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));
        auto& bar = content.getTopBarManager();

        EXPECT_EQ (bar.getCornerButton(), nullptr);
        ASSERT_NE (bar.pluginNameLabel, nullptr);
        EXPECT_EQ (bar.pluginNameLabel->getText(), "VYR");
        EXPECT_EQ (bar.pluginNameLabel->getParentComponent(), &content);
        // Height 1.5 x the font's 20 pixels, centred in the 50-pixel strip.
        EXPECT_EQ (bar.pluginNameLabel->getBounds(), Rect (12, 10, 150, 30));
        const int w = content.getWidth(), h = content.getHeight();
        EXPECT_EQ (bar.settingsButton->getBounds(), Rect (w - 8 - 30, 10, 30, 30));
        EXPECT_EQ (bar.settingsButton->getParentComponent(), &content);

        EXPECT_EQ (content.getZoomController().corner->getBounds(), Rect (w - 20, h - 20, 20, 20));
        // The divider lies above the top bar's components, along the strip's bottom edge.
        bool dividerFound = false;
        for (auto* child : content.getChildren())
            if (dynamic_cast<FrameworkEditorContent::TopBarBottomDivider*> (child) != nullptr)
            {
                dividerFound = true;
                EXPECT_EQ (child->getBounds(), Rect (0, 48, w, 2));
                EXPECT_GT (content.getIndexOfChildComponent (child), content.getIndexOfChildComponent (bar.settingsButton.get()));
            }
        EXPECT_TRUE (dividerFound);
    }
}

// A preset load is one undoable step: the buttons follow the undo manager, and clicking them
// undoes and redoes the load on the processor.
TEST (TopBar, UndoAndRedoButtonsActOnAPresetLoad)
{
    TempHome home;
    FrameworkProcessor processor;
    FrameworkEditorContent content (processor);
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));
    auto& bar = content.getTopBarManager();
    auto& presets = *processor.getPresetManager();
    processor.getUndoManager().clearUndoHistory();
    bar.updateUndoRedoButtons();
    EXPECT_FALSE (bar.undoButton->isEnabled());
    EXPECT_FALSE (bar.redoButton->isEnabled());

    auto* parameter = presetParameter (processor);
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (0.8f);
    const float saved = parameter->getValue();
    const auto file = presets.getPresetFolder().getChildFile ("Bright.preset");
    ASSERT_TRUE (presets.savePresetToFile (file, "Bright"));
    parameter->setValueNotifyingHost (0.2f);
    const float before = parameter->getValue();

    ASSERT_TRUE (presets.loadPreset (file).success);
    EXPECT_NEAR (parameter->getValue(), saved, 0.01);
    EXPECT_TRUE (bar.undoButton->isEnabled());
    EXPECT_FALSE (bar.redoButton->isEnabled());

    bar.undoButton->triggerClick();
    ASSERT_TRUE (MessagePump::until ([&] { return ! bar.undoButton->isEnabled(); }));
    EXPECT_NEAR (parameter->getValue(), before, 0.01);
    EXPECT_TRUE (bar.redoButton->isEnabled());

    bar.redoButton->triggerClick();
    ASSERT_TRUE (MessagePump::until ([&] { return ! bar.redoButton->isEnabled(); }));
    EXPECT_NEAR (parameter->getValue(), saved, 0.01);
    EXPECT_TRUE (bar.undoButton->isEnabled());
}

// Hiding the editor closes the oversampling menu's mark; the preset bar shows the current
// preset after a load from anywhere (the preset manager may report from a host thread).
TEST (TopBar, HidingClosesMenusAndThePresetNameFollows)
{
    TempHome home;
    FrameworkProcessor processor;
    FrameworkEditorContent content (processor);
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));
    auto& bar = content.getTopBarManager();
    ASSERT_NE (bar.oversamplingControl, nullptr);
    ASSERT_NE (bar.presetBar, nullptr);

    content.setVisible (true);
    bar.oversamplingControl->button.getProperties().set ("menuOpen", true);
    content.setVisible (false);
    EXPECT_FALSE ((bool) bar.oversamplingControl->button.getProperties()["menuOpen"]);

    auto& presets = *processor.getPresetManager();
    const auto file = presets.getPresetFolder().getChildFile ("Dark.preset");
    ASSERT_TRUE (presets.savePresetToFile (file, "Dark"));
    std::thread ([&] { presets.setCurrentPreset ("Dark", file); }).join();
    EXPECT_TRUE (MessagePump::until ([&] { return bar.presetBar->nameButton.getButtonText() == "Dark"; }));
}
