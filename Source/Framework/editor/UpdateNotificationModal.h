#pragma once

#include "BaseModal.h"

/** A newer version is available: both versions and a button that opens the download. */
class UpdateNotificationModal : public BaseModal
{
public:
    UpdateNotificationModal (const juce::String& currentVersion, const juce::String& newVersion,
                             const juce::String& downloadUrl);

    juce::String downloadUrl;
    juce::Label titleLabel, messageLabel, currentVersionLabel, newVersionLabel;
    juce::TextButton downloadButton;

protected:
    juce::Point<int> getModalSize() const override { return { 450, 280 }; }
    void layoutContent (juce::Rectangle<int> area) override;
};
