// The interface build on the product's own theme, step by step: each step leaves its real
// part in the finished content (no step skipped, no part left empty). The user's colours and
// the delayed update check have their own tests (FrameworkEditorTest, EditorUpdateCheckTest).

#include "editor/FrameworkEditorContent.h"
#include "gui-components/ScrollingBarGraphComponent.h"
#include "gui-components/SpectrumAnalyzerComponent.h"
#include "gui-components/VyrBackgroundComponent.h"
#include "gui-components/VyrRangeSliderComponent.h"
#include "gui-components/XYScopeComponent.h"
#include "processor/FrameworkProcessor.h"
#include "processor/GlobalSettingsStore.h"

#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Returns the first direct child of content that is a Type, or null; grandchildren are not
    // searched, so a found part also proves it sits directly in the content.
    template <typename Type>
    Type* findChild (juce::Component& content)
    {
        for (auto* child : content.getChildren())
            if (auto* typed = dynamic_cast<Type*> (child))
                return typed;
        return nullptr;
    }
}

TEST (EditorBuildSteps, EveryStepLeavesItsRealPartInTheContent)
{
    TempHome home;
    FrameworkProcessor processor;
    // Declared after the processor, so the content is destroyed first and never outlives the
    // processor it was built from.
    FrameworkEditorContent content (processor);
    int loadingCompleteCalls = 0;
    // Set before pumping, so the single call made when loading completes is counted.
    content.onLoadingComplete = [&] { ++loadingCompleteCalls; };
    // Pumps messages until isInterfaceBuilt reports true, so every check below sees the finished
    // content; the ASSERT stops the test if that never happens.
    ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));

    auto& topBar = content.getTopBarManager();
    auto& dialog = content.getSettingsDialog();
    auto& actions = content.getActionManager();
    // Looked up once after the build; each step that uses them tests for null first, so a missing
    // part fails its step instead of crashing.
    auto* spectrum = findChild<GUIComponents::SpectrumAnalyzerComponent> (content);
    auto* range = findChild<GUIComponents::VyrRangeSliderComponent> (content);
    auto* background = findChild<GUIComponents::VyrBackgroundComponent> (content);

    // Each step pairs a name with a check on the finished content; the checks see only the end
    // state, not the order the steps ran in. The background at index 0 is the first child, so it
    // is drawn behind the others, and the 836 by 450 base size is the compiled-in canvas size that
    // EditorBaseSize returns.
    const std::pair<const char*, std::function<bool()>> steps[] = {
        { "theme components, the analyser fed by the graph's spectrum unit",
          [&] { return spectrum != nullptr && spectrum->getAnalyser() != nullptr; } },
        { "theme components, the scope and the bar graph",
          [&] { return findChild<GUIComponents::XYScopeComponent> (content) != nullptr
                       && findChild<GUIComponents::ScrollingBarGraphComponent> (content) != nullptr; } },
        { "theme components, the range slider bound to both parameters",
          [&] { return range != nullptr && range->getLowParameter() != nullptr && range->getHighParameter() != nullptr; } },
        { "update checker", [&] { return content.getUpdateChecker() != nullptr; } },
        { "actions: built-in handlers and the actions file", [&] { return ! actions.handlers.empty() && ! actions.actions.empty(); } },
        { "about texts", [&] { return content.getModalManager().owner == &content
                                      && content.getModalManager().productName == "Vyr"
                                      && content.getModalManager().version.isNotEmpty(); } },
        { "settings error callback", [&] { return (bool) processor.getSettingsStore()->errorCallback; } },
        { "top bar and its callbacks",
          [&] { return topBar.settingsButton != nullptr && topBar.settingsButton->onClick
                       && topBar.presetBar != nullptr && topBar.autoGainControl != nullptr
                       && topBar.oversamplingControl != nullptr && topBar.oversamplingControl->onAdvancedClicked; } },
        { "zoom corner", [&] { return content.getZoomController().corner != nullptr
                                      && content.getZoomController().corner->getParentComponent() == &content; } },
        { "theme components added, the background backmost",
          [&] { return background != nullptr && content.getIndexOfChildComponent (background) == 0; } },
        { "top-bar layers", [&] { return findChild<FrameworkEditorContent::TopBarBackdrop> (content) != nullptr
                                         && findChild<FrameworkEditorContent::TopBarBottomDivider> (content) != nullptr
                                         && topBar.settingsButton->getParentComponent() == &content; } },
        { "sliders", [&] { return content.getSliderManager().sliders.size() >= 13
                                  && content.getSliderManager().sliders.front()->getParentComponent() == &content
                                  && (bool) content.getSliderManager().onUndoRecorded; } },
        // The product's units have no button parameters: the step only links the sliders.
        { "buttons", [&] { return content.getButtonManager().sliderManager == &content.getSliderManager(); } },
        { "meters", [&] { return ! content.getLevelMeterManager().getMeters().empty()
                                 && content.getLevelMeterManager().getMeters().front()->getParentComponent() == &content; } },
        { "meter tooltips", [&] { return content.getMeterTooltipManager().isAttached(); } },
        { "base size", [&] { return content.getBaseWidth() == 836 && content.getBaseHeight() == 450
                                    && content.getWidth() == 836 && content.getHeight() == 450; } },
        { "zoom keys", [&] { return content.getWantsKeyboardFocus(); } },
        { "registered with the actions", [&] { return actions.owner == &content && actions.components.count ("editorContent") == 1; } },
        { "settings-dialog context", [&] { return dialog.editorContent == &content && dialog.processor == &processor
                                                  && dialog.zoomController == &content.getZoomController()
                                                  && dialog.updateChecker == content.getUpdateChecker()
                                                  && dialog.levelMeterManager != nullptr && dialog.onThemeRefreshRequested
                                                  && dialog.onMeterSettingsChanged; } },
        { "initial zoom", [&] { return (double) content.getProperties()["currentZoom"] == 1.0; } },
        { "no background snapshots", [&] { return ! content.getModalManager().snapshotBackground && ! dialog.snapshotBackground; } },
        { "loading screen gone", [&] { return ! content.isLoadingScreenShowing(); } },
        { "loading-complete callback, once", [&] { return loadingCompleteCalls == 1; } },
    };
    // EXPECT rather than ASSERT, so every failing step is reported under its own name instead of
    // stopping at the first.
    for (const auto& [step, holds] : steps)
        EXPECT_TRUE (holds()) << step;
}
