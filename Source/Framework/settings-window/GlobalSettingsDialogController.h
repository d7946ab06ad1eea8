#pragma once

#include "GlobalSettingsWindow.h"
#include "MeterSettingsTarget.h"
#include "editor/ModalOverlay.h"

#include <functional>
#include <memory>

class FrameworkProcessor;
class UpdateChecker;
class ZoomController;

/** Opens the global settings window over the editor (dimming the editor behind it), fills
    every tab from the settings store and the editor's live state, and wires one callback per
    control: each writes the store and saves settings.xml at once, and where the setting has
    a live effect drives the processor's parameters, the meters, the zoom or the top bar.
    The editor content owns one controller. Message thread only. */
class GlobalSettingsDialogController : private juce::ComponentListener, private juce::FocusChangeListener
{
public:
    GlobalSettingsDialogController() = default;
    ~GlobalSettingsDialogController() override;

    /** Opens the dialog on the tab with the id; does nothing while it is open. */
    void showDialog (const juce::String& tabId);
    /** Closes the dialog; safe when it is not open. */
    void closeDialog();
    bool isOpen() const noexcept { return window != nullptr || overlay != nullptr; }

    /** Fills a window's content and installs the tabs' callbacks, as the opening step does. */
    void populateContent (GlobalSettingsWindow::GlobalSettingsContent* content, const juce::String& tabId);

    /** The ballistics of a preset name (unknown names give the default ballistics). */
    static MeterBallistics getBallisticsPreset (const juce::String& name);
    /** The "oversamplingFilterType" index of a filter name (unknown names give 1). */
    static int getFilterTypeIndex (const juce::String& name);
    /** The build date as "Mon D YYYY". */
    static juce::String getBuildDate();

    std::function<void()> onThemeRefreshRequested;
    std::function<void()> onMeterSettingsChanged;
    /** Shows a changed oversampling factor on the top bar's oversampling button. */
    std::function<void()> onOversamplingFactorApplied;

    juce::Component* editorContent = nullptr;
    juce::Component* overlayParent = nullptr;
    FrameworkProcessor* processor = nullptr;
    juce::String activeRenderer { "Software" };
    bool snapshotBackground = false;
    MeterSettingsTarget* levelMeterManager = nullptr;
    ZoomController* zoomController = nullptr;
    UpdateChecker* updateChecker = nullptr;

    std::unique_ptr<GlobalSettingsWindow> window;
    std::unique_ptr<ModalOverlay> overlay;

private:
    void componentVisibilityChanged (juce::Component&) override;
    void globalFocusChanged (juce::Component* focused) override;

    void openWindow (const juce::String& tabId);
    void setupGeneralCallbacks (GlobalSettingsWindow::GlobalSettingsContent*);
    void setupOversamplingCallbacks (GlobalSettingsWindow::GlobalSettingsContent*);
    void setupMeterCallbacks (GlobalSettingsWindow::GlobalSettingsContent*);
    void applyBallisticsPreset (const juce::String& name);
    void scheduleLatencyUpdate();
    void save();

    JUCE_DECLARE_WEAK_REFERENCEABLE (GlobalSettingsDialogController)
    JUCE_DECLARE_NON_COPYABLE (GlobalSettingsDialogController)
};
