#pragma once

#include "ConfirmReplaceModal.h"
#include "ErrorMessageModal.h"
#include "UpdateNotificationModal.h"

#include <memory>

/** The editor's one way to show a failure, a newer version or a question before a preset is
    replaced: one modal of each kind at a time over the owner (the editor content); a message
    arriving while one of its kind is shown is dropped. Message thread only. */
class ModalManager
{
public:
    ModalManager() = default;

    void showErrorModal (const juce::String& title, const juce::String& message, const juce::String& details);
    void showUpdateModal (const juce::String& currentVersion, const juce::String& newVersion, const juce::String& downloadUrl);
    /** "Replace Preset?" for an existing preset of that name: replace runs only on "Replace",
        after the modal has closed. Cancel, a press outside the box, or a question dropped
        because one is already shown, replace nothing. */
    void showReplaceModal (const juce::String& presetName, std::function<void()> replace);
    void setAboutInfo (const juce::String& productName, const juce::String& version,
                       const juce::String& companyName, const juce::String& websiteUrl);

    juce::Component* owner = nullptr;
    bool snapshotBackground = false;
    juce::String productName, version, companyName, websiteUrl;
    std::unique_ptr<ErrorMessageModal> errorModal;
    std::unique_ptr<UpdateNotificationModal> updateModal;
    std::unique_ptr<ConfirmReplaceModal> replaceModal;

private:
    template <typename Modal, typename... Texts>
    void show (std::unique_ptr<Modal>& slot, const Texts&... texts);

    JUCE_DECLARE_NON_COPYABLE (ModalManager)
};
