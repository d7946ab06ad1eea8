/*
 * Asks whether to replace an existing preset, with Cancel coming from the base modal and a Replace
 * button beside it that calls onReplace.
 */
#include "ConfirmReplaceModal.h"

ConfirmReplaceModal::ConfirmReplaceModal (const juce::String& presetName)
    : BaseModal ("Cancel")
{
    titleLabel.setText ("Replace Preset?", juce::dontSendNotification);
    styleLabel (titleLabel, 20.0f, white (1.0f), juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    messageLabel.setText ("A preset named \"" + presetName + "\" already exists. Do you want to replace it?",
                          juce::dontSendNotification);
    styleLabel (messageLabel, 14.0f, white (0.9f), juce::Justification::centred);
    addAndMakeVisible (messageLabel);

    // The answer that changes something stands out.
    replaceButton.setButtonText ("Replace");
    styleActionButton (replaceButton);
    replaceButton.onClick = [this]
    {
        if (onReplace)
            onReplace();
    };
    addAndMakeVisible (replaceButton);
}

void ConfirmReplaceModal::resized()
{
    BaseModal::resized();
    // The two buttons side by side, 10 pixels apart, where the other modals have their one.
    const auto single = closeButton.getBounds();
    // Moves the base's centred 100-pixel button 55 pixels each way: from x = 350, Cancel spans 295
    // to 395 and Replace spans 405 to 505.
    closeButton.setBounds (single.translated (-55, 0));
    replaceButton.setBounds (single.translated (55, 0));
}

void ConfirmReplaceModal::layoutContent (juce::Rectangle<int> area)
{
    // In a 450 by 190 box the content area is 120 pixels tall, of which the title, the gap and the
    // message use 92.
    titleLabel.setBounds (takeRow (area, 26));
    takeRow (area, 6);
    messageLabel.setBounds (takeRow (area, 60));
}
