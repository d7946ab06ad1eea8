#include "controls/ABCompareControl.h"
#include "controls/AutoGainControl.h"
#include "editor/FrameworkEditorContent.h"
#include "processor/FrameworkProcessor.h"
#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

// The product's graph has a loudness auto-gain unit, so its top bar carries "AUTO GAIN" next
// to the camera button of the editor's own A/B comparison; the A/B icon is registered with
// the top-bar look that draws it.
TEST (TopBarControls, TheEditorsTopBarCarriesAutoGainAndABCompare)
{
    TempHome home;
    FrameworkProcessor processor;
    {
        FrameworkEditorContent content (processor);
        ASSERT_TRUE (MessagePump::until ([&] { return content.isInterfaceBuilt(); }));
        auto& bar = content.getTopBarManager();

        auto* autoGain = dynamic_cast<AutoGainControl*> (bar.autoGainControl.get());
        ASSERT_NE (autoGain, nullptr);
        EXPECT_EQ (autoGain->getButton()->getButtonText(), "AUTO GAIN");
        EXPECT_EQ (autoGain->getParentComponent(), &content);
        EXPECT_EQ (&autoGain->getButton()->getLookAndFeel(), static_cast<juce::LookAndFeel*> (bar.presetButtonLookAndFeel));

        auto* abCompare = dynamic_cast<ABCompareControl*> (bar.abCompareControl.get());
        ASSERT_NE (abCompare, nullptr);
        EXPECT_EQ (&abCompare->manager, &content.getABCompareManager());
        EXPECT_EQ (abCompare->getParentComponent(), &content);
        EXPECT_EQ (&abCompare->getButton()->getLookAndFeel(), static_cast<juce::LookAndFeel*> (bar.topBarButtonLookAndFeel));
        EXPECT_EQ (bar.topBarButtonLookAndFeel->buttonIcons.count (abCompare->getButton()), 1u);
        EXPECT_FALSE (abCompare->getBounds().isEmpty());
        EXPECT_FALSE (autoGain->getBounds().isEmpty());
    }
}
