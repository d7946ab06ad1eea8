// The settings tabs on their own: what each reports, the texts it shows and its layout.

#include "PaletteGuard.h"
#include "settings-window/AboutTab.h"
#include "settings-window/GPUSettingsTab.h"
#include "settings-window/GeneralSettingsTab.h"
#include "settings-window/HelpTab.h"
#include "settings-window/MeterSettingsTab.h"
#include "settings-window/OversamplingSettingsTab.h"
#include "settings-window/SorbelSettingsTab.h"

#include <gtest/gtest.h>

namespace
{
    // The tabs take these look-and-feels by reference. Declaring Looks before each tab makes it
    // outlive the tab.
    struct Looks
    {
        GlobalSettingsLAF::ComboBoxLookAndFeel combo;
        GlobalSettingsLAF::ButtonLookAndFeel button;
        GlobalSettingsLAF::SliderLookAndFeel slider;
    };

    void choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }
}

TEST (GeneralSettingsTab, SetAsDefaultTakesTheCurrentZoom)
{
    Looks looks;
    GeneralSettingsTab tab (looks.combo, looks.button);
    std::vector<float> reported;
    tab.onDefaultZoomChanged = [&] (float z) { reported.push_back (z); };

    // The label shows the current zoom as a percent: 1.25 becomes "125%".
    tab.setCurrentZoom (1.25f);
    EXPECT_EQ (tab.currentZoomLabel.getText(), "Current Zoom: 125%");
    // Calling onClick directly runs synchronously, like setAsDefault. A zoom of 1.25 matches no
    // preset, so entry 1 ("Custom") is selected and 1.25 is reported.
    tab.setAsDefaultButton.onClick();
    EXPECT_EQ (tab.defaultZoomBox.getSelectedId(), 1);
    EXPECT_FLOAT_EQ (reported.back(), 1.25f);

    tab.setCurrentZoom (1.5f);
    tab.setAsDefault();
    EXPECT_EQ (tab.defaultZoomBox.getSelectedId(), 12);
    EXPECT_EQ (tab.defaultZoomBox.getText(), "150%");
    EXPECT_FLOAT_EQ (reported.back(), 1.5f);

    // "Custom" reports the last custom zoom; a text without a number gives zoom 0.
    choose (tab.defaultZoomBox, 1);
    EXPECT_FLOAT_EQ (reported.back(), 1.25f);
    // setAsDefault reads the zoom back from the label's text, so a label without a number reports
    // 0.
    tab.currentZoomLabel.setText ("Current Zoom: ?", juce::dontSendNotification);
    tab.setAsDefault();
    EXPECT_FLOAT_EQ (reported.back(), 0.0f);

    std::vector<int> percents;
    tab.onSliderSensitivityChanged = [&] (int p) { percents.push_back (p); };
    // Entries 1 to 7 report these percents in order. Item index 6 is entry 7's text.
    for (int id = 1; id <= 7; ++id)
        choose (tab.sensitivityBox, id);
    EXPECT_EQ (percents, (std::vector<int> { 50, 75, 100, 150, 200, 300, 400 }));
    EXPECT_EQ (tab.sensitivityBox.getItemText (6), "4x (Precise)");

    // At the 300 by 316 tab size from the window's layout, the controls take these fixed bounds.
    tab.setSize (300, 316);
    EXPECT_EQ (tab.setAsDefaultButton.getBounds(), juce::Rectangle<int> (130, 30, 120, 28));
    EXPECT_EQ (tab.sensitivityBox.getBounds(), juce::Rectangle<int> (130, 146, 170, 28));
    EXPECT_EQ (tab.resetAutoGainToggle.getBounds(), juce::Rectangle<int> (130, 224, 150, 28));
}

TEST (MeterSettingsTab, EntriesReportTheStoredNames)
{
    Looks looks;
    MeterSettingsTab tab (looks.combo);
    juce::StringArray reported;
    tab.onBallisticsPresetChanged = [&] (const juce::String& n) { reported.add ("b:" + n); };
    tab.onDbRangeChanged = [&] (const juce::String& n) { reported.add ("r:" + n); };
    tab.onPeakBehaviorChanged = [&] (const juce::String& n) { reported.add ("p:" + n); };

    // The tab reports stored names, not display texts. Entry 11, shown as "Swiss Field PPM",
    // reports its stored name, and entry 1 (Default) reports an empty name.
    choose (tab.ballisticsBox, 11);
    choose (tab.ballisticsBox, 7);
    choose (tab.ballisticsBox, 1);
    choose (tab.dbRangeBox, 3);
    choose (tab.peakBehaviorBox, 2);
    EXPECT_EQ (reported.joinIntoString ("|"), "b:Nagra|b:IEC_Digital|b:|r:Wide|p:FollowBallistics");

    EXPECT_EQ (tab.ballisticsBox.getItemText (10), "Swiss Field PPM");
    const char* ranges[] = { "Standard (-60 to +0)", "Wide (-72 to +8)", "Normal (-54 to +6)", "Narrow (-36 to +4)",
                             "Close (-18 to +2)" };
    // Items 1 to 5 are checked, so item 0 is left out of this list.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (tab.dbRangeBox.getItemText (i + 1), ranges[i]);
}

TEST (OversamplingSettingsTab, OfflineFactorsFollowTheOfflineFilter)
{
    Looks looks;
    OversamplingSettingsTab tab (looks.combo, looks.slider, looks.button);
    std::vector<int> factors;
    juce::StringArray filters;
    tab.onOfflineFactorChanged = [&] (int f) { factors.push_back (f); };
    tab.onOfflineFilterTypeChanged = [&] (const juce::String& n) { filters.add (n); };

    // With the initial filters there are six offline factors. A linear-phase realtime filter with
    // the offline filter set to "Use Realtime" adds two more.
    EXPECT_EQ (tab.offlineFactorBox.getNumItems(), 6);
    choose (tab.filterTypeBox, 4); // realtime "Linear Phase Steep", offline "Use Realtime"
    EXPECT_EQ (tab.offlineFactorBox.getNumItems(), 8);
    choose (tab.offlineFactorBox, 7);
    EXPECT_EQ (factors.back(), 32);

    // Choosing the minimum-phase offline filter withdraws 32x and 64x. The chosen 32 drops to 16
    // and is reported again.
    choose (tab.offlineFilterBox, 2); // "Minimum Phase": 32x and 64x withdrawn
    EXPECT_EQ (factors.back(), 16);
    EXPECT_EQ (tab.offlineFactorBox.getNumItems(), 6);
    EXPECT_EQ (tab.offlineFactorBox.getText(), "16x");

    choose (tab.offlineFactorBox, 1);
    // Offline factor entry 1 reports 0, and offline filter entry 1 reports an empty name.
    EXPECT_EQ (factors.back(), 0);
    choose (tab.offlineFilterBox, 1);
    EXPECT_EQ (filters.joinIntoString ("|"), "Minimum Phase|");

    tab.isAudioUnit = false;
    choose (tab.offlineFactorBox, 3);
    // The warning is only recomputed on this call, so it must follow any change of isAudioUnit. It
    // shows only when the flag is set.
    tab.updateWarningVisibility();
    EXPECT_FALSE (tab.audioUnitWarning.isVisible());
    tab.isAudioUnit = true;
    tab.updateWarningVisibility();
    EXPECT_TRUE (tab.audioUnitWarning.isVisible());
}

TEST (OversamplingSettingsTab, InformationText)
{
    Looks looks;
    OversamplingSettingsTab tab (looks.combo, looks.slider, looks.button);
    // The latency in milliseconds is samples over rate: 960 / 48000 gives 20.0ms, and 2 × 48 gives
    // 96.0kHz.
    tab.updateInfoText (48000.0, 2, 960);
    EXPECT_EQ (tab.infoLabel.getText(), "Sample Rate: 48.0kHz\nOversampling Factor: 2x (96.0kHz)\n"
                                        "Stopband Attenuation: ~140 dB\nTotal Plugin Latency: 960 samples (20.0ms)");
    choose (tab.filterTypeBox, 5);
    // Filter entry 5 at factor 1 shows attenuation "N/A", and 882 / 44100 again gives 20.0ms.
    tab.updateInfoText (44100.0, 1, 882);
    EXPECT_EQ (tab.infoLabel.getText(), "Sample Rate: 44.1kHz\nOversampling Factor: 1x (44.1kHz)\n"
                                        "Stopband Attenuation: N/A\nTotal Plugin Latency: 882 samples (20.0ms)");
    // Rates below 1 kHz are printed in Hz, while 4 × 800 is printed as 3.2kHz. The same filter at
    // factor 4 reports ~180 dB.
    tab.updateInfoText (800.0, 4, 0);
    EXPECT_TRUE (tab.infoLabel.getText().startsWith ("Sample Rate: 800Hz\nOversampling Factor: 4x (3.2kHz)\n"
                                                     "Stopband Attenuation: ~180 dB"));
}

TEST (GPUSettingsTab, DriverTextSplitAtBarsAndStatusTexts)
{
    Looks looks;
    GPUSettingsTab tab (looks.combo);
    tab.setSize (300, 316);

    // The text is split at the bars and each part is trimmed. A fourth part is dropped.
    tab.setDriverInfo ("  Mesa |llvmpipe (LLVM 15.0.6, 256 bits)| 4.5 (Core Profile) Mesa 22.3.6 | extra");
    EXPECT_EQ (tab.vendorValue.getText(), "Mesa");
    EXPECT_EQ (tab.rendererValue.getText(), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ (tab.versionValue.getText(), "4.5 (Core Profile) Mesa 22.3.6");
    EXPECT_EQ (tab.versionValue.getBounds().getY(), 187);

    // With a single part, renderer and version fall back to "Unknown".
    tab.setDriverInfo ("Just a vendor");
    EXPECT_EQ (tab.vendorValue.getText(), "Just a vendor");
    EXPECT_EQ (tab.rendererValue.getText(), "Unknown");
    EXPECT_EQ (tab.versionValue.getText(), "Unknown");

    tab.setDriverInfo ("Apple Metal");
    EXPECT_FALSE (tab.versionCaption.isVisible());
    // Another one-part text hides the version caption. An empty text hides the vendor caption too,
    // and the status row moves up to y 97.
    tab.setDriverInfo ({});
    EXPECT_FALSE (tab.vendorCaption.isVisible());
    EXPECT_EQ (tab.statusValue.getY(), 97);

    // Renderer names match case-sensitively, so "opengl" and the empty name both give "Unknown".
    const std::pair<const char*, const char*> statuses[] = {
        { "Software", "Software (CPU)" }, { "OpenGL", "OpenGL (Active)" }, { "Metal", "Metal (Active)" },
        { "", "Unknown" },                { "opengl", "Unknown" },
    };
    for (const auto& [name, text] : statuses)
    {
        tab.setActiveRenderer (name);
        EXPECT_EQ (tab.statusValue.getText(), text) << name;
    }

    juce::String reported;
    tab.onRendererChanged = [&] (const juce::String& n) { reported = n; };
    choose (tab.rendererBox, 2);
    EXPECT_EQ (reported, "OpenGL");
    EXPECT_EQ (tab.getRendererEntry ("Metal"), 3);
    // A renderer not in the list maps to entry 1.
    EXPECT_EQ (tab.getRendererEntry ("Direct2D"), 1);
}

TEST (SorbelSettingsTab, PresetsSetTheColoursAndReportThemInOrder)
{
    PaletteGuard palette;
    // A theme with an accent but without "textBody": the theme's accent, the window's text colour.
    PaletteGuard::set ("accentPrimary", juce::Colour (0xff224466));
    PaletteGuard::set ("textBody", std::nullopt);
    Looks looks;
    const SorbelSettingsTab::DefaultPalette defaults { 0xffd74949, 0xff3fbad8, 0xff5d6668, 0xff110808 };
    SorbelSettingsTab tab (looks.combo, looks.button, defaults);
    EXPECT_EQ (tab.getColour (0), juce::Colour (0xff224466));
    EXPECT_EQ (tab.getColour (2), juce::Colour (0xff5d6668));

    juce::StringArray reported;
    tab.onPrimaryChanged = [&] (juce::Colour c) { reported.add ("p" + c.toDisplayString (true)); };
    tab.onSecondaryChanged = [&] (juce::Colour c) { reported.add ("s" + c.toDisplayString (true)); };
    tab.onTextChanged = [&] (juce::Colour c) { reported.add ("t" + c.toDisplayString (true)); };
    tab.onBackgroundChanged = [&] (juce::Colour c) { reported.add ("b" + c.toDisplayString (true)); };

    EXPECT_EQ (tab.presetButtons[5].getButtonText(), "HC Lime");
    // A preset reports its colours in the fixed order primary, secondary, text, background. It
    // also writes them into the theme palette before returning.
    tab.presetButtons[5].onClick();
    EXPECT_EQ (reported.joinIntoString ("|"), "pFF13FF00|sFFFFFFFF|tFFFFFFFF|bFF000000");

    EXPECT_EQ (Theme::ThemeManager::getInstance().global.palette["accentPrimary"], juce::Colour (0xff13ff00))
        << "the theme follows at once";

    reported.clear();
    // Preset 0 reports exactly the default palette given to the constructor.
    tab.presetButtons[0].onClick();
    EXPECT_EQ (reported.joinIntoString ("|"), "pFFD74949|sFF3FBAD8|tFF5D6668|bFF110808");

    // The swatches show the colours; paint them and read them back.
    tab.setSize (300, 316);
    tab.setTextColour (juce::Colour (0xff123456));
    juce::Image image (juce::Image::ARGB, 300, 316, true);
    juce::Graphics g (image);
    tab.paint (g);
    // The text swatch's inner pixel shows the colour given to setTextColour once painted.
    EXPECT_EQ (image.getPixelAt (130 + 24, 76 + 12), juce::Colour (0xff123456));
    EXPECT_EQ (tab.presetButtons[7].getBounds(), juce::Rectangle<int> (95, 268, 85, 28));
}

TEST (HelpAndAboutTabs, LinksAndTexts)
{
    HelpTab help;
    help.setSize (300, 316);
    help.setLinks ("https://a.example/manual", "https://a.example/flow", "https://a.example/support/");
    auto* manual = help.manualLink.get();
    // A second setLinks reuses the same link component and only changes its address.
    help.setLinks ("https://b.example/manual", "https://b.example/flow", "https://b.example/support/");
    EXPECT_EQ (help.manualLink.get(), manual);
    EXPECT_EQ (help.manualLink->getAddress(), "https://b.example/manual");
    EXPECT_EQ (help.bugReportLink->getButtonText(), "Bug Reporting");
    EXPECT_EQ (help.bugReportLink->getY(), 150);

    AboutTab about;
    about.setSize (300, 316);
    about.setAboutInfo ("1.1.2", "Orvane", "https://orvane.audio", "Dec 14 2026");
    // The version gets a "Version " prefix and the build date a "Built on " prefix. The notice
    // carries the build date's year followed by the vendor name passed in.
    EXPECT_EQ (about.versionLabel.getText(), "Version 1.1.2");
    EXPECT_EQ (about.buildLabel.getText(), "Built on Dec 14 2026");
    EXPECT_TRUE (about.noticeLabel.getText().contains ("2026 Orvane"));
    // Linux is no system the tab names; a test binary is no plug-in format.
    EXPECT_EQ (about.systemLabel.getText(), "Unknown OS | x86_64 | Unknown");
    EXPECT_EQ (AboutTab::getFormatName (juce::AudioProcessor::wrapperType_VST3), "VST3");
    EXPECT_EQ (AboutTab::getFormatName (juce::AudioProcessor::wrapperType_AAX), "AAX");
    EXPECT_EQ (AboutTab::getOperatingSystemName (juce::SystemStats::Windows11), "Windows 11");
    EXPECT_EQ (about.webLink->getY(), 170);

    // With an empty build date, the build label is empty and the notice has no digits at all.
    about.setAboutInfo ("1.1.2", "Orvane", "https://orvane.audio", "");
    EXPECT_EQ (about.buildLabel.getText(), "");
    EXPECT_FALSE (about.noticeLabel.getText().containsAnyOf ("0123456789"));

    // Without a logo no separator line; with one the rows move down by 100.
    juce::Image plain (juce::Image::ARGB, 300, 316, true);
    {
        juce::Graphics g (plain);
        about.paint (g);
    }
    // Without a logo, nothing is painted at y 120.
    EXPECT_EQ (plain.getPixelAt (150, 120).getAlpha(), 0);
    about.setLogo (std::make_unique<juce::DrawableRectangle>());
    EXPECT_EQ (about.versionLabel.getY(), 130);
    juce::Image withLogo (juce::Image::ARGB, 300, 316, true);
    {
        juce::Graphics g (withLogo);
        about.paint (g);
    }
    // With a logo, the separator line is painted opaque white at y 120.
    EXPECT_EQ (withLogo.getPixelAt (150, 120), juce::Colour (0xffffffff));
}
