// settings.xml is shared by every instance on the machine: instances in other processes (hosts
// that run plug-ins apart, two hosts at once) and in the other plug-in format (a copy of the
// same code beside this one in one host). Another process here is vyr_settings_saver, which
// holds a store and an update checker's settings as an instance does.

#include "processor/GlobalSettingsStore.h"
#include "settings-window/UpdateSettings.h"

#include "support/PipedProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
    struct SettingsFolder : TempFolder
    {
        SettingsFolder() { folder().createDirectory(); }
        juce::File folder() const { return root.getChildFile ("Settings"); }
        juce::File file() const { return folder().getChildFile ("settings.xml"); }
    };

    /** Another instance in a process of its own. */
    struct OtherProcess : PipedProcess
    {
        explicit OtherProcess (const SettingsFolder& settings)
            : PipedProcess ({ VYR_SETTINGS_SAVER, settings.folder().getFullPathName().toStdString() }) {}
    };

    /** Where a setting stands in the file, read as its text. */
    struct StoredSetting
    {
        const char* section;
        const char* attribute;
        std::vector<const char*> values; // taken in turn, so that every round changes it

        juce::String read (const juce::File& file) const
        {
            const auto document = juce::XmlDocument::parse (file);
            const auto* element = document != nullptr ? document->getChildByName (section) : nullptr;
            return element != nullptr ? element->getStringAttribute (attribute) : juce::String ("<missing>");
        }
    };
}

// Two processes each change a setting of their own and save at the same moment, round after
// round: both changes are in the file every time, and both saves say so.
TEST (SettingsFileLock, ProcessesSavingAtOnceKeepEachOthersChanges)
{
    constexpr int rounds = 40;
    const std::pair<StoredSetting, StoredSetting> pairs[] = {
        { { "Oversampling", "defaultFactor", { "2", "4", "8", "16" } },
          { "General", "sliderSensitivity", { "50", "75", "150", "200", "300" } } },
        // The GPU crash guard (an OpenGL editor opening) beside the update checker's frequency.
        { { "Rendering", "gpuCrashGuardState", { "rendering", "idle" } },
          { "UpdateSettings", "updateCheckFrequency", { "1", "2", "0" } } },
    };

    for (const auto& [first, second] : pairs)
    {
        SCOPED_TRACE (juce::String (first.attribute) + " and " + second.attribute);
        SettingsFolder settings;
        OtherProcess a (settings), b (settings);
        ASSERT_TRUE (a.isStarted() && b.isStarted());

        int lostRounds = 0;
        for (int round = 0; round < rounds; ++round)
        {
            const auto* firstValue = first.values[(size_t) round % first.values.size()];
            const auto* secondValue = second.values[(size_t) round % second.values.size()];
            ASSERT_TRUE (a.send (std::string ("set ") + first.attribute + " " + firstValue));
            ASSERT_TRUE (b.send (std::string ("set ") + second.attribute + " " + secondValue));
            ASSERT_EQ (a.readLine(), "saved") << "round " << round;
            ASSERT_EQ (b.readLine(), "saved") << "round " << round;

            const bool both = first.read (settings.file()) == firstValue && second.read (settings.file()) == secondValue;
            lostRounds += both ? 0 : 1;
        }
        EXPECT_EQ (lostRounds, 0) << "of " << rounds << " rounds lost a change that was reported saved";
    }
}

// A writer that keeps the lock (stopped in a debugger, on a hung network share) makes a save
// fail after a bounded wait instead of hanging the host's thread; the change stays unsaved and
// goes in once the lock is free. A holder that dies leaves no lock behind.
TEST (SettingsFileLock, AStuckHolderFailsASaveInBoundedTimeAndADeadOneHoldsNothing)
{
    struct Holder
    {
        const char* name;
        std::function<std::function<void()> (const SettingsFolder&)> hold; // returns what lets go
    };
    const Holder holders[] = {
        { "another process, killed",
          [] (const SettingsFolder& settings) -> std::function<void()>
          {
              auto process = std::make_shared<OtherProcess> (settings);
              EXPECT_TRUE (process->send ("hold"));
              EXPECT_EQ (process->readLine(), "held");

              // What the user of a third instance sees (in a process of its own: a failed
              // settings save is reported once a process).
              OtherProcess third (settings);
              EXPECT_TRUE (third.send ("set defaultFactor 4"));
              EXPECT_EQ (third.readLine(), "failed, reported: Unable to Save Settings|Your settings could not be saved: another "
                                           "instance of Vyr is still saving them. Your change stays in effect and is saved with "
                                           "your next change, or when the plugin closes.");
              return [process] { process->kill(); };
          } },
        // The other plug-in format in the same host: a copy of this code, whose own in-process
        // lock this one never sees, holding the folder's lock.
        { "another copy of the code in this process",
          [] (const SettingsFolder& settings) -> std::function<void()>
          {
              const int folder = ::open (settings.folder().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
              EXPECT_EQ (::flock (folder, LOCK_EX | LOCK_NB), 0);
              return [folder] { ::close (folder); };
          } },
    };

    for (const auto& holder : holders)
    {
        SCOPED_TRACE (holder.name);
        SettingsFolder settings;
        GlobalSettingsStore store (settings.folder(), "Vyr");
        UpdateSettings updates (settings.file());

        auto letGo = holder.hold (settings);
        store.defaultFactor = 4;
        EXPECT_FALSE (store.save());
        EXPECT_TRUE (store.hasUnsavedChanges());
        EXPECT_FALSE (updates.setCheckFrequency (1));
        EXPECT_FALSE (settings.file().exists());

        letGo();
        EXPECT_TRUE (store.save());
        EXPECT_TRUE (updates.setCheckFrequency (1));
        EXPECT_EQ (GlobalSettingsStore (settings.folder(), "Vyr").defaultFactor, 4);
        EXPECT_EQ (UpdateSettings (settings.file()).getCheckFrequency(), 1);
    }
}
