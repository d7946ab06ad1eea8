// The editor's modals: box sizes and places, one modal per kind, closing by the button or a
// press outside the box, and the loading screen.

#include "editor/AboutModal.h"
#include "editor/LoadingScreenModal.h"
#include "editor/ModalManager.h"
#include "look-and-feels/ScopedTestTheme.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    // Builds a single synthetic press from the main mouse source and passes it straight to the
    // component's mouseDown, so no window or peer is needed. The position is in the target's own
    // coordinates, and the target is both the event component and the originator.
    void pressAt (juce::Component& target, juce::Point<float> position)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (source, position, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &target, &target, now, position, now, 1, false);
        target.mouseDown (event);
    }

    // Stands in for the editor at its default 836 by 450 size, and every box position below is
    // worked out against that area.
    struct Owner : juce::Component
    {
        Owner() { setSize (836, 450); }
    };
}

TEST (Modals, BoxSizesAndPlacesOnTheDefaultCanvas)
{
    Owner owner;
    ModalManager modals;
    modals.owner = &owner;

    modals.showErrorModal ("Title", "Message", {});
    ASSERT_NE (modals.errorModal, nullptr);
    EXPECT_EQ (modals.errorModal->getBounds(), owner.getLocalBounds());
    // The box is centred in the owner: (836 − 450) / 2 = 193 and (450 − 240) / 2 = 105.
    EXPECT_EQ (modals.errorModal->getModalBounds(), juce::Rectangle<float> (193, 105, 450, 240));
    EXPECT_FALSE (modals.errorModal->detailsLabel.isVisible());
    modals.errorModal->onClose();

    modals.showErrorModal ("Title", "Message", "Details");
    ASSERT_NE (modals.errorModal, nullptr);
    // With details the box grows to 345 tall, and (450 − 345) / 2 = 52.5 lands on 52.
    EXPECT_EQ (modals.errorModal->getModalBounds(), juce::Rectangle<float> (193, 52, 450, 345));
    EXPECT_TRUE (modals.errorModal->detailsLabel.isVisible());
    EXPECT_EQ (modals.errorModal->detailsHeaderLabel.getText(), "More Info:");
    // Rows from the top of the box's inner area: title, message, header, details; button at the bottom.
    EXPECT_EQ (modals.errorModal->titleLabel.getBounds(), juce::Rectangle<int> (213, 72, 410, 26));
    // The inner area is the box inset by 20 on each side: 193 + 20 = 213, 52 + 20 = 72 and 450 −
    // 40 = 410. The details row starts below the heights and gaps of the rows above it, added in
    // order.
    EXPECT_EQ (modals.errorModal->detailsLabel.getBounds(), juce::Rectangle<int> (213, 72 + 26 + 6 + 80 + 10 + 18, 410, 80));
    // The button is centred across the box at 193 + (450 − 100) / 2 = 368 and sits 20 above its
    // bottom edge: 397 − 20 − 30 = 347.
    EXPECT_EQ (modals.errorModal->closeButton.getBounds(), juce::Rectangle<int> (368, 52 + 345 - 20 - 30, 100, 30));
    EXPECT_EQ (modals.errorModal->closeButton.getButtonText(), "OK");

    AboutModal about ("Vyr", "1.1.2", "Orvane", "https://orvane.audio");
    about.setBounds (owner.getLocalBounds());
    // (836 − 400) / 2 = 218 and (450 − 280) / 2 = 85.
    EXPECT_EQ (about.getModalBounds(), juce::Rectangle<float> (218, 85, 400, 280));
    EXPECT_EQ (about.versionLabel.getText(), "Version 1.1.2");

    modals.showUpdateModal ("1.1.2", "1.2.0", "https://orvane.audio/download");
    ASSERT_NE (modals.updateModal, nullptr);
    EXPECT_EQ (modals.updateModal->getModalBounds().getWidth(), 450.0f);
    EXPECT_EQ (modals.updateModal->newVersionLabel.getText(), "New version: 1.2.0");
    EXPECT_EQ (modals.updateModal->downloadButton.getBounds().getWidth(), 160);
    // Both kinds can be on screen together, the later on top.
    EXPECT_EQ (owner.getIndexOfChildComponent (modals.updateModal.get()), owner.getNumChildComponents() - 1);
}

TEST (Modals, OneErrorAtATimeAndNothingWithoutAnOwner)
{
    ModalManager modals;
    modals.showErrorModal ("No owner", "", "");
    // Without an owner the call shows nothing and the pointer stays null.
    EXPECT_EQ (modals.errorModal, nullptr);

    Owner owner;
    modals.owner = &owner;
    modals.showErrorModal ("First", "", "");
    // A second error while one is shown is dropped, not queued: the first title stays and only one
    // child is added.
    modals.showErrorModal ("Second", "", "");
    ASSERT_NE (modals.errorModal, nullptr);
    EXPECT_EQ (modals.errorModal->titleLabel.getText(), "First");
    EXPECT_EQ (owner.getNumChildComponents(), 1);

    // triggerClick delivers the click through the message queue, so the modal goes away only once
    // the queue is pumped.
    modals.errorModal->closeButton.triggerClick();
    EXPECT_TRUE (MessagePump::until ([&] { return modals.errorModal == nullptr; }));
    EXPECT_EQ (owner.getNumChildComponents(), 0);

    modals.showErrorModal ("Third", "", "");
    ASSERT_NE (modals.errorModal, nullptr);
    EXPECT_EQ (modals.errorModal->titleLabel.getText(), "Third");
}

TEST (Modals, PressOutsideTheBoxClosesInsideDoesNot)
{
    Owner owner;
    ModalManager modals;
    modals.owner = &owner;

    modals.showErrorModal ("Title", "Message", {});
    // (300, 200) lies inside the 193..643 by 105..345 box, so the press is swallowed. (20, 20) is
    // on the dimmed area and closes the modal at once, without pumping.
    pressAt (*modals.errorModal, { 300.0f, 200.0f });
    EXPECT_NE (modals.errorModal, nullptr);
    pressAt (*modals.errorModal, { 20.0f, 20.0f });
    EXPECT_EQ (modals.errorModal, nullptr);

    modals.showUpdateModal ("1", "2", "https://orvane.audio");
    // This is the owner's last pixel, outside the box.
    pressAt (*modals.updateModal, { 835.0f, 449.0f });
    EXPECT_EQ (modals.updateModal, nullptr);

    int closes = 0;
    AboutModal about ("Vyr", "1.1.2", "Orvane", "https://orvane.audio");
    about.setBounds (owner.getLocalBounds());
    about.onClose = [&] { ++closes; };
    // The owner's centre is inside the 218..618 by 85..365 box, so only the second press, near the
    // lower-left corner, counts as a close.
    pressAt (about, { 418.0f, 225.0f });
    pressAt (about, { 5.0f, 440.0f });
    EXPECT_EQ (closes, 1);
}

// "Replace Preset?": Cancel, a press outside the box and a second question while one is shown
// replace nothing; "Replace" closes the modal and then replaces, once.
TEST (Modals, ReplaceQuestionAnswers)
{
    Owner owner;
    ModalManager modals;
    modals.owner = &owner;
    int replaced = 0;
    // Each question gets a fresh callback that adds one, so the final count shows how many answers
    // actually replaced.
    const auto ask = [&] { modals.showReplaceModal ("Warm", [&] { ++replaced; }); };

    ask();
    ASSERT_NE (modals.replaceModal, nullptr);
    auto& modal = *modals.replaceModal;
    EXPECT_EQ (modal.titleLabel.getText(), "Replace Preset?");
    EXPECT_EQ (modal.messageLabel.getText(), "A preset named \"Warm\" already exists. Do you want to replace it?");
    EXPECT_EQ (modal.closeButton.getButtonText(), "Cancel");
    EXPECT_EQ (modal.replaceButton.getButtonText(), "Replace");
    // Both buttons on the bottom row of the box, side by side, centred together.
    const auto box = modal.getModalBounds();
    EXPECT_EQ (modal.closeButton.getBottom(), (int) box.getBottom() - 20);
    EXPECT_EQ (modal.replaceButton.getY(), modal.closeButton.getY());
    EXPECT_EQ (modal.replaceButton.getX() - modal.closeButton.getRight(), 10);
    // Equal gaps between the box edges and the outer edges of the two buttons mean the pair is
    // centred as one group.
    EXPECT_EQ (modal.closeButton.getX() - (int) box.getX(), (int) box.getRight() - modal.replaceButton.getRight());

    modal.closeButton.triggerClick();
    EXPECT_TRUE (MessagePump::until ([&] { return modals.replaceModal == nullptr; }));

    ask();
    pressAt (*modals.replaceModal, { 5.0f, 5.0f });
    EXPECT_EQ (modals.replaceModal, nullptr);

    ask();
    // This question is asked while the first is still open, so its callback, which would add 100,
    // must never run.
    modals.showReplaceModal ("Other", [&] { replaced += 100; }); // dropped
    modals.replaceModal->replaceButton.triggerClick();
    EXPECT_TRUE (MessagePump::until ([&] { return modals.replaceModal == nullptr; }));
    // There is exactly one replacement, from the first question's callback, and every modal has
    // been removed from the owner.
    EXPECT_EQ (replaced, 1);
    EXPECT_EQ (owner.getNumChildComponents(), 0);
}

TEST (Modals, DimmedBackgroundAndBoxArePainted)
{
    // The built-in colours, whatever theme an earlier test left loaded.
    const ScopedTestTheme builtInDefaults ("{}");
    Owner owner;
    ModalManager modals;
    modals.owner = &owner;
    modals.showErrorModal ("Title", "Message", {});

    const auto image = modals.errorModal->createComponentSnapshot (owner.getLocalBounds());
    // Over a transparent owner the dimming is black at 75 %; the box is the panel colour.
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 191);
    EXPECT_EQ (image.getPixelAt (5, 5).getBrightness(), 0.0f);
    // The alpha is forced to opaque before comparing, so only the colour channels of the box are
    // checked.
    EXPECT_EQ (image.getPixelAt (418, 120).withAlpha ((juce::uint8) 255), juce::Colour (0xff141414));
}

TEST (Modals, LoadingScreenTurnsAndCannotBeDismissed)
{
    LoadingScreenModal loading;
    loading.setBounds (0, 0, 836, 450);
    int closes = 0;
    loading.onClose = [&] { ++closes; };

    // The loading screen hides its close button, and a press in the corner leaves onClose
    // uncalled.
    EXPECT_FALSE (loading.closeButton.isVisible());
    pressAt (loading, { 5.0f, 5.0f });
    EXPECT_EQ (closes, 0);

    for (int i = 0; i < 79; ++i)
        loading.advanceSpinner();
    // 79 steps of 0.08 radians add up to 6.32, which passes one full turn, so the angle should
    // have wrapped to about 0.037.
    EXPECT_NEAR (loading.spinnerAngle, 79 * 0.08f - 6.2831855f, 1e-4f);

    const auto image = loading.createComponentSnapshot (loading.getLocalBounds());
    // The corner pixel is opaque black.
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xff000000));
    // The arc of radius 30 around the centre is drawn in light grey somewhere on its circle.
    int lit = 0;
    // Samples 72 points on the circle of radius 30 around the centre of the 836 by 450 area, one
    // every 5 degrees.
    for (int a = 0; a < 360; a += 5)
    {
        const auto angle = juce::degreesToRadians ((float) a);
        const auto p = juce::Point<float> (418.0f, 225.0f).getPointOnCircumference (30.0f, angle);
        lit += image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y)).getBrightness() > 0.5f ? 1 : 0;
    }
    // Between 41 and 59 lit samples out of 72 means the arc covers part of the circle, not none
    // and not all of it.
    EXPECT_GT (lit, 40);
    EXPECT_LT (lit, 60);
}
