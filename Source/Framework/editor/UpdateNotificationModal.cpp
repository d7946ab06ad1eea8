/*
 * Shows a modal about a newer version: a title, a message, the current and new version strings,
 * and a button that hands the stored download address to BrowserLauncher. The constructor builds
 * and styles every child once, and layoutContent only places them, top to bottom, in the area
 * BaseModal gives it.
 */
#include "UpdateNotificationModal.h"

#include "BrowserLauncher.h"

UpdateNotificationModal::UpdateNotificationModal (const juce::String& currentVersion, const juce::String& newVersion,
                                                  const juce::String& url)
    : BaseModal ("Dismiss"), downloadUrl (url)
{
    // Sets the text without notifying listeners, applies the shared label style in centred white
    // at the given alpha, and shows the label. The alpha ranks the lines, from the title at 1.0
    // down to the version lines at 0.6.
    const auto addLabel = [this] (juce::Label& label, const juce::String& text, float height, float alpha)
    {
        label.setText (text, juce::dontSendNotification);
        styleLabel (label, height, white (alpha), juce::Justification::centred);
        addAndMakeVisible (label);
    };
    addLabel (titleLabel, "Update Available", 20.0f, 1.0f);
    addLabel (messageLabel, "A new version is available.", 14.0f, 0.9f);
    addLabel (currentVersionLabel, "Current version: " + currentVersion, 12.0f, 0.6f);
    addLabel (newVersionLabel, "New version: " + newVersion, 12.0f, 0.6f);

    downloadButton.setButtonText ("Download Update");
    styleActionButton (downloadButton);
    // The address comes from the update file on the network: opened without a shell, and
    // only when it is a plain https address.
    downloadButton.onClick = [this] { BrowserLauncher::open (downloadUrl); };
    addAndMakeVisible (downloadButton);
}

void UpdateNotificationModal::layoutContent (juce::Rectangle<int> area)
{
    // Rows are taken in order, and the calls whose result is dropped leave gaps:
    // 26+8+22+12+20+2+20+16+32 = 158 pixels in all.
    titleLabel.setBounds (takeRow (area, 26));
    takeRow (area, 8);
    messageLabel.setBounds (takeRow (area, 22));
    takeRow (area, 12);
    currentVersionLabel.setBounds (takeRow (area, 20));
    takeRow (area, 2);
    newVersionLabel.setBounds (takeRow (area, 20));
    takeRow (area, 16);
    // The button is always 160 x 30, centred in its 32-pixel row.
    downloadButton.setBounds (takeRow (area, 32).withSizeKeepingCentre (160, 30));
}
