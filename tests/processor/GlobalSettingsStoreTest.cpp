/*
 * Tests GlobalSettingsStore, which is built over a settings folder and a plug-in name and reads
 * settings.xml there once when constructed. It falls back to defaults for a missing, malformed or
 * foreign file. It clamps, snaps and migrates what it reads. A save merges only the settings this
 * store changed into whatever the file holds at that moment, so several stores over one file share
 * their changes. A failed save leaves the file as it was, and a failure is reported once through
 * errorCallback across all stores. Each test works in its own TempFolder root, so the user's real
 * settings are left alone.
 */
#include "processor/GlobalSettingsStore.h"
#include "support/DeepXml.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace
{
    // Every test works in a fresh temporary data folder; the real user's files are never touched.
    struct SettingsFolder : TempFolder
    {
        // The store is handed this folder; settings.xml inside it is the file every test reads and
        // writes.
        juce::File settingsFolder() const { return root.getChildFile ("Settings"); }
        juce::File settingsFile() const { return settingsFolder().getChildFile ("settings.xml"); }
        // Creates the Settings folder first, because replaceWithText does not make a file whose
        // parent folder is missing.
        void write (const juce::String& text) const
        {
            settingsFolder().createDirectory();
            ASSERT_TRUE (settingsFile().replaceWithText (text));
        }
    };

    // Builds a complete settings document with the XML declaration. The root carries
    // pluginName="Vyr" unless a test passes other attributes, such as another plug-in's name or a
    // version.
    juce::String settingsXml (const juce::String& body, const juce::String& rootAttributes = "pluginName=\"Vyr\"")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GlobalSettings " + rootAttributes + ">" + body + "</GlobalSettings>";
    }

    // Returns the parsed document even when parsing fails, so a caller that goes on to use it must
    // ASSERT it is non-null itself; the EXPECT here only records the failure.
    std::unique_ptr<juce::XmlElement> readBack (const juce::File& f)
    {
        auto xml = juce::XmlDocument::parse (f);
        EXPECT_NE (xml, nullptr);
        return xml;
    }
}

// Six kinds of unusable file, including nesting too deep for the parser and a folder where the
// file should be. All of them must give the same defaults as a store with no file at all.
TEST (GlobalSettingsStore, DefaultsWhenTheFileIsMissingMalformedForeignOrNotAFile)
{
    struct Case { const char* name; std::function<void (const SettingsFolder&)> prepare; };
    const Case cases[] = {
        { "missing file", [] (const SettingsFolder&) {} },
        { "malformed XML", [] (const SettingsFolder& t) { t.write ("<GlobalSettings pluginName=\"Vyr\"><General defaultZoom=\"2\""); } },
        { "foreign root", [] (const SettingsFolder& t) { t.write ("<PluginState><General defaultZoom=\"2\"/></PluginState>"); } },
        { "other plug-in", [] (const SettingsFolder& t) { t.write (settingsXml ("<General defaultZoom=\"2\"/>", "pluginName=\"Other\"")); } },
        { "nested deeper than the parser's stack", [] (const SettingsFolder& t) { t.write (deeplyNestedXml ("GlobalSettings", "pluginName=\"Vyr\"")); } },
        { "directory in its place", [] (const SettingsFolder& t) { t.settingsFile().createDirectory(); } },
    };

    for (const auto& c : cases)
    {
        SettingsFolder temp;
        c.prepare (temp);
        // The folder case and the missing case leave no file, so before stays empty for them and
        // the file-unchanged check is skipped.
        const auto before = temp.settingsFile().existsAsFile() ? temp.settingsFile().loadFileAsString() : juce::String();
        {
            // The store lives only in this inner scope, so its destructor has run by the time the
            // file is compared with what it held before.
            GlobalSettingsStore store (temp.settingsFolder(), "Vyr");
            EXPECT_EQ (store.defaultZoom, 1.0f) << c.name;
            EXPECT_EQ (store.defaultFactor, 1) << c.name;
            EXPECT_EQ (store.sliderSensitivity, 100) << c.name;
            EXPECT_EQ (store.gpuCrashGuardState, "idle") << c.name;
            EXPECT_TRUE (store.resetAutoGainOnPresetLoad) << c.name;
        }
        // A file we could not take as ours is not replaced by defaults when the store closes.
        if (before.isNotEmpty())
        {
            EXPECT_EQ (temp.settingsFile().loadFileAsString(), before) << c.name;
        }
    }
}

// Each case writes one settings body and checks how the store reads it. For example,
// sliderSensitivity 300 with no scheme reads as 150, with the "percent" scheme it stays 300, and
// percent 250 becomes 100. defaultFactor "8x" reads as 8, "0" as 1 and "32" as 16. A frame cap of
// 90 snaps to 60 and 100 to 120. The colour "0x12zz34" reads as 0x1234. The lowercase element name
// "meters" is still read, but the preset name "wide" is not recognised.
TEST (GlobalSettingsStore, ReadsClampsAndMigratesValues)
{
    struct Case
    {
        const char* body;
        std::function<void (const GlobalSettingsStore&)> check;
    };
    const Case cases[] = {
        { "<General sliderSensitivity=\"300\"/>", [] (auto& s) { EXPECT_EQ (s.sliderSensitivity, 150); } },
        { "<General sliderSensitivity=\"300\" sliderSensitivityScheme=\"percent\"/>", [] (auto& s) { EXPECT_EQ (s.sliderSensitivity, 300); } },
        { "<General sliderSensitivity=\"250\" sliderSensitivityScheme=\"percent\"/>", [] (auto& s) { EXPECT_EQ (s.sliderSensitivity, 100); } },
        { "<Oversampling defaultFactor=\"0\"/>", [] (auto& s) { EXPECT_EQ (s.defaultFactor, 1); } },
        { "<Oversampling defaultFactor=\"32\" offlineRenderFactor=\"99\"/>", [] (auto& s) { EXPECT_EQ (s.defaultFactor, 16); EXPECT_EQ (s.offlineRenderFactor.load(), 64); } },
        { "<Oversampling defaultFactor=\"abc\" offlineRenderFactor=\"-3\"/>", [] (auto& s) { EXPECT_EQ (s.defaultFactor, 1); EXPECT_EQ (s.offlineRenderFactor.load(), 0); } },
        { "<Oversampling defaultFactor=\"8x\" filterType=\"Linear Phase Steep\" offlineRenderFilterType=\"FFT Linear (High Latency)\"/>",
          [] (auto& s) { EXPECT_EQ (s.defaultFactor, 8); EXPECT_EQ (s.filterType, "Linear Phase Steep"); EXPECT_EQ (s.getOfflineRenderFilterIndex(), 17); } },
        { "<Oversampling offlineRenderFilterType=\"minimum phase\"/>", [] (auto& s) { EXPECT_EQ (s.getOfflineRenderFilterIndex(), -1); } },
        { "<General zantheon3DFrameCap=\"90\"/>", [] (auto& s) { EXPECT_EQ (s.zantheon3DFrameCap, 60); } },
        { "<General zantheon3DFrameCap=\"100\"/>", [] (auto& s) { EXPECT_EQ (s.zantheon3DFrameCap, 120); } },
        { "<General zantheon3DTimeOfDay=\"0.7\"/>", [] (auto& s) { EXPECT_EQ (s.zantheon3DLookMode, 1); } },
        { "<General zantheon3DDayMode=\"no\" zantheon3DTimeOfDay=\"0.7\"/>", [] (auto& s) { EXPECT_EQ (s.zantheon3DLookMode, 0); } },
        { "<General defaultZoom=\"9\" zantheon3DPerspective=\"-1\" resetAutoGainOnPresetLoad=\"0\"/>",
          [] (auto& s) { EXPECT_EQ (s.defaultZoom, 3.0f); EXPECT_EQ (s.zantheon3DPerspective, 0.0f); EXPECT_FALSE (s.resetAutoGainOnPresetLoad); } },
        // A number that is not finite counts as missing (NaN would pass every clamp).
        { "<General defaultZoom=\"nan\" zantheon3DPerspective=\"inf\" zantheon3DTimeOfDay=\"NaN\"/>",
          [] (auto& s) { EXPECT_EQ (s.defaultZoom, 1.0f); EXPECT_EQ (s.zantheon3DPerspective, 0.0f); EXPECT_EQ (s.zantheon3DLookMode, 0); } },
        { "<General defaultZoom=\"-inf\" zantheon3DPerspective=\"1e999\"/>",
          [] (auto& s) { EXPECT_EQ (s.defaultZoom, 1.0f); EXPECT_EQ (s.zantheon3DPerspective, 0.0f); } },
        // Numbers JUCE's own reading would overflow (and then wrap around) keep their value.
        { "<General defaultZoom=\"1e2147483648\"/><Oversampling defaultFactor=\"-2147483648\" offlineRenderFactor=\"4294967300\"/>",
          [] (auto& s) { EXPECT_EQ (s.defaultZoom, 1.0f); EXPECT_EQ (s.defaultFactor, 1); EXPECT_EQ (s.offlineRenderFactor.load(), 64); } },
        { "<Rendering openGLMode=\"Disabled\"/>", [] (auto& s) { EXPECT_EQ (s.gpuRenderer, "Software"); EXPECT_EQ (s.gpuCrashGuardState, "idle"); } },
        { "<Rendering openGLMode=\"Enabled\" openGLCrashGuardState=\"rendering\" openGLDriverInfo=\"Mesa\"/>",
          [] (auto& s) { EXPECT_EQ (s.gpuRenderer, "OpenGL"); EXPECT_EQ (s.gpuCrashGuardState, "rendering"); EXPECT_EQ (s.gpuDriverInfo, "Mesa"); } },
        { "<Colors accentPrimary=\"ff8c45\" textBody=\"\" backgroundGradientBottom=\"0x12zz34\"/>",
          [] (auto& s) { EXPECT_EQ (s.accentPrimary, 0xff8c45u); EXPECT_EQ (s.textBody, 0u); EXPECT_EQ (s.backgroundGradientBottom, 0x1234u); } },
        { "<meters dbRangePreset=\"Wide\"/>", [] (auto& s) { EXPECT_EQ (s.getMeterRange(), std::make_pair (-72.0f, 8.0f)); } },
        { "<Meters dbRangePreset=\"wide\"/>", [] (auto& s) { EXPECT_FALSE (s.getMeterRange().has_value()); } },
    };

    for (const auto& c : cases)
    {
        SettingsFolder temp;
        temp.write (settingsXml (c.body));
        // The store reads the file only when it is constructed, so each case needs a fresh folder
        // and a fresh store.
        GlobalSettingsStore store (temp.settingsFolder(), "Vyr");
        SCOPED_TRACE (c.body);
        c.check (store);
    }
}

// The file mixes settings the store knows, legacy names such as zantheon3DTimeOfDay and
// openGLMode, a setting it does not know inside a known element, and elements it does not know.
// Saving must keep what is unknown and drop a legacy attribute only when the matching setting is
// saved.
TEST (GlobalSettingsStore, SaveKeepsUnknownContentAndDropsLegacyAttributes)
{
    SettingsFolder temp;
    temp.write (settingsXml ("<General zantheon3DTimeOfDay=\"0.7\" zantheon3DBloom=\"1\" custom=\"kept\"/>"
                             "<Rendering openGLMode=\"Disabled\" openGLCrashGuardState=\"rendering\"/>"
                             "<UpdateSettings checkFrequency=\"weekly\"/>"
                             "<Colors accentPrimary=\"ff0000\"/>"
                             "<Unknown a=\"b\"/>"));
    {
        GlobalSettingsStore store (temp.settingsFolder(), "Vyr");
        // A colour of 0 is written by removing the attribute, so the saved file has no
        // accentPrimary at all.
        store.accentPrimary = 0;
        // Colours are written as bare lowercase hex with no leading zeros: 0x0000ff becomes "ff".
        store.accentSecondary = 0x0000ff;
        // The settings whose legacy attributes a save of theirs drops.
        store.zantheon3DLookMode = 1 - store.zantheon3DLookMode;
        store.sliderSensitivity = 150;
        store.gpuRenderer = "OpenGL";
        store.gpuCrashGuardState = "idle";
        EXPECT_TRUE (store.save());
        store.zantheon3DLookMode = 1 - store.zantheon3DLookMode;
        store.gpuRenderer = "Software";
        EXPECT_TRUE (store.save());
    }

    auto xml = readBack (temp.settingsFile());
    ASSERT_NE (xml, nullptr);
    int updateSettings = 0;
    for (auto* child : xml->getChildIterator())
        updateSettings += child->hasTagName ("UpdateSettings") ? 1 : 0;
    // UpdateSettings appears exactly once, so keeping unknown elements through two saves must not
    // copy them.
    EXPECT_EQ (updateSettings, 1);
    EXPECT_EQ (xml->getChildByName ("UpdateSettings")->getStringAttribute ("checkFrequency"), "weekly");
    EXPECT_EQ (xml->getChildByName ("Unknown")->getStringAttribute ("a"), "b");

    auto* general = xml->getChildByName ("General");
    EXPECT_EQ (general->getStringAttribute ("custom"), "kept");
    EXPECT_EQ (general->getStringAttribute ("zantheon3DLookMode"), "1");
    EXPECT_FALSE (general->hasAttribute ("zantheon3DTimeOfDay"));
    EXPECT_FALSE (general->hasAttribute ("zantheon3DBloom"));
    EXPECT_EQ (general->getStringAttribute ("sliderSensitivityScheme"), "percent");
    EXPECT_EQ (general->getStringAttribute ("sliderSensitivity"), "150");

    auto* rendering = xml->getChildByName ("Rendering");
    EXPECT_EQ (rendering->getStringAttribute ("gpuRenderer"), "Software");
    EXPECT_FALSE (rendering->hasAttribute ("openGLMode"));
    EXPECT_FALSE (rendering->hasAttribute ("openGLCrashGuardState"));
    EXPECT_EQ (rendering->getStringAttribute ("gpuCrashGuardState"), "idle");

    auto* colours = xml->getChildByName ("Colors");
    EXPECT_FALSE (colours->hasAttribute ("accentPrimary"));
    EXPECT_EQ (colours->getStringAttribute ("accentSecondary"), "ff");
}

// Every field is set to a value other than its default, saved, and read back by a new store over
// the same folder.
TEST (GlobalSettingsStore, RoundTripOfEveryField)
{
    SettingsFolder temp;
    {
        GlobalSettingsStore store (temp.settingsFolder(), "Vyr");
        store.ballisticsPreset = "Fast";
        // "Close" is read back through getMeterRange as -18 to 2 dB.
        store.dbRangePreset = "Close";
        store.peakBehavior = "Hold";
        store.filterType = "Linear Phase Standard";
        // The offline filter is set by name and read back as an index: "Linear Phase Smooth" gives
        // 8.
        store.setOfflineRenderFilterType ("Linear Phase Smooth");
        store.defaultZoom = 1.25f;
        store.zantheon3DLookMode = 2;
        store.zantheon3DFrameCap = 120;
        store.zantheon3DPerspective = 0.5f;
        store.defaultFactor = 4;
        store.offlineRenderFactor = 16;
        store.sliderSensitivity = 75;
        store.textBody = 0xffeeddccu;
        store.resetAutoGainOnPresetLoad = false;
        store.gpuRenderer = "OpenGL";
        store.gpuDriverInfo = "llvmpipe";
        EXPECT_TRUE (store.save());
    }
    GlobalSettingsStore store (temp.settingsFolder(), "Vyr");
    EXPECT_EQ (store.ballisticsPreset, "Fast");
    EXPECT_EQ (store.getMeterRange(), std::make_pair (-18.0f, 2.0f));
    EXPECT_EQ (store.peakBehavior, "Hold");
    EXPECT_EQ (store.filterType, "Linear Phase Standard");
    EXPECT_EQ (store.getOfflineRenderFilterIndex(), 8);
    EXPECT_EQ (store.defaultZoom, 1.25f);
    EXPECT_EQ (store.zantheon3DLookMode, 2);
    EXPECT_EQ (store.zantheon3DFrameCap, 120);
    EXPECT_EQ (store.zantheon3DPerspective, 0.5f);
    EXPECT_EQ (store.defaultFactor, 4);
    EXPECT_EQ (store.offlineRenderFactor.load(), 16);
    EXPECT_EQ (store.sliderSensitivity, 75);
    EXPECT_EQ (store.textBody, 0xffeeddccu);
    EXPECT_FALSE (store.resetAutoGainOnPresetLoad);
    EXPECT_EQ (store.gpuRenderer, "OpenGL");
    EXPECT_EQ (store.gpuDriverInfo, "llvmpipe");
}

TEST (GlobalSettingsStore, WriteFailureIsReportedOnceAcrossStores)
{
    // A regular file where the data folder should be: no user, root included, can create the folder.
    SettingsFolder temp;
    // A regular file stands where the data folder would have to be created, so no user can create
    // the Settings folder under it.
    const auto blocker = temp.root.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    const auto unwritableFolder = blocker.getChildFile ("Settings");

    std::vector<juce::String> reports;
    const auto recordReport = [&reports] (const juce::String& title, const juce::String& message, const juce::String& details)
    {
        reports.push_back (title + "|" + message + "|" + details);
    };

    {
        GlobalSettingsStore silent (unwritableFolder, "Vyr");
        silent.defaultZoom = 2.0f;
        // With no errorCallback the failure only shows in the return value. This store does not
        // use up the once-only report that the next two stores check.
        EXPECT_FALSE (silent.save()); // no callback set: nothing to report, and the flag stays unused
    }
    {
        GlobalSettingsStore first (unwritableFolder, "Vyr");
        GlobalSettingsStore second (unwritableFolder, "Vyr");
        first.errorCallback = recordReport;
        second.errorCallback = recordReport;
        first.defaultZoom = 2.0f;
        second.sliderSensitivity = 200;
        EXPECT_FALSE (first.save());
        EXPECT_FALSE (second.save());
        // The change is still pending after a failed save, so saving again tries the write again.
        // It fails again without a second report.
        EXPECT_FALSE (first.save()); // the change is still unsaved and tried again
    } // the destructors' saves fail silently

    // Three failed saves in two stores, plus the saves in their destructors, give a single report,
    // and that report comes from the first failure.
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0],
               "Unable to Save Settings|Your settings could not be saved and will be lost when the plugin closes. Vyr has not been installed properly.|"
               "Could not write to:\n" + unwritableFolder.getChildFile ("settings.xml").getFullPathName()
                   + "\n\nThe installer did not create this folder, or it is not writable by your user account. Reinstalling Vyr should fix it.");
}

// Two stores over one folder save in turn five times. The file must still parse afterwards, and
// b's 8 must win because b saved last.
TEST (GlobalSettingsStore, TwoStoresWritingInTurnLeaveAWellFormedFileLastWriterWins)
{
    SettingsFolder temp;
    GlobalSettingsStore a (temp.settingsFolder(), "Vyr");
    GlobalSettingsStore b (temp.settingsFolder(), "Vyr");
    a.defaultFactor = 2;
    b.defaultFactor = 8;
    for (int round = 0; round < 5; ++round)
    {
        EXPECT_TRUE (a.save());
        EXPECT_TRUE (b.save());
    }
    EXPECT_EQ (GlobalSettingsStore (temp.settingsFolder(), "Vyr").defaultFactor, 8);
    EXPECT_NE (readBack (temp.settingsFile()), nullptr);
}

TEST (GlobalSettingsStore, MeterPresetsAndFrameCapSnapping)
{
    std::vector<std::string> names;
    for (const auto& preset : GlobalSettingsStore::getMeterRangePresets())
        names.push_back (preset.name);
    // The preset order is part of what the test checks, not only which names exist.
    EXPECT_EQ (names, (std::vector<std::string> { "Standard", "Wide", "Normal", "Narrow", "Close" }));

    // Snapping picks the nearest of 30, 60 and 120, and a tie goes to the lower one. 45 gives 30
    // and 90 gives 60, while 91 gives 120. Values out of range go to the ends: -5 gives 30 and
    // 1000 gives 120.
    const std::pair<int, int> snaps[] = { { 45, 30 }, { 90, 60 }, { 1000, 120 }, { -5, 30 }, { 60, 60 }, { 61, 60 }, { 91, 120 } };
    for (const auto& [value, expected] : snaps)
        EXPECT_EQ (GlobalSettingsStore::snapFrameCap (value), expected) << value;
}

// Every instance has its own store over the one settings.xml. A store writes the settings it
// changed into what the file holds at that moment, takes up what the others saved, and the
// last change of a setting wins, whichever store made it.
TEST (GlobalSettingsStore, AStoreWritesOnlyWhatItChangedIntoWhatOthersSaved)
{
    SettingsFolder temp;
    // first is created before second saves, so its in-memory values start as the old defaults. Its
    // save must take in second's values rather than write back those stale ones.
    auto first = std::make_unique<GlobalSettingsStore> (temp.settingsFolder(), "Vyr");
    GlobalSettingsStore second (temp.settingsFolder(), "Vyr");

    second.defaultZoom = 2.0f;
    second.sliderSensitivity = 200;
    second.accentPrimary = 0xff123456u;
    ASSERT_TRUE (second.save());

    first->ballisticsPreset = "VU";
    ASSERT_TRUE (first->save());
    // Saving its own change to ballisticsPreset also loaded the zoom, sensitivity and colour that
    // second had saved into first's fields.
    EXPECT_EQ (first->defaultZoom, 2.0f);
    EXPECT_EQ (first->sliderSensitivity, 200);
    EXPECT_EQ (first->accentPrimary, 0xff123456u);

    // Resetting to 0 is itself a change that has to win over the 0xff123456 that first took in
    // earlier.
    second.accentPrimary = 0; // back to the theme's colour
    ASSERT_TRUE (second.save());
    first->defaultZoom = 1.25f;
    ASSERT_TRUE (first->save());
    first.reset(); // it has nothing unsaved

    // The file read back combines both stores: the preset and zoom from first, the sensitivity and
    // colour from second.
    GlobalSettingsStore reader (temp.settingsFolder(), "Vyr");
    EXPECT_EQ (reader.ballisticsPreset, "VU");
    EXPECT_EQ (reader.defaultZoom, 1.25f);
    EXPECT_EQ (reader.sliderSensitivity, 200);
    EXPECT_EQ (reader.accentPrimary, 0u);
}

// A host scan makes and releases an instance: that writes nothing, nor does a store that
// changed nothing while another rewrote the file.
TEST (GlobalSettingsStore, AStoreThatChangedNothingNeverWrites)
{
    SettingsFolder temp;
    { GlobalSettingsStore scanned (temp.settingsFolder(), "Vyr"); }
    EXPECT_FALSE (temp.settingsFile().exists());

    // As an older version or a hand wrote it: legacy names, unknown content, no declaration.
    temp.write ("<GlobalSettings pluginName=\"Vyr\"><General zantheon3DTimeOfDay=\"0.7\" sliderSensitivity=\"300\"/>"
                "<Mine a=\"b\"/></GlobalSettings>");
    // The file holds legacy names and an old sensitivity scheme that a save would rewrite. Since
    // nothing changed, the file must stay byte-for-byte the same.
    const auto handWritten = temp.settingsFile().loadFileAsString();
    { GlobalSettingsStore scanned (temp.settingsFolder(), "Vyr"); }
    EXPECT_EQ (temp.settingsFile().loadFileAsString(), handWritten);

    GlobalSettingsStore idle (temp.settingsFolder(), "Vyr");
    {
        GlobalSettingsStore other (temp.settingsFolder(), "Vyr");
        other.defaultZoom = 2.0f;
        other.sliderSensitivity = 75;
        ASSERT_TRUE (other.save());
    }
    const auto othersFile = temp.settingsFile().loadFileAsString();
    // The save succeeds without writing anything, so the values other saved are not replaced by
    // idle's older values read at construction.
    EXPECT_TRUE (idle.save());
    EXPECT_EQ (temp.settingsFile().loadFileAsString(), othersFile);
}

// A full disk, a used-up quota or a network file system that stops taking data: the save is
// a failure, the file stays as it was and the change is written once there is room again.
TEST (GlobalSettingsStore, ASaveCutShortLeavesTheFileAsItWas)
{
    SettingsFolder temp;
    temp.write (settingsXml ("<General defaultZoom=\"2\"/>"));
    const auto before = temp.settingsFile().loadFileAsString();

    GlobalSettingsStore store (temp.settingsFolder(), "Vyr");
    store.sliderSensitivity = 150;
    {
        // Only while this limit object exists does the save hit the limit. The save must then fail
        // and leave the old file in place.
        FileSizeLimit limit (5);
        ASSERT_TRUE (limit.isActive());
        EXPECT_FALSE (store.save());
    }
    EXPECT_EQ (temp.settingsFile().loadFileAsString(), before);
    // A count of exactly one entry means settings.xml alone: nothing left beside it from the
    // failed attempt.
    EXPECT_EQ (temp.settingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "a temporary file was left";

    // Once the limit is gone, the same pending change saves, and the zoom of 2 already in the file
    // is kept next to it.
    EXPECT_TRUE (store.save());
    GlobalSettingsStore reader (temp.settingsFolder(), "Vyr");
    EXPECT_EQ (reader.sliderSensitivity, 150);
    EXPECT_EQ (reader.defaultZoom, 2.0f);
}

// settings.xml linked into a synced folder stays a link; a write-protected one is not replaced.
TEST (GlobalSettingsStore, ALinkedSettingsFileIsWrittenThroughAndAProtectedOneRefused)
{
    SettingsFolder temp;
    const auto synced = temp.root.getChildFile ("Synced/settings.xml");
    synced.getParentDirectory().createDirectory();
    ASSERT_TRUE (synced.replaceWithText (settingsXml ("<General defaultZoom=\"2\"/>")));
    temp.settingsFolder().createDirectory();
    const std::filesystem::path link (temp.settingsFile().getFullPathName().toStdString());
    // The link is relative, pointing up to Synced/settings.xml next to the Settings folder, and
    // the store is given the folder that holds the link.
    std::filesystem::create_symlink ("../Synced/settings.xml", link);
    {
        GlobalSettingsStore store (temp.settingsFolder(), "Vyr");
        EXPECT_EQ (store.defaultZoom, 2.0f);
        store.sliderSensitivity = 300;
        EXPECT_TRUE (store.save());
    }
    // After the save the path is still a link, and the new sensitivity reached the target through
    // it.
    EXPECT_TRUE (std::filesystem::is_symlink (link));
    EXPECT_EQ (GlobalSettingsStore (temp.settingsFolder(), "Vyr").sliderSensitivity, 300);

    // Making the link target read-only must make the save fail. The target keeps its content and
    // its 0444 mode, and the link is not swapped for a regular file.
    ASSERT_EQ (::chmod (synced.getFullPathName().toRawUTF8(), 0444), 0);
    const auto before = synced.loadFileAsString();
    {
        GlobalSettingsStore store (temp.settingsFolder(), "Vyr");
        store.sliderSensitivity = 50;
        EXPECT_FALSE (store.save());
    }
    EXPECT_EQ (synced.loadFileAsString(), before);
    struct stat info {};
    ASSERT_EQ (::stat (synced.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0444u);
    EXPECT_TRUE (std::filesystem::is_symlink (link));
}

// Another version's values (or a hand edit) beyond this version's ranges stay as their text
// stands when a store saves a setting of its own: an OpenGL editor opening changes the crash
// guard's state and nothing else.
TEST (GlobalSettingsStore, ASaveLeavesTheTextOfEverySettingItDidNotChange)
{
    SettingsFolder temp;
    // Several values lie outside this store's ranges or are names it does not know, for example
    // zoom 4.0, factor 32 and renderer "Vulkan". A version of 7 sits on the root, and legacy
    // attributes are present too.
    temp.write (settingsXml ("<General defaultZoom=\"4.0\" zantheon3DLookMode=\"4\" zantheon3DFrameCap=\"144\" sliderSensitivity=\"125\" "
                             "zantheon3DTimeOfDay=\"0.7\" resetAutoGainOnPresetLoad=\"no\"/>"
                             "<Oversampling defaultFactor=\"32\" offlineRenderFactor=\"128\" filterType=\"Future Filter\"/>"
                             "<Colors accentPrimary=\"0xFF00ff00\"/>"
                             "<Rendering gpuRenderer=\"Vulkan\" gpuCrashGuardState=\"idle\" openGLDriverInfo=\"Mesa 9\"/>",
                             "pluginName=\"Vyr\" version=\"7\""));
    const auto before = readBack (temp.settingsFile());
    ASSERT_NE (before, nullptr);
    {
        GlobalSettingsStore store (temp.settingsFolder(), "Vyr");
        // The crash guard state is the only setting this store changes, so it should be the only
        // attribute that differs after the save.
        store.gpuCrashGuardState = "rendering";
        ASSERT_TRUE (store.save());
    }
    const auto after = readBack (temp.settingsFile());
    ASSERT_NE (after, nullptr);

    // Every element and attribute as it was, but the one the store changed.
    before->getChildByName ("Rendering")->setAttribute ("gpuCrashGuardState", "rendering");
    EXPECT_TRUE (after->isEquivalentTo (before.get(), false))
        << "before (with the change): " << before->toString() << "\nafter: " << after->toString();
}
