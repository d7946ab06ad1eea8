#pragma once

#include "ErrorMessageModal.h"
#include "UpdateNotificationModal.h"

#include <memory>

/** The editor's one way to show a failure or a newer version: one modal of each kind at a
    time over the owner (the editor content); a message arriving while one of its kind is
    shown is dropped. Message thread only. */
class ModalManager
{
public:
    ModalManager() = default;

    void showErrorModal (const juce::String& title, const juce::String& message, const juce::String& details);
    void showUpdateModal (const juce::String& currentVersion, const juce::String& newVersion, const juce::String& downloadUrl);
    void setAboutInfo (const juce::String& productName, const juce::String& version,
                       const juce::String& companyName, const juce::String& websiteUrl);

    juce::Component* owner = nullptr;
    bool snapshotBackground = false;
    juce::String productName, version, companyName, websiteUrl;
    std::unique_ptr<ErrorMessageModal> errorModal;
    std::unique_ptr<UpdateNotificationModal> updateModal;

private:
    template <typename Modal, typename... Texts>
    void show (std::unique_ptr<Modal>& slot, const Texts&... texts);

    JUCE_DECLARE_NON_COPYABLE (ModalManager)
};
