/*
 * Handles the "OpenPanel" action. Validation only asks for a non-empty panel type, while execution
 * acts only on "globalSettings" and passes the "tab" text on, which is empty when absent.
 */
#include "OpenPanelHandler.h"

#include "settings-window/GlobalSettingsDialogController.h"

namespace Actions
{
    bool OpenPanelHandler::validateParams (const juce::var& params)
    {
        return params.isObject() && params.getProperty ("panelType", {}).toString().isNotEmpty();
    }

    void OpenPanelHandler::execute (const juce::var& params, const ActionContext&, juce::Component*, ActionManager&)
    {
        if (settingsController != nullptr && params.getProperty ("panelType", {}).toString() == "globalSettings")
            settingsController->showDialog (params.getProperty ("tab", {}).toString());
    }
}
