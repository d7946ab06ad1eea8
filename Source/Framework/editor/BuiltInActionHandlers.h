#pragma once

class ButtonManager;
class FrameworkEditorContent;
class GlobalSettingsDialogController;
class SliderManager;

namespace Actions
{
    class ActionManager;
    class VirtualSliderSources;

    /** Registers "ShowModal", "VirtualSlider", "DrawImage", "OpenPanel" and "CreatePanelLink"
        (a name registered again replaces the earlier handler), makes the editor content the
        host and owner, and stores the slider and button managers. The mirror sliders reach the
        controls through virtualSliderSources (none: "VirtualSlider" does nothing). */
    void registerBuiltInHandlers (ActionManager& manager, FrameworkEditorContent* content,
                                  SliderManager* sliderManager, ButtonManager* buttonManager,
                                  GlobalSettingsDialogController* settingsController,
                                  VirtualSliderSources* virtualSliderSources = nullptr);
}
