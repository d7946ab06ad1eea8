#pragma once

#include "ActionHandler.h"

class AboutModal;

namespace Actions
{
    /** "ShowModal": shows the about box over the host ("modalType" "about"; other types pass
        validation and do nothing). One at a time, marked by the host's "aboutModalShowing". */
    class ShowModalHandler : public ActionHandler
    {
    public:
        ~ShowModalHandler() override;

        void execute (const juce::var& params, const ActionContext& context, juce::Component* host, ActionManager& manager) override;
        bool validateParams (const juce::var& params) override;

    private:
        void showAboutModal (juce::Component* host);

        /** The open box, deleted with the handler when the editor closes before it does. */
        juce::Component::SafePointer<AboutModal> openModal;
    };
}
