/*
 * Tests the A/B compare feature. A manager captures the processor's automatable parameter values
 * into a snapshot and reports whether the current values differ from it. Popup menu content drives
 * save, blend and clear through row clicks and a blend slider. The fixture builds a processor with
 * two continuous parameters plus one non-automatable parameter, and a manager bound to it. Tests
 * open the popup at 250 x 150, click the centres of rows from its layout, and read the manager's
 * public state directly.
 */
#include "ButtonFixture.h"
#include "controls/ABCompareManager.h"
#include "controls/ABCompareMenuContent.h"
#include "look-and-feels/LookTestSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    // Scans every parameter of the processor and returns the first ranged one whose ID matches, or
    // null when none does; parameters that are not ranged are skipped, so their IDs never match.
    juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
    {
        for (auto* p : processor.getParameters())
            if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (p); r != nullptr && r->getParameterID() == id)
                return r;
        return nullptr;
    }

    // Two continuous parameters (so a blend lands on exact values) and one a host may not
    // automate, in the plug-in's real processor next to its own parameters.
    struct ABFixture : ButtonFixture
    {
        ABFixture() : ButtonFixture ({ { "Alpha", "hslider", "" }, { "Beta", "hslider", "" } })
        {
            // Marked not automatable so it sits in the processor but must stay out of every
            // snapshot and blend. The processor owns it once added; this pointer only observes it.
            hidden = new juce::AudioParameterFloat (juce::ParameterID { "hidden", 1 }, "Hidden",
                                                    juce::NormalisableRange<float> (0.0f, 1.0f), 0.2f,
                                                    juce::AudioParameterFloatAttributes().withAutomatable (false));
            processor.addParameter (hidden);
        }

        std::unique_ptr<ABCompareMenuContent> openMenu (int* closes = nullptr)
        {
            // The close callback counts into the caller's integer, which must outlive the content;
            // a null pointer means closes go uncounted.
            auto content = std::make_unique<ABCompareMenuContent> (manager, nullptr, [closes] { if (closes != nullptr) ++*closes; });
            content->setSize (250, 150);
            return content;
        }

        static void click (ABCompareMenuContent& content, juce::Rectangle<int> row)
        {
            // Sends only a mouse-down at the row's centre, with no mouse-up, so each action under
            // test must fire on the press itself.
            content.mouseDown (LookTestSupport::mouseAt (content, row.getCentre().toFloat()));
        }

        juce::AudioParameterFloat* hidden = nullptr;
        // Members are initialised before the constructor body runs, so the manager is bound to the
        // processor before the hidden parameter is added.
        ABCompareManager manager { processor };
    };
}

TEST (ABCompare, SnapshotHoldsAutomatableParametersAndDiffersBeyondATenThousandth)
{
    ABFixture f;
    auto& alpha = f.parameter ("Alpha");
    alpha.setValueNotifyingHost (0.3f);
    // The snapshot is filled directly and the flag set by hand, without the popup; with the flag
    // false, differsFromSnapshot reports false whatever the values (checked at the end).
    f.manager.captureValues (f.manager.snapshot);
    f.manager.hasSnapshot = true;

    EXPECT_EQ (f.manager.snapshot.count ("hidden"), 0u);
    EXPECT_EQ (f.manager.snapshot.at (alpha.getParameterID()), 0.3f);
    EXPECT_EQ (f.manager.snapshot.count ("lufsAutoGain_autoGain"), 1u);
    EXPECT_FALSE (f.manager.differsFromSnapshot());

    f.hidden->setValueNotifyingHost (0.9f); // never compared
    EXPECT_FALSE (f.manager.differsFromSnapshot());
    // 0.30005 is 0.00005 from the snapshot, within the ten-thousandth; 0.3002 below is 0.0002 away
    // and counts as a difference.
    alpha.setValueNotifyingHost (0.30005f);
    EXPECT_FALSE (f.manager.differsFromSnapshot());
    alpha.setValueNotifyingHost (0.3002f);
    EXPECT_TRUE (f.manager.differsFromSnapshot());

    f.manager.hasSnapshot = false;
    EXPECT_FALSE (f.manager.differsFromSnapshot());
}

TEST (ABCompare, SaveBlendAndClearThroughThePopup)
{
    ABFixture f;
    auto& alpha = f.parameter ("Alpha");
    auto& beta = f.parameter ("Beta");
    alpha.setValueNotifyingHost (0.25f);
    beta.setValueNotifyingHost (1.0f);

    int closes = 0;
    auto menu = f.openMenu (&closes);
    const auto& rows = menu->getLayout();
    EXPECT_EQ (menu->getCurrentStatus().getText(), "Active");
    EXPECT_EQ (menu->getSnapshotStatus().getText(), "Not Set");
    EXPECT_FALSE (menu->getBlendSlider().isEnabled());

    // The first snapshot closes the popup.
    ABFixture::click (*menu, rows.saveRow);
    EXPECT_TRUE (f.manager.hasSnapshot);
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (menu->getBlendSlider().isEnabled());
    EXPECT_EQ (menu->getSnapshotStatus().getText(), "Saved");

    // Overwriting with nothing changed does nothing.
    const auto snapshot = f.manager.snapshot;
    ABFixture::click (*menu, rows.saveRow);
    EXPECT_EQ (closes, 1);

    // The user moves on; the slider's right end is the snapshot, its left end these values.
    alpha.setValueNotifyingHost (0.75f);
    beta.setValueNotifyingHost (0.5f);
    f.hidden->setValueNotifyingHost (0.9f);
    auto& slider = menu->getBlendSlider();
    // The right end is the snapshot itself; moving there first captures nothing, so the current
    // values stay as they are.
    slider.setValue (1.0, juce::sendNotificationSync); // all the way right first: nothing captured
    EXPECT_FALSE (f.manager.currentCaptured);
    EXPECT_EQ (alpha.getValue(), 0.75f);

    // Leaving the right end captures the current values and then blends halfway: alpha (0.25 +
    // 0.75) / 2 = 0.5, beta (1.0 + 0.5) / 2 = 0.75.
    slider.setValue (0.5, juce::sendNotificationSync);
    EXPECT_TRUE (f.manager.currentCaptured);
    EXPECT_EQ (menu->getCurrentStatus().getText(), "Saved");
    EXPECT_FLOAT_EQ (alpha.getValue(), 0.5f);
    EXPECT_FLOAT_EQ (beta.getValue(), 0.75f);
    for (const auto& [id, a] : snapshot) // every captured parameter halfway, to its own step
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (findParameter (f.processor, id));
        ASSERT_NE (parameter, nullptr) << id;
        const auto& range = parameter->getNormalisableRange();
        // The tolerance is half a step in normalised units, for example a step of 1 over 0 to 100
        // gives 0.005; a continuous parameter has no interval, so only the 1e-6 term remains.
        const float halfStep = 0.5f * range.interval / (range.end - range.start);
        EXPECT_NEAR (parameter->getValue(), (a + f.manager.capturedCurrent.at (id)) / 2.0f, halfStep + 1e-6f) << id;
    }
    EXPECT_EQ (f.hidden->get(), 0.9f);

    slider.setValue (1.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (alpha.getValue(), 0.25f);
    EXPECT_FLOAT_EQ (beta.getValue(), 1.0f);
    slider.setValue (0.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (alpha.getValue(), 0.75f);
    EXPECT_FLOAT_EQ (beta.getValue(), 0.5f);
    slider.setValue (0.3, juce::sendNotificationSync);
    // Kept to check that clearing leaves the blended value in place rather than restoring either
    // end.
    const float blended = alpha.getValue();

    // A popup opened again shows the same blend.
    menu.reset();
    menu = f.openMenu (&closes);
    EXPECT_NEAR (menu->getBlendSlider().getValue(), 0.3, 1e-6);

    // Clearing keeps the blended values and disables the slider.
    ABFixture::click (*menu, menu->getLayout().clearRow);
    EXPECT_FALSE (f.manager.hasSnapshot);
    EXPECT_TRUE (f.manager.snapshot.empty());
    EXPECT_FALSE (f.manager.currentCaptured);
    EXPECT_EQ (alpha.getValue(), blended);
    EXPECT_FALSE (menu->getBlendSlider().isEnabled());
    EXPECT_EQ (closes, 2);
    EXPECT_EQ (menu->getSnapshotStatus().getText(), "Not Set");
}

TEST (ABCompare, OverwriteHoverPulsesTheSnapshotCaption)
{
    ABFixture f;
    auto menu = f.openMenu();
    ABFixture::click (*menu, menu->getLayout().saveRow);
    EXPECT_FLOAT_EQ (menu->snapshotCaptionAlpha(), 1.0f);

    f.parameter ("Alpha").setValueNotifyingHost (0.6f);
    menu->mouseMove (LookTestSupport::mouseAt (*menu, menu->getLayout().saveRow.getCentre().toFloat()));
    float lowest = 1.0f;
    // Each poll checks that the caption's alpha stays between its low point 0.4 and full, while
    // tracking the lowest value seen, until the pulse phase passes 5.
    MessagePump::until ([&]
    {
        lowest = std::min (lowest, menu->snapshotCaptionAlpha());
        EXPECT_GE (menu->snapshotCaptionAlpha(), 0.4f - 1e-6f);
        EXPECT_LE (menu->snapshotCaptionAlpha(), 1.0f + 1e-6f);
        return menu->getPulsePhase() > 5.0f;
    }, 3000, 5);
    // About 0.13 rad per 30 ms: past 5 rad the caption has dimmed through its low point (0.4).
    EXPECT_GT (menu->getPulsePhase(), 5.0f);
    EXPECT_LT (lowest, 0.41f);

    // Leaving the popup ends the pulse, and the caption is back at full alpha at once, with no
    // message pumping in between.
    menu->mouseExit (LookTestSupport::mouseAt (*menu, { -1.0f, -1.0f }));
    EXPECT_FLOAT_EQ (menu->snapshotCaptionAlpha(), 1.0f);
}
