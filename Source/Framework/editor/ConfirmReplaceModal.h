#pragma once

#include "BaseModal.h"

/** "Replace Preset?": asks before a save replaces another existing preset file. The base
    modal's button is "Cancel" (as is a press outside the box); "Replace" calls onReplace. */
class ConfirmReplaceModal : public BaseModal
{
public:
    explicit ConfirmReplaceModal (const juce::String& presetName);

    std::function<void()> onReplace;

    juce::Label titleLabel, messageLabel;
    juce::TextButton replaceButton;

    void resized() override;

protected:
    juce::Point<int> getModalSize() const override { return { 450, 190 }; }
    void layoutContent (juce::Rectangle<int> area) override;
};
