/*
 * Fills the manager's handler table with the five built-in handlers, each replacing any earlier
 * handler of its name, and points the manager at the editor content and the control managers.
 */
#include "BuiltInActionHandlers.h"

#include "ActionManager.h"
#include "CreatePanelLinkHandler.h"
#include "DrawImageHandler.h"
#include "FrameworkEditorContent.h"
#include "OpenPanelHandler.h"
#include "ShowModalHandler.h"
#include "VirtualSliderHandler.h"

namespace Actions
{
    void registerBuiltInHandlers (ActionManager& manager, FrameworkEditorContent* content,
                                  SliderManager* sliderManager, ButtonManager* buttonManager,
                                  GlobalSettingsDialogController* settingsController,
                                  VirtualSliderSources* virtualSliderSources)
    {
        manager.handlers["ShowModal"] = std::make_unique<ShowModalHandler>();
        manager.handlers["VirtualSlider"] = std::make_unique<VirtualSliderHandler> (virtualSliderSources);
        manager.handlers["DrawImage"] = std::make_unique<DrawImageHandler>();
        manager.handlers["OpenPanel"] = std::make_unique<OpenPanelHandler> (settingsController);
        manager.handlers["CreatePanelLink"] = std::make_unique<CreatePanelLinkHandler>();

        // The same content serves as the component handlers draw into and as the manager's owner.
        // This must run before loadActions, which drops actions whose handler is missing.
        manager.hostComponent = content;
        manager.owner = content;
        manager.sliderManager = sliderManager;
        manager.buttonManager = buttonManager;
    }
}
