#pragma once

#include "ActionHandler.h"

class GlobalSettingsDialogController;

namespace Actions
{
    /** "OpenPanel": opens the global settings window on a tab ("panelType" "globalSettings";
        other panel types pass validation and do nothing). */
    class OpenPanelHandler : public ActionHandler
    {
    public:
        explicit OpenPanelHandler (GlobalSettingsDialogController* controller) : settingsController (controller) {}

        void execute (const juce::var& params, const ActionContext& context, juce::Component* host, ActionManager& manager) override;
        bool validateParams (const juce::var& params) override;

        GlobalSettingsDialogController* settingsController = nullptr;
    };
}
