// The settings dialog controller on a real processor and settings store in a temporary HOME:
// settings.xml values reach the tabs' controls, and every control change is stored, saved
// (it survives a reload of the file) and applied to the processor, the meters and the zoom.

#include "PaletteGuard.h"
#include "editor/ZoomController.h"
#include "processor/FrameworkProcessor.h"
#include "processor/GlobalSettingsStore.h"
#include "settings-window/GPUSettingsTab.h"
#include "settings-window/GeneralSettingsTab.h"
#include "settings-window/GlobalSettingsDialogController.h"
#include "settings-window/MeterSettingsTab.h"
#include "settings-window/OversamplingSettingsTab.h"
#include "settings-window/SorbelSettingsTab.h"
#include "support/MessagePump.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    // Records every meter callback as one text entry in call order, so a test can compare the
    // whole sequence as a single joined string. Only the ballistics callback also keeps its
    // argument.
    struct SpyMeters : MeterSettingsTarget
    {
        void refreshAllMeters() override { calls.add ("refresh"); }
        void setBallisticsOfAllMeters (const MeterBallistics& b) override { calls.add ("ballistics"); last = b; }
        // Both bounds are printed with juce::String's float conversion. The Wide range is expected
        // as "range -72 8", so whole-number bounds appear without decimals.
        void setDbRangeOfAllMeters (float lo, float hi) override { calls.add ("range " + juce::String (lo) + " " + juce::String (hi)); }
        void holdPeaksOfAllMeters() override { calls.add ("hold"); }

        // Stays empty until a control change reaches the meters. The first test relies on this to
        // prove that filling the tabs calls nothing.
        juce::StringArray calls;
        MeterBallistics last;
    };

    // The folder is created first because the file cannot be written into a missing directory. The
    // write replaces any earlier settings.xml, so each loop case in the edge-case test starts from
    // its own file.
    void writeSettings (const juce::File& folder, const juce::String& sections)
    {
        folder.createDirectory();
        folder.getChildFile ("settings.xml")
            .replaceWithText ("<?xml version=\"1.0\"?>\n<GlobalSettings version=\"1\" pluginName=\"Vyr\">" + sections
                              + "</GlobalSettings>");
    }

    /** A processor (with its store) in a fresh HOME and a controller wired to it and to a window
        that is never put on screen. */
    struct ControllerFixture : ::testing::Test
    {
        // The settings file is written before the processor is made, so the store inside the
        // processor sees it when populateContent reads the values. With no sections, no file is
        // written and every control shows its default.
        void open (const juce::String& sections = {}, const juce::String& tab = "general")
        {
            if (sections.isNotEmpty())
                writeSettings (home.settingsFolder(), sections);
            processor = std::make_unique<FrameworkProcessor>();
            // These controller fields are plain pointers to fixture members and are not owned by
            // the controller.
            controller.processor = processor.get();
            controller.levelMeterManager = &meters;
            controller.zoomController = &zoom;
            controller.window = GlobalSettingsWindow::create();
            // The content belongs to the window. This pointer stays null until open() runs, so a
            // test must call open() before touching content.
            content = controller.window->getContent();
            // The tab id picks the tab shown first. For example, "meters" makes the title "Meter
            // Settings".
            controller.populateContent (content, tab);
        }

        /** The store as a new instance reads settings.xml now. */
        std::unique_ptr<GlobalSettingsStore> reloaded() const
        {
            // A new store instance only sees what has been written to disk. So a value that was
            // changed in memory but never saved would fail these checks.
            return std::make_unique<GlobalSettingsStore> (home.settingsFolder(), "Vyr");
        }

        // sendNotificationSync runs the combo box's change handler before setSelectedId returns.
        // The next line can then check the effect without pumping messages.
        static void choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }

        // The first member is constructed first and destroyed last. The temporary HOME therefore
        // outlives the processor and its store.
        TempHome home;
        std::unique_ptr<FrameworkProcessor> processor;
        SpyMeters meters;
        ZoomController zoom;
        // The controller is declared after processor, meters and zoom, so it is destroyed before
        // them. Its pointers never refer to a destroyed object during teardown.
        GlobalSettingsDialogController controller;
        GlobalSettingsWindow::GlobalSettingsContent* content = nullptr;
    };
}

TEST_F (ControllerFixture, StoredSettingsSelectTheirEntries)
{
    // Every section is written, and the "meters" tab is opened. Stored values must come back as
    // display texts: defaultZoom 1.5 gives "150%", and sensitivity 300 with the percent scheme
    // gives "3x".
    open ("<Meters ballisticsPreset=\"Nagra\" dbRangePreset=\"Wide\" peakBehavior=\"Hold\"/>"
          "<Oversampling filterType=\"Linear Phase Steep\" defaultFactor=\"8\" offlineRenderFactor=\"32\" "
          "offlineRenderFilterType=\"Linear Phase Smooth\"/>"
          "<General defaultZoom=\"1.5\" sliderSensitivity=\"300\" sliderSensitivityScheme=\"percent\" resetAutoGainOnPresetLoad=\"0\"/>"
          "<Rendering gpuRenderer=\"OpenGL\" gpuDriverInfo=\"Mesa | llvmpipe (LLVM 15) | 4.5 (Core)\"/>",
          "meters");

    auto* general = content->getGeneralTab();
    EXPECT_EQ (general->defaultZoomBox.getText(), "150%");
    EXPECT_EQ (general->sensitivityBox.getText(), "3x");
    EXPECT_FALSE (general->resetAutoGainToggle.getToggleState());

    auto* m = content->getMeterTab();
    EXPECT_EQ (m->ballisticsBox.getText(), "Swiss Field PPM");
    EXPECT_EQ (m->dbRangeBox.getText(), "Wide (-72 to +8)");
    EXPECT_EQ (m->peakBehaviorBox.getText(), "Hold");

    auto* o = content->getOversamplingTab();
    EXPECT_EQ (o->defaultFactorBox.getText(), "8x");
    EXPECT_EQ (o->filterTypeBox.getText(), "Linear Phase Steep");
    EXPECT_EQ (o->offlineFilterBox.getText(), "Linear Phase Smooth");
    EXPECT_EQ (o->offlineFactorBox.getText(), "32x");
    EXPECT_FALSE (o->audioUnitWarning.isVisible());

    auto* d = content->getGPUTab();
    EXPECT_EQ (d->rendererBox.getText(), "OpenGL");
    // The stored driver text is split at its bars and each part is trimmed into vendor, renderer
    // and version.
    EXPECT_EQ (d->vendorValue.getText(), "Mesa");
    EXPECT_EQ (d->rendererValue.getText(), "llvmpipe (LLVM 15)");
    EXPECT_EQ (d->versionValue.getText(), "4.5 (Core)");
    // The status reads Software although OpenGL is stored. Going by the tab's own status mapping,
    // it reflects the active renderer rather than the stored choice.
    EXPECT_EQ (d->statusValue.getText(), "Software (CPU)");

    EXPECT_EQ (content->getTitleText(), "Meter Settings");
    EXPECT_TRUE (meters.calls.isEmpty()) << "filling the tabs must not call a callback";
}

TEST_F (ControllerFixture, ZoomSensitivityAndOfflineFactorEdgeCases)
{
    // Each case gives a stored zoom with its expected entry and custom zoom, plus an offline
    // filter with the factor text it should leave.
    const struct
    {
        const char* zoom;
        const char* zoomText;
        float customZoom;
        const char* offlineFilter;
        const char* offlineFactorText;
    } cases[] = {
        { "0.75", "Custom", 0.75f, "Linear Phase Standard", "32x" },
        { "1.0", "100%", 1.0f, "Minimum Phase", "16x" }, // 32x only with a linear-phase offline filter
        { "2.05", "Custom", 2.05f, "Minimum Phase", "16x" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.zoom);
        // Each case uses a new controller with only a processor set and no window, meters or zoom.
        // populateContent must work on a stand-alone content with just these.
        GlobalSettingsDialogController fresh;
        // The file is rewritten before this case's processor is built, so p's store reads this
        // case's values.
        writeSettings (home.settingsFolder(),
                       juce::String ("<General defaultZoom=\"") + c.zoom + "\"/><Oversampling offlineRenderFactor=\"32\" "
                           + "offlineRenderFilterType=\"" + c.offlineFilter + "\"/>");
        FrameworkProcessor p;
        fresh.processor = &p;
        GlobalSettingsWindow::GlobalSettingsContent filled;
        fresh.populateContent (&filled, "general");
        EXPECT_EQ (filled.getGeneralTab()->defaultZoomBox.getText(), c.zoomText);
        EXPECT_FLOAT_EQ (filled.getGeneralTab()->customZoom, c.customZoom);
        EXPECT_EQ (filled.getOversamplingTab()->offlineFactorBox.getText(), c.offlineFactorText);
    }
}

TEST_F (ControllerFixture, GeneralAndDisplayChangesAreSavedAtOnce)
{
    open();
    auto* general = content->getGeneralTab();
    // The zoom controller takes the new default at once, not only the store.
    choose (general->defaultZoomBox, 12); // 150 %
    EXPECT_FLOAT_EQ (zoom.zoom, 1.5f);
    // Entry 7 is stored as 400 (the tab's list runs 50 to 400 percent), and renderer entry 2 is
    // stored as "OpenGL".
    choose (general->sensitivityBox, 7);
    general->resetAutoGainToggle.setToggleState (false, juce::sendNotificationSync);
    choose (content->getGPUTab()->rendererBox, 2);

    // One reload after all four changes shows that each change was written when made, without
    // closing the window.
    auto store = reloaded();
    EXPECT_FLOAT_EQ (store->defaultZoom, 1.5f);
    EXPECT_EQ (store->sliderSensitivity, 400);
    EXPECT_FALSE (store->resetAutoGainOnPresetLoad);
    EXPECT_EQ (store->gpuRenderer, "OpenGL");

    // A zoom outside the stored range is kept within 0.5..3.0.
    general->onDefaultZoomChanged (0.0f);
    EXPECT_FLOAT_EQ (reloaded()->defaultZoom, 0.5f);
}

TEST_F (ControllerFixture, OversamplingChangesDriveTheParametersAndTheLatencyText)
{
    open();
    int buttonUpdates = 0;
    // Counts how often the factor-applied callback fires. One factor change must fire it exactly
    // once.
    controller.onOversamplingFactorApplied = [&] { ++buttonUpdates; };
    // The sample rate set here is the 48 kHz the latency text reports. Four times 48 gives the
    // 192.0kHz in the expected text.
    processor->setRateAndBufferSizeDetails (48000.0, 512);

    auto* o = content->getOversamplingTab();
    // The label is cleared so the wait below only succeeds on text written after the change.
    o->infoLabel.setText ({}, juce::dontSendNotification);
    // Entry 3 is stored as factor 4 and sets the oversampling parameter to index 2.
    choose (o->defaultFactorBox, 3); // 4x
    EXPECT_EQ (reloaded()->defaultFactor, 4);
    EXPECT_EQ (processor->getOversamplingParameter()->getIndex(), 2);
    EXPECT_EQ (buttonUpdates, 1);
    ASSERT_TRUE (MessagePump::until ([&] { return o->infoLabel.getText().isNotEmpty(); }))
        << "the latency text follows 100 ms after a change";
    EXPECT_TRUE (o->infoLabel.getText().startsWith ("Sample Rate: 48.0kHz\nOversampling Factor: 4x (192.0kHz)"))
        << o->infoLabel.getText();

    // Each pair is a filter combo entry and the filter parameter index it must set. The last pair
    // returns to entry 1 so later steps start from index 1.
    const std::pair<int, int> filters[] = { { 2, 8 }, { 3, 11 }, { 4, 13 }, { 5, 17 }, { 1, 1 } };
    for (const auto& [entry, index] : filters)
    {
        choose (o->filterTypeBox, entry);
        EXPECT_EQ (processor->getOversamplingFilterParameter()->getIndex(), index) << "entry " << entry;
        EXPECT_EQ (reloaded()->filterType, OversamplingSettingsTab::filterNames()[entry - 1]);
    }
    // A filter given by name resolves like its entry: "r8brain Ultra" reaches index 17, the same
    // as entry 5. An unknown name falls back to index 1.
    o->onFilterTypeChanged ("r8brain Ultra");
    EXPECT_EQ (processor->getOversamplingFilterParameter()->getIndex(), 17);
    o->onFilterTypeChanged ("no such filter");
    EXPECT_EQ (processor->getOversamplingFilterParameter()->getIndex(), 1);

    choose (o->offlineFilterBox, 4); // Linear Phase Standard: 32x and 64x offered
    // With a linear-phase offline filter the box has eight entries, and entry 8 is stored as 64.
    choose (o->offlineFactorBox, 8);
    EXPECT_EQ (reloaded()->offlineRenderFactor.load(), 64);
    EXPECT_EQ (reloaded()->offlineRenderFilterType, "Linear Phase Standard");
    o->onOfflineFactorChanged (3); // not a factor: ignored
    EXPECT_EQ (reloaded()->offlineRenderFactor.load(), 64);

    // A band of 100 arrives in the engine as 45.0, so the value is limited before it is applied.
    o->onTransitionBandChanged (100.0);
    EXPECT_DOUBLE_EQ (processor->getOversamplingEngine().customTransitionBand.load(), 45.0);
    // A false from the tab turns customMinimumPhase on: the processor flag has the opposite sense
    // of the tab's value.
    o->onPhaseChanged (false);
    EXPECT_TRUE (processor->customMinimumPhase);
}

TEST_F (ControllerFixture, MeterChoicesAreStoredAndApplied)
{
    open();
    int notified = 0;
    controller.onMeterSettingsChanged = [&] { ++notified; };
    auto* m = content->getMeterTab();

    // Peak behaviour, ballistics and range each make their own meter call. Going back to Default
    // makes a refresh instead of a ballistics call. Each of the four changes also notifies once.
    choose (m->peakBehaviorBox, 3); // Hold
    choose (m->ballisticsBox, 3);   // Fast
    EXPECT_EQ (meters.last, (MeterBallistics { 0.0f, 400.0f, 0.0f, -1.0f, true }));
    choose (m->dbRangeBox, 3); // Wide
    choose (m->ballisticsBox, 1); // Default: the theme's ballistics again
    EXPECT_EQ (meters.calls.joinIntoString ("|"), "hold|ballistics|range -72 8|refresh");
    EXPECT_EQ (notified, 4);

    auto store = reloaded();
    EXPECT_EQ (store->peakBehavior, "Hold");
    EXPECT_EQ (store->dbRangePreset, "Wide");
    // The Default entry is stored as an empty preset name.
    EXPECT_EQ (store->ballisticsPreset, "");

    // The ballistics table, with the default for unknown names.
    const std::pair<const char*, MeterBallistics> table[] = {
        { "IEC_Digital", { 0, 0, 11.76f, 2000, false } }, { "DIN_PPM", { 5, 0, 11.76f, 1500, false } },
        { "BBC_PPM", { 10, 0, 8.57f, 2000, false } },     { "VU", { 300, 300, 0, 2000, true } },
        { "Nagra", { 7.5f, 0, 11.76f, 1500, false } },    { "DigitalPeak", { 0, 1500, 0, 2000, true } },
        { "UltraFast", { 0, 150, 0, 500, true } },        { "Slow", { 50, 3000, 0, 5000, true } },
        { "KSystem", { 0, 1000, 0, 2000, true } },        { "Unknown", { 0, 1500, 0, 2000, true } },
    };
    for (const auto& [name, ballistics] : table)
        EXPECT_EQ (GlobalSettingsDialogController::getBallisticsPreset (name), ballistics) << name;
}

TEST_F (ControllerFixture, PaletteColoursAreStoredAndStoredColoursShown)
{
    // The guard restores the process-wide palette when the test ends, because the tab writes its
    // colours into the theme.
    PaletteGuard guard;
    PaletteGuard::set ("accentSecondary", juce::Colour (0xff0000aa));
    // Colours are stored as ARGB hex text. accentSecondary is only in the theme, so its swatch
    // shows the theme colour.
    open ("<Colors accentPrimary=\"ff102030\" textBody=\"ff405060\"/>");
    auto* palette = content->getSorbelTab();
    EXPECT_EQ (palette->getColour (0), juce::Colour (0xff102030));
    EXPECT_EQ (palette->getColour (1), juce::Colour (0xff0000aa)) << "not stored: the theme's colour";
    EXPECT_EQ (palette->getColour (2), juce::Colour (0xff405060));

    int refreshes = 0;
    controller.onThemeRefreshRequested = [&] { ++refreshes; };
    // triggerClick delivers the click asynchronously, so messages are pumped until each of the
    // preset's four colours has asked for a theme refresh.
    palette->presetButtons[5].triggerClick(); // "HC Lime"
    ASSERT_TRUE (MessagePump::until ([&] { return refreshes == 4; }));

    auto store = reloaded();
    EXPECT_EQ (store->accentPrimary, 0xff13ff00u);
    EXPECT_EQ (store->accentSecondary, 0xffffffffu);
    EXPECT_EQ (store->textBody, 0xffffffffu);
    EXPECT_EQ (store->backgroundGradientBottom, 0xff000000u);
}

TEST_F (ControllerFixture, NoStoredColoursLeaveThePaletteTabOnTheThemesColours)
{
    PaletteGuard guard;
    PaletteGuard::set ("accentPrimary", juce::Colour (0xff336699));
    // An empty Colors element stores no colour. The swatch keeps the theme's colour, and the
    // reload shows zero, so filling the tab saved nothing.
    open ("<Colors/>");
    EXPECT_EQ (content->getSorbelTab()->getColour (0), juce::Colour (0xff336699));
    EXPECT_EQ (reloaded()->accentPrimary, 0u);
}
