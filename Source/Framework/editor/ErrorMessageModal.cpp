/*
 * Builds the error dialog's labels and stacks them from the top. The details header and text are
 * added only when details are non-empty, and that same flag sets the modal's height in the header.
 */
#include "ErrorMessageModal.h"

ErrorMessageModal::ErrorMessageModal (const juce::String& title, const juce::String& message, const juce::String& details)
    : BaseModal ("OK"), hasDetails (details.isNotEmpty())
{
    titleLabel.setText (title, juce::dontSendNotification);
    styleLabel (titleLabel, 20.0f, white (1.0f), juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    messageLabel.setText (message, juce::dontSendNotification);
    styleLabel (messageLabel, 14.0f, white (0.9f), juce::Justification::centredLeft);
    addAndMakeVisible (messageLabel);

    if (hasDetails)
    {
        detailsHeaderLabel.setText ("More Info:", juce::dontSendNotification);
        styleLabel (detailsHeaderLabel, 13.0f, white (0.7f), juce::Justification::centredLeft);
        addAndMakeVisible (detailsHeaderLabel);

        detailsLabel.setText (details, juce::dontSendNotification);
        styleLabel (detailsLabel, 12.0f, white (0.6f), juce::Justification::centredLeft);
        addAndMakeVisible (detailsLabel);
    }
}

void ErrorMessageModal::layoutContent (juce::Rectangle<int> area)
{
    titleLabel.setBounds (takeRow (area, 26));
    takeRow (area, 6);
    // The message row shrinks from 120 to 80 to make room for details. The rows then total 220
    // pixels with details and 152 without.
    messageLabel.setBounds (takeRow (area, hasDetails ? 80 : 120));
    if (! hasDetails)
        return;
    // The details labels are laid out only in this branch, matching the constructor, which adds
    // them only then.
    takeRow (area, 10);
    detailsHeaderLabel.setBounds (takeRow (area, 18));
    detailsLabel.setBounds (takeRow (area, 80));
}
