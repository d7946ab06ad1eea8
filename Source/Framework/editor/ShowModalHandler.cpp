/*
 * Handles the "ShowModal" action by adding an AboutModal that covers the host component. A boolean
 * property on the host marks the box as showing, so a second request does nothing. The box is
 * removed and deleted either by its onClose callback, which finds it among the host's children, or
 * by the handler's destructor through openModal; both paths clear the property.
 */
#include "ShowModalHandler.h"

#include "AboutModal.h"
#include "Product/ProductIdentity.h"

namespace Actions
{
    namespace
    {
        const juce::Identifier showingProperty ("aboutModalShowing");
    }

    ShowModalHandler::~ShowModalHandler()
    {
        // openModal is a SafePointer, so it is null here when onClose has already deleted the box.
        if (auto* modal = openModal.getComponent())
        {
            if (auto* parent = modal->getParentComponent())
            {
                parent->removeChildComponent (modal);
                parent->getProperties().set (showingProperty, false);
            }
            delete modal;
        }
    }

    bool ShowModalHandler::validateParams (const juce::var& params)
    {
        // Only checks that a type is named; the type's value is not checked here.
        return params.isObject() && params.getProperty ("modalType", {}).toString().isNotEmpty();
    }

    void ShowModalHandler::execute (const juce::var& params, const ActionContext&, juce::Component* host, ActionManager&)
    {
        // A null host or any type other than "about" leaves the editor unchanged.
        if (host != nullptr && params.getProperty ("modalType", {}).toString() == "about")
            showAboutModal (host);
    }

    void ShowModalHandler::showAboutModal (juce::Component* host)
    {
        // A host without the property counts as not showing.
        if ((bool) host->getProperties().getWithDefault (showingProperty, false))
            return;

        auto modal = std::make_unique<AboutModal> (ProductIdentity::pluginName, ProductIdentity::version,
                                                   ProductIdentity::makerName, ProductIdentity::makerWebsite);
        modal->setBounds (0, 0, host->getWidth(), host->getHeight());
        modal->onClose = [safeHost = juce::Component::SafePointer<juce::Component> (host)]
        {
            // Copied out first: deleting the box deletes this callback.
            const auto hostNow = safeHost;
            if (hostNow == nullptr)
                return;
            // Searches the children from the last one backwards and removes only the first
            // AboutModal it finds.
            for (int i = hostNow->getNumChildComponents(); --i >= 0;)
            {
                if (auto* about = dynamic_cast<AboutModal*> (hostNow->getChildComponent (i)))
                {
                    hostNow->removeChildComponent (about);
                    hostNow->getProperties().set (showingProperty, false);
                    delete about;
                    return;
                }
            }
            // Reached when no AboutModal child is left. The flag is still cleared so that a later
            // request can open a new box.
            hostNow->getProperties().set (showingProperty, false);
        };

        host->getProperties().set (showingProperty, true);
        modal->setVisible (true);
        openModal = modal.get();
        // Released from the unique_ptr: from here on it is deleted only by onClose or by the
        // destructor.
        host->addChildComponent (modal.release());
    }
}
