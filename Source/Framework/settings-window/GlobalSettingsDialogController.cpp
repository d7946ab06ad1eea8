/*
 * Runs the global settings dialog over the editor. showDialog places a clickable dimming overlay
 * on the editor, optionally over a snapshot of it, starts listening for editor visibility and
 * desktop focus, and opens the window on a later message-loop turn through openWindow.
 * populateContent reloads the settings store and copies each stored value into the matching tab
 * control without notifications. It then installs the tab callbacks, each of which writes the
 * store, saves, and where it applies, updates a processor parameter, the meters or the zoom.
 * closeDialog removes the listeners, the overlay and the window; it runs on a close request or
 * overlay click, when the editor is hidden, or when focus leaves for outside the process.
 */
#include "GlobalSettingsDialogController.h"

#include "AboutTab.h"
#include "GPUSettingsTab.h"
#include "GeneralSettingsTab.h"
#include "HelpTab.h"
#include "MeterSettingsTab.h"
#include "OversamplingSettingsTab.h"
#include "SettingsTheme.h"
#include "SorbelSettingsTab.h"
#include "UpdatesTab.h"
#include "Product/ProductIdentity.h"
#include "editor/BlendImageVisibility.h"
#include "editor/ModalOverlay.h"
#include "editor/ZoomController.h"
#include "look-and-feels/BackgroundCapture.h"
#include "processor/FrameworkProcessor.h"
#include "processor/GlobalSettingsStore.h"

using Content = GlobalSettingsWindow::GlobalSettingsContent;

namespace
{
    // Gives null when there is no processor.
    GlobalSettingsStore* storeOf (FrameworkProcessor* processor)
    {
        return processor != nullptr ? processor->getSettingsStore() : nullptr;
    }

    // Converts a choice index to its normalised 0 to 1 value and sets it with host notification; a
    // null parameter is ignored.
    void setChoiceIndex (juce::AudioParameterChoice* parameter, int index)
    {
        if (parameter != nullptr)
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
    }

    // Refreshes the oversampling tab's info from the processor's sample rate, factor and total
    // latency, when that tab exists.
    void updateLatencyText (Content& content, FrameworkProcessor& processor)
    {
        if (auto* tab = content.getOversamplingTab())
            tab->updateInfoText (processor.getSampleRate(), processor.getOversamplingFactor(),
                                 processor.getTotalLatencySamples());
    }
}

// masterReference.clear() invalidates every WeakReference to this controller. Async lambdas queued
// by showDialog, globalFocusChanged and the window's onCloseRequested then find it null and do
// nothing. The overlay is destroyed before the window.
GlobalSettingsDialogController::~GlobalSettingsDialogController()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (editorContent != nullptr)
        editorContent->removeComponentListener (this);
    masterReference.clear();
    overlay.reset();
    window.reset();
}

//==============================================================================
void GlobalSettingsDialogController::showDialog (const juce::String& tabId)
{
    // Returns without effect while a window or overlay exists, or while editorContent or processor
    // is unset.
    if (isOpen() || editorContent == nullptr || processor == nullptr)
        return;

    // The overlay covers the whole of overlayParent when one is set, else the editor content, and
    // starts fully dimmed.
    auto* parent = overlayParent != nullptr ? overlayParent : editorContent;
    overlay = std::make_unique<ModalOverlay>();
    overlay->dimAmount = 1.0f;
    overlay->setBounds (0, 0, parent->getWidth(), parent->getHeight());
    if (snapshotBackground)
    {
        // The snapshot is taken at the editor's approximate display scale so it matches the screen
        // resolution.
        overlay->snapshot = snapshotComponent (*editorContent, editorContent->getLocalBounds(), false,
                                               juce::Component::getApproximateScaleFactorForComponent (editorContent));
        // Blending children would snapshot the editor on every paint behind the window.
        Actions::hideImageComponentsForDialog (editorContent);
        overlay->repaint();
    }
    // Clicking the overlay acts like the window's close button, which leads through
    // onCloseRequested to closeDialog.
    overlay->onClick = [this]
    {
        if (window != nullptr)
            window->closeButtonPressed();
    };
    parent->addAndMakeVisible (*overlay);
    overlay->toFront (false);

    editorContent->addComponentListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);

    // The window is opened on a later message-loop turn. The lambda gives up if the controller or
    // editor has been deleted, or if closeDialog removed the overlay in between.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<GlobalSettingsDialogController> (this),
                                      safeContent = juce::Component::SafePointer<juce::Component> (editorContent), tabId]
    {
        if (weakThis == nullptr || safeContent == nullptr || weakThis->overlay == nullptr)
            return;
        weakThis->openWindow (tabId);
    });
}

void GlobalSettingsDialogController::openWindow (const juce::String& tabId)
{
    // Any earlier window is destroyed before a new one is created.
    window.reset();
    window = GlobalSettingsWindow::create();
    populateContent (window->getContent(), tabId);
    window->onCloseRequested = [weakThis = juce::WeakReference<GlobalSettingsDialogController> (this)]
    {
        if (weakThis != nullptr)
            weakThis->closeDialog();
    };
    // The window goes on the desktop as its own top-level window, kept above others and centred
    // over the editor, then brought to the front with focus.
    window->addToDesktop (window->getDesktopWindowStyleFlags());
    window->setAlwaysOnTop (true);
    window->centreOverComponent (editorContent);
    window->setVisible (true);
    window->toFront (true);
}

// Can run when nothing is open, since each step tolerates null members. Image components are
// restored only when snapshot mode hid them, and only after the overlay is gone. isOpen turns
// false once both overlay and window are reset.
void GlobalSettingsDialogController::closeDialog()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (editorContent != nullptr)
        editorContent->removeComponentListener (this);
    overlay.reset();
    if (snapshotBackground)
        Actions::showImageComponentsAfterDialog (editorContent);
    window.reset();
}

void GlobalSettingsDialogController::componentVisibilityChanged (juce::Component& component)
{
    // When the editor content becomes hidden while the dialog is open, the dialog closes.
    if (&component == editorContent && ! component.isVisible() && isOpen())
        closeDialog();
}

void GlobalSettingsDialogController::globalFocusChanged (juce::Component* focused)
{
    // Only a change to no focus matters, and only while a window exists; the check itself waits
    // for a later message-loop turn.
    if (focused != nullptr || window == nullptr)
        return;
    // Focus passes through "nowhere" on its way from the editor into the new window, and the
    // window manager activates the window a little later: only a window that was active and
    // has lost that to something outside the process closes.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<GlobalSettingsDialogController> (this)]
    {
        if (weakThis == nullptr || weakThis->window == nullptr)
            return;
        if (weakThis->window->hasBeenActive() && ! weakThis->window->isActiveWindow()
            && juce::Component::getCurrentlyFocusedComponent() == nullptr)
            weakThis->closeDialog();
    });
}

//==============================================================================
void GlobalSettingsDialogController::populateContent (Content* content, const juce::String& tabId)
{
    // Without a content or a store, nothing is filled and no callbacks are installed.
    auto* store = storeOf (processor);
    if (content == nullptr || store == nullptr)
        return;
    auto& s = *store;
    // The window shows the settings as they are now, with what other instances saved since
    // this one last read or wrote them.
    s.load();

    if (auto* general = content->getGeneralTab())
    {
        // When getEntryForZoom gives entry 1, the stored zoom is also copied into customZoom
        // before the box is set. The current zoom is shown separately when a zoom controller
        // exists.
        const int entry = GeneralSettingsTab::getEntryForZoom (s.defaultZoom);
        if (entry == 1)
            general->customZoom = s.defaultZoom;
        general->defaultZoomBox.setSelectedId (entry, juce::dontSendNotification);
        if (zoomController != nullptr)
            general->setCurrentZoom (zoomController->zoom);

        // Box ids are list position + 1, so 50 gives 1 and 150 gives 4. 100, or any value not in
        // the list such as 120, keeps id 3.
        const int sensitivities[] = { 50, 75, 100, 150, 200, 300, 400 };
        int sensitivityEntry = 3;
        for (int i = 0; i < 7; ++i)
            if (sensitivities[i] == s.sliderSensitivity && sensitivities[i] != 100)
                sensitivityEntry = i + 1;
        general->sensitivityBox.setSelectedId (sensitivityEntry, juce::dontSendNotification);
        general->resetAutoGainToggle.setToggleState (s.resetAutoGainOnPresetLoad, juce::dontSendNotification);
    }

    if (auto* display = content->getGPUTab())
    {
        // fallbackRenderer is set before getRendererEntry maps the stored renderer name.
        display->fallbackRenderer = "Software";
        display->rendererBox.setSelectedId (display->getRendererEntry (s.gpuRenderer), juce::dontSendNotification);
        display->setActiveRenderer (activeRenderer);
        display->setDriverInfo (s.gpuDriverInfo);
    }

    if (auto* meters = content->getMeterTab())
    {
        meters->ballisticsBox.setSelectedId (MeterSettingsTab::getBallisticsEntry (s.ballisticsPreset), juce::dontSendNotification);
        meters->dbRangeBox.setSelectedId (meters->getDbRangeEntry (s.dbRangePreset), juce::dontSendNotification);
        meters->peakBehaviorBox.setSelectedId (MeterSettingsTab::getPeakBehaviorEntry (s.peakBehavior), juce::dontSendNotification);
    }

    if (auto* oversampling = content->getOversamplingTab())
    {
        // Factors 2, 4, 8 and 16 give ids 2 to 5; 1 or any other value gives 1.
        const int factorEntry = s.defaultFactor == 2 ? 2 : s.defaultFactor == 4 ? 3 : s.defaultFactor == 8 ? 4
                              : s.defaultFactor == 16 ? 5 : 1;
        oversampling->defaultFactorBox.setSelectedId (factorEntry, juce::dontSendNotification);

        const auto& names = OversamplingSettingsTab::filterNames();
        const int filterIndex = names.indexOf (s.filterType);
        // The filter box id is list position + 1, with unknown names on id 1. The offline filter
        // box puts the names from id 2 on, keeping id 1 for an empty or unknown stored name.
        oversampling->filterTypeBox.setSelectedId (filterIndex >= 0 ? filterIndex + 1 : 1, juce::dontSendNotification);
        const int offlineFilterIndex = s.offlineRenderFilterType.isEmpty() ? -1 : names.indexOf (s.offlineRenderFilterType);
        oversampling->offlineFilterBox.setSelectedId (offlineFilterIndex >= 0 ? offlineFilterIndex + 2 : 1,
                                                      juce::dontSendNotification);

        // The offline factor items are rebuilt from the chosen offline filter first, because
        // whether it is linear phase decides if 32 and 64 have their own ids 7 and 8; otherwise
        // they fall back to id 6, the one 16 uses. For example, a stored 64 with a filter that is
        // not linear phase selects 6, and 0 or any unlisted factor selects 1.
        oversampling->updateOfflineFactorItems();
        const bool highFactors = oversampling->isOfflineFilterLinearPhase();
        const int offline = s.offlineRenderFactor.load();
        const int offlineEntry = offline == 1 ? 2 : offline == 2 ? 3 : offline == 4 ? 4 : offline == 8 ? 5
                               : offline == 16 ? 6 : offline == 32 ? (highFactors ? 7 : 6)
                               : offline == 64 ? (highFactors ? 8 : 6) : 1;
        oversampling->offlineFactorBox.setSelectedId (offlineEntry, juce::dontSendNotification);

        // The warning depends on whether the plug-in runs as an Audio Unit, so isAudioUnit is set
        // before updateWarningVisibility.
        oversampling->isAudioUnit = juce::PluginHostType::jucePlugInClientCurrentWrapperType
                                    == juce::AudioProcessor::wrapperType_AudioUnit;
        oversampling->updateWarningVisibility();
    }

    if (auto* palette = content->getSorbelTab())
    {
        // The four stored colours are in the same order as the tab's colour indices. When all four
        // are zero, the tab keeps the colours it was built with. Otherwise each zero entry is
        // replaced by the theme's palette colour for that slot, or by a default Colour when the
        // theme has none.
        const std::uint32_t stored[] = { s.accentPrimary, s.accentSecondary, s.textBody, s.backgroundGradientBottom };
        if (stored[0] != 0 || stored[1] != 0 || stored[2] != 0 || stored[3] != 0)
        {
            for (int i = 0; i < 4; ++i)
            {
                auto colour = juce::Colour (stored[i]);
                if (stored[i] == 0)
                    colour = SettingsTheme::paletteColour (SorbelSettingsTab::paletteEntries[(size_t) i])
                                 .value_or (juce::Colour());
                palette->setColour (i, colour);
            }
        }
    }

    if (auto* about = content->findTab<AboutTab>())
    {
        // The about tab gets the version, maker, website and build date, and gets a logo only when
        // one can be created.
        about->setAboutInfo (ProductIdentity::version, ProductIdentity::makerName, ProductIdentity::makerWebsite,
                             getBuildDate());
        if (auto logo = SettingsTheme::createProductLogo())
            about->setLogo (std::move (logo));
    }

    if (auto* help = content->findTab<HelpTab>())
    {
        const auto website = juce::String (ProductIdentity::makerWebsite);
        // The product page is the website followed by the plug-in name, lower-cased with spaces
        // turned into hyphens; a name like Foo Bar gives website/foo-bar. The manual and
        // signal-flow links are anchors on that page.
        const auto productPage = website + "/" + juce::String (ProductIdentity::pluginName).toLowerCase().replace (" ", "-");
        help->setLinks (productPage + "#usermanual", productPage + "#signalflow", website + "/support/");
    }

    if (auto* updates = content->findTab<UpdatesTab>())
        if (updateChecker != nullptr)
            updates->connectUpdateChecker (updateChecker);

    // Runs after every control is filled but before the callbacks exist, so this selection reaches
    // no onTabChanged handler from this controller and the overlay keeps its full dim.
    content->showTab (tabId);

    // The latency text is filled at once here; later changes refresh it through
    // scheduleLatencyUpdate.
    if (content->getOversamplingTab() != nullptr)
        updateLatencyText (*content, *processor);

    // Callbacks are installed only after the controls were set with dontSendNotification, so
    // filling the tabs saves nothing.
    setupMeterCallbacks (content);
    setupOversamplingCallbacks (content);
    setupGeneralCallbacks (content);
}

//==============================================================================
void GlobalSettingsDialogController::save()
{
    if (auto* store = storeOf (processor))
        store->save();
}

void GlobalSettingsDialogController::setupGeneralCallbacks (Content* content)
{
    // Precondition: the store exists, which populateContent checks before calling this. The
    // lambdas below hold a reference to that store, not a copy.
    auto& s = *storeOf (processor);

    if (auto* general = content->getGeneralTab())
    {
        general->onDefaultZoomChanged = [this, &s] (float zoom)
        {
            // The stored default is clamped to 0.5 to 3.0. The live zoom changes only when it
            // differs from the current one by at least 0.001, as 1.25 against 1.0 does.
            s.defaultZoom = juce::jlimit (0.5f, 3.0f, zoom);
            save();
            if (zoomController != nullptr && std::abs (zoomController->zoom - zoom) >= 0.001f)
                zoomController->setZoom (zoom);
        };
        general->onSliderSensitivityChanged = [this, &s] (int percent)
        {
            const int allowed[] = { 50, 75, 100, 150, 200, 300, 400 };
            // Any value outside the seven allowed percentages is stored as 100.
            s.sliderSensitivity = std::find (std::begin (allowed), std::end (allowed), percent) != std::end (allowed) ? percent : 100;
            save();
        };
        general->onResetAutoGainChanged = [this, &s] (bool reset)
        {
            s.resetAutoGainOnPresetLoad = reset;
            save();
        };
    }

    if (auto* display = content->getGPUTab())
        display->onRendererChanged = [this, &s] (const juce::String& name)
        {
            s.gpuRenderer = name;
            save();
        };

    content->onTabChanged = [this] (const juce::String& title)
    {
        if (overlay == nullptr)
            return;
        // The overlay is undimmed while the tab titled Color Palette or GUI Adjustments is shown,
        // and fully dimmed on every other tab.
        overlay->dimAmount = (title == "Color Palette" || title == "GUI Adjustments") ? 0.0f : 1.0f;
        overlay->repaint();
    };

    if (auto* palette = content->getSorbelTab())
    {
        // Applying colours asks the owner to refresh the theme; the store is written separately by
        // the four per-colour callbacks.
        palette->onColoursApplied = [this]
        {
            if (onThemeRefreshRequested)
                onThemeRefreshRequested();
        };
        // fields and callbacks pair up by position, in the same order populateContent reads the
        // colours. Colour slot i of the tab therefore writes stored colour i as ARGB and saves.
        std::uint32_t* fields[] = { &s.accentPrimary, &s.accentSecondary, &s.textBody, &s.backgroundGradientBottom };
        std::function<void (juce::Colour)>* callbacks[] = { &palette->onPrimaryChanged, &palette->onSecondaryChanged,
                                                            &palette->onTextChanged, &palette->onBackgroundChanged };
        for (int i = 0; i < 4; ++i)
            *callbacks[i] = [this, field = fields[i]] (juce::Colour colour)
            {
                *field = colour.getARGB();
                save();
            };
    }
}

// Maps the few names that have their own parameter indices; every other name, including an empty
// one, gives 1.
int GlobalSettingsDialogController::getFilterTypeIndex (const juce::String& name)
{
    if (name == "Linear Phase Smooth")
        return 8;
    if (name == "Linear Phase Standard")
        return 11;
    if (name == "Linear Phase Steep")
        return 13;
    if (name == "FFT Linear (High Latency)" || name == "r8brain Ultra")
        return 17;
    return 1;
}

void GlobalSettingsDialogController::setupOversamplingCallbacks (Content* content)
{
    auto* tab = content->getOversamplingTab();
    if (tab == nullptr)
        return;
    auto& s = *storeOf (processor);

    // Only factors 1, 2, 4, 8 and 16 are saved as the default, yet the parameter is set for any
    // factor: 8 gives choice index 3, and an unlisted factor gives 0, as 1 does. The latency text
    // is then refreshed after a delay.
    tab->onDefaultFactorChanged = [this, &s] (int factor)
    {
        if (factor == 1 || factor == 2 || factor == 4 || factor == 8 || factor == 16)
        {
            s.defaultFactor = factor;
            save();
        }
        const int index = factor == 2 ? 1 : factor == 4 ? 2 : factor == 8 ? 3 : factor == 16 ? 4 : 0;
        setChoiceIndex (processor->getOversamplingParameter(), index);
        if (onOversamplingFactorApplied)
            onOversamplingFactorApplied();
        scheduleLatencyUpdate();
    };
    tab->onOfflineFactorChanged = [this, &s] (int factor)
    {
        // 0 and the powers of two up to 64 are saved; any other factor is ignored without saving.
        for (int allowed : { 0, 1, 2, 4, 8, 16, 32, 64 })
            if (factor == allowed)
            {
                s.offlineRenderFactor = factor;
                save();
                return;
            }
    };
    tab->onOfflineFilterTypeChanged = [this, &s] (const juce::String& name)
    {
        // Goes through the store's setter rather than assigning the field.
        s.setOfflineRenderFilterType (name);
        save();
    };
    tab->onFilterTypeChanged = [this, &s] (const juce::String& name)
    {
        // The name is saved and also mapped to the processor's filter parameter, then the latency
        // text is refreshed.
        s.filterType = name;
        save();
        setChoiceIndex (processor->getOversamplingFilterParameter(), getFilterTypeIndex (name));
        scheduleLatencyUpdate();
    };
    tab->onTransitionBandChanged = [this] (double percent)
    {
        // Transition band and phase go straight to the engine and processor and are not written to
        // the store. The band is clamped to 0.5 to 45 percent, and linearPhase true clears
        // customMinimumPhase.
        processor->getOversamplingEngine().customTransitionBand.store (juce::jlimit (0.5, 45.0, percent));
    };
    tab->onPhaseChanged = [this] (bool linearPhase) { processor->customMinimumPhase = ! linearPhase; };
}

MeterBallistics GlobalSettingsDialogController::getBallisticsPreset (const juce::String& name)
{
    struct Preset
    {
        const char* name;
        MeterBallistics ballistics;
    };
    // Names match exactly and case-sensitively. The fallback for an unknown name has the same
    // values as DigitalPeak.
    static const Preset presets[] = {
        { "IEC_Digital", { 0.0f, 0.0f, 11.76f, 2000.0f, false } },
        { "DIN_PPM", { 5.0f, 0.0f, 11.76f, 1500.0f, false } },
        { "BBC_PPM", { 10.0f, 0.0f, 8.57f, 2000.0f, false } },
        { "VU", { 300.0f, 300.0f, 0.0f, 2000.0f, true } },
        { "Nagra", { 7.5f, 0.0f, 11.76f, 1500.0f, false } },
        { "DigitalPeak", { 0.0f, 1500.0f, 0.0f, 2000.0f, true } },
        { "Fast", { 0.0f, 400.0f, 0.0f, 800.0f, true } },
        { "UltraFast", { 0.0f, 150.0f, 0.0f, 500.0f, true } },
        { "Slow", { 50.0f, 3000.0f, 0.0f, 5000.0f, true } },
        { "KSystem", { 0.0f, 1000.0f, 0.0f, 2000.0f, true } },
    };
    for (const auto& preset : presets)
        if (name == preset.name)
            return preset.ballistics;
    return { 0.0f, 1500.0f, 0.0f, 2000.0f, true };
}

void GlobalSettingsDialogController::applyBallisticsPreset (const juce::String& name)
{
    auto& s = *storeOf (processor);
    // The preset name is saved before it is applied. An empty name only calls refreshAllMeters.
    // Otherwise the preset's ballistics go to every meter, with peakHoldMs set to -1 while the
    // peak behaviour is Hold.
    s.ballisticsPreset = name;
    save();

    if (name.isEmpty())
    {
        if (levelMeterManager != nullptr)
            levelMeterManager->refreshAllMeters();
    }
    else
    {
        auto ballistics = getBallisticsPreset (name);
        if (s.peakBehavior == "Hold")
            ballistics.peakHoldMs = -1.0f;
        if (levelMeterManager != nullptr)
            levelMeterManager->setBallisticsOfAllMeters (ballistics);
    }
    if (onMeterSettingsChanged)
        onMeterSettingsChanged();
}

void GlobalSettingsDialogController::setupMeterCallbacks (Content* content)
{
    auto* tab = content->getMeterTab();
    if (tab == nullptr)
        return;
    auto& s = *storeOf (processor);

    // Ballistics go through applyBallisticsPreset, so the Hold rule is applied in one place.
    tab->onBallisticsPresetChanged = [this] (const juce::String& name) { applyBallisticsPreset (name); };
    tab->onDbRangeChanged = [this, &s] (const juce::String& name)
    {
        s.dbRangePreset = name;
        save();
        if (levelMeterManager != nullptr)
        {
            // An empty name only refreshes the meters; a name for which the store gives no range
            // leaves them unchanged.
            if (name.isEmpty())
                levelMeterManager->refreshAllMeters();
            else if (const auto range = s.getMeterRange())
                levelMeterManager->setDbRangeOfAllMeters (range->first, range->second);
        }
        if (onMeterSettingsChanged)
            onMeterSettingsChanged();
    };
    tab->onPeakBehaviorChanged = [this, &s] (const juce::String& name)
    {
        s.peakBehavior = name;
        save();
        if (levelMeterManager != nullptr)
        {
            // Hold holds the peaks of every meter; any other name refreshes them.
            if (name == "Hold")
                levelMeterManager->holdPeaksOfAllMeters();
            else
                levelMeterManager->refreshAllMeters();
        }
        if (onMeterSettingsChanged)
            onMeterSettingsChanged();
    };
}

// Does nothing unless a window with content and a processor exist. The update runs 100 ms later
// and is skipped if the content has been deleted by then; each call schedules its own update.
void GlobalSettingsDialogController::scheduleLatencyUpdate()
{
    if (window == nullptr || window->getContent() == nullptr || processor == nullptr)
        return;
    juce::Timer::callAfterDelay (100, [safeContent = juce::Component::SafePointer<Content> (window->getContent()),
                                       target = processor]
    {
        if (safeContent != nullptr)
            updateLatencyText (*safeContent, *target);
    });
}

// The date is the compile date of this file; collapsing the double space gives the Mon D YYYY form
// for single-digit days too.
juce::String GlobalSettingsDialogController::getBuildDate()
{
    // __DATE__ pads single-digit days with a space ("Dec  4 2026").
    return juce::String (__DATE__).replace ("  ", " ");
}
