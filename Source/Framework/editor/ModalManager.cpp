/*
 * Shows the editor's modals over the owner component, one per slot. A shared template creates the
 * modal, sizes it to the owner, and can give it a snapshot of the owner as its backdrop. It also
 * lets the modal clear its own slot when it closes. The replace question adds a handler that calls
 * the caller's function only after its modal is gone.
 */
#include "ModalManager.h"

#include "look-and-feels/BackgroundCapture.h"

template <typename Modal, typename... Texts>
void ModalManager::show (std::unique_ptr<Modal>& slot, const Texts&... texts)
{
    // A filled slot drops the new message, and without an owner nothing can be shown.
    if (slot != nullptr || owner == nullptr)
        return;

    slot = std::make_unique<Modal> (texts...);
    slot->setBounds (owner->getLocalBounds());

    if (snapshotBackground)
    {
        const auto scale = juce::Component::getApproximateScaleFactorForComponent (owner);
        slot->backgroundSnapshot = snapshotComponent (*owner, owner->getLocalBounds(), true, scale);
    }

    // Resetting the slot destroys the modal, so the slot, a member of this manager, must outlive
    // it.
    slot->onClose = [&slot] { slot.reset(); };
    owner->addAndMakeVisible (*slot);
}

void ModalManager::showErrorModal (const juce::String& title, const juce::String& message, const juce::String& details)
{
    show (errorModal, title, message, details);
}

void ModalManager::showUpdateModal (const juce::String& currentVersion, const juce::String& newVersion,
                                    const juce::String& downloadUrl)
{
    show (updateModal, currentVersion, newVersion, downloadUrl);
}

void ModalManager::showReplaceModal (const juce::String& presetName, std::function<void()> replace)
{
    if (replaceModal != nullptr)
        return;
    show (replaceModal, presetName);
    // show returns without creating anything when there is no owner, leaving no modal to attach
    // onReplace to.
    if (replaceModal == nullptr)
        return;
    replaceModal->onReplace = [this, replace = std::move (replace)]
    {
        // Closing the modal deletes this function: keep what it calls.
        const auto answer = replace;
        // The answer runs after reset, so a further question it raises finds an empty slot instead
        // of being dropped.
        replaceModal.reset();
        if (answer)
            answer();
    };
}

void ModalManager::setAboutInfo (const juce::String& product, const juce::String& productVersion,
                                 const juce::String& company, const juce::String& website)
{
    productName = product;
    version = productVersion;
    companyName = company;
    websiteUrl = website;
}
