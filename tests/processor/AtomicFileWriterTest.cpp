// How a user's file is replaced, as seen from the folder it lives in: what a save cut short
// by a crash left beside it, and who may write the file once it is replaced.

#include "processor/AtomicFileWriter.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

namespace
{
    /** Sets a file's (or a link's own) modification time to this many seconds ago. */
    bool age (const juce::File& file, time_t seconds)
    {
        const timespec times[2] = { { ::time (nullptr) - seconds, 0 }, { ::time (nullptr) - seconds, 0 } };
        return ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, AT_SYMLINK_NOFOLLOW) == 0;
    }

    bool createFile (const juce::File& file)
    {
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return fd >= 0 && ::write (fd, "cut short", 9) == 9 && ::close (fd) == 0;
    }

    bool existsAsAnything (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
    }
}

// Temporary files of earlier saves that a crash or a kill cut short: a later save of the same
// target removes those untouched for an hour, and nothing else (a save in progress in another
// process, other targets' files, look-alikes, folders, links).
TEST (AtomicFileWriter, ASaveRemovesItsTargetsStaleTemporaryFilesAndNothingElse)
{
    constexpr time_t twoHours = 2 * 60 * 60;
    const std::string longName = std::string (245, 'n') + ".preset"; // 252 bytes: its temporary files' names are cut
    struct Case { std::string target, entry; enum { file, folder, link } kind; time_t ageSeconds; bool removed; };
    const Case cases[] = {
        { "Warm Tape.preset", ".Warm Tape.preset.Ab12Cd", Case::file, twoHours, true },
        { "settings.xml", ".settings.xml.q9ZZ0a", Case::file, twoHours, true },
        { longName, "." + longName.substr (0, 247) + ".Ab12Cd", Case::file, twoHours, true },
        { "Warm Tape.preset", ".Warm Tape.preset.Xy34Zw", Case::file, 60, false }, // another process's save in progress
        { "Warm Tape.preset", ".Warm Tape.preset.Ab12C", Case::file, twoHours, false },
        { "Warm Tape.preset", ".Warm Tape.preset.Ab12Cd7", Case::file, twoHours, false },
        { "Warm Tape.preset", ".Warm Tape.preset.Ab-2Cd", Case::file, twoHours, false },
        { "Warm Tape.preset", ".Other.preset.Ab12Cd", Case::file, twoHours, false },
        { "Warm Tape.preset", "Warm Tape.preset.Ab12Cd", Case::file, twoHours, false },
        { "Warm Tape.preset", ".Warm Tape.preset", Case::file, twoHours, false },
        { "Warm Tape.preset", ".Warm Tape.preset.Qq12Cd", Case::folder, twoHours, false },
        { "Warm Tape.preset", ".Warm Tape.preset.Lk12Cd", Case::link, twoHours, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entry.substr (0, 40));
        TempFolder folder;
        const auto target = folder.root.getChildFile (juce::String::fromUTF8 (c.target.c_str()));
        ASSERT_TRUE (AtomicFileWriter::writeText (target, "old"));
        const auto entry = folder.root.getChildFile (juce::String::fromUTF8 (c.entry.c_str()));
        if (c.kind == Case::file)
            ASSERT_TRUE (createFile (entry)); // JUCE's writers add to the name, which may not fit
        else if (c.kind == Case::folder)
            ASSERT_TRUE (entry.createDirectory());
        else
            std::filesystem::create_symlink (target.getFullPathName().toStdString(), entry.getFullPathName().toStdString());
        ASSERT_TRUE (age (entry, c.ageSeconds));

        ASSERT_TRUE (AtomicFileWriter::writeText (target, "new"));
        EXPECT_EQ (target.loadFileAsString(), "new");
        EXPECT_EQ (existsAsAnything (entry), ! c.removed);
    }
}

// A file shared by a group (presets of a studio's "audio" group, mode 664) stays the group's
// when one of its members saves it, and keeps its owner where the saver may set it.
TEST (AtomicFileWriter, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other users and groups needs root";

    constexpr uid_t owner = 4321, member = 4324;
    constexpr gid_t sharedGroup = 4322, membersOwnGroup = 4323;
    struct Case { const char* name; bool saveAsMember; uid_t expectedOwner; };
    const Case cases[] = {
        { "saved by a user who may set the owner", false, owner },
        { "saved by another member of the file's group", true, member },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempFolder temp;
        const auto folder = temp.root.getChildFile ("Shared Presets");
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), 0, sharedGroup), 0);
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0775), 0);
        ASSERT_EQ (::chmod (temp.root.getFullPathName().toRawUTF8(), 0755), 0);
        const auto preset = folder.getChildFile ("Bus Glue.preset");
        ASSERT_TRUE (preset.replaceWithText ("old"));
        ASSERT_EQ (::chown (preset.getFullPathName().toRawUTF8(), owner, sharedGroup), 0);
        ASSERT_EQ (::chmod (preset.getFullPathName().toRawUTF8(), 0664), 0);

        if (c.saveAsMember)
        {
            // A process of its own, as the other member's host: its user, its own group first.
            const pid_t child = ::fork();
            if (child == 0)
            {
                const gid_t groups[] = { sharedGroup };
                const bool switched = ::setgroups (1, groups) == 0 && ::setgid (membersOwnGroup) == 0 && ::setuid (member) == 0;
                ::_exit (switched && AtomicFileWriter::writeText (preset, "new") ? 0 : 1);
            }
            int status = -1;
            ASSERT_EQ (::waitpid (child, &status, 0), child);
            ASSERT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "the member's save failed";
        }
        else
        {
            ASSERT_TRUE (AtomicFileWriter::writeText (preset, "new"));
        }

        struct stat info {};
        ASSERT_EQ (::stat (preset.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (preset.loadFileAsString(), "new");
        EXPECT_EQ (info.st_uid, c.expectedOwner);
        EXPECT_EQ (info.st_gid, sharedGroup);
        EXPECT_EQ (info.st_mode & 07777, 0664u);
    }
}
