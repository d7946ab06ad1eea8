#pragma once

#include "ActionHandler.h"
#include "ActionMadeComponents.h"

#include <map>
#include <memory>

namespace Actions
{
    /** "CreatePanelLink": lays a themed, invisible-until-hovered button over the editor that
        runs another loaded action when clicked. Running it again for the same "buttonId"
        replaces the earlier button. The handler owns the buttons' looks and deletes the
        buttons it made when it goes (with the editor). */
    class CreatePanelLinkHandler : public ActionHandler
    {
    public:
        void execute (const juce::var& params, const ActionContext& context, juce::Component* host, ActionManager& manager) override;
        bool validateParams (const juce::var& params) override;

        /** After a palette change: the colours of the links made in the host (its direct
            children with a "panelLinkId") resolved again from their theme definitions. */
        static void refreshLinkColours (juce::Component& host);

        std::map<juce::String, std::unique_ptr<juce::LookAndFeel>> lookAndFeels;

    private:
        // After the looks, so the buttons go first.
        ActionMadeComponents buttons;
    };
}
