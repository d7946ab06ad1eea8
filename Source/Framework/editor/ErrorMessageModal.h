#pragma once

#include "BaseModal.h"

/** A failure: title, message and, when given, "More Info:" with the details. */
class ErrorMessageModal : public BaseModal
{
public:
    ErrorMessageModal (const juce::String& title, const juce::String& message, const juce::String& details);

    juce::Label titleLabel, messageLabel, detailsHeaderLabel, detailsLabel;
    bool hasDetails = false;

protected:
    juce::Point<int> getModalSize() const override { return { 450, hasDetails ? 345 : 240 }; }
    void layoutContent (juce::Rectangle<int> area) override;
};
