// Links and "Show Preset Folder" start xdg-open from inside the host: the launch must leave no
// zombie process behind in the host, must hand over its arguments as they are and must not
// pass on the host's descriptors. A stand-in xdg-open on PATH records its process id and the
// arguments it got.

#include "editor/BrowserLauncher.h"
#include "editor/DetachedProcess.h"
#include "editor/MenuController.h"
#include "processor/FrameworkProcessor.h"

#include "support/CloseRangeRefusal.h"
#include "support/RaisedDescriptorLimit.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
    /** Puts a script named xdg-open first on PATH while it lives. */
    struct StandInXdgOpen
    {
        StandInXdgOpen()
        {
            const auto script = folder.root.getChildFile ("xdg-open");
            script.replaceWithText ("#!/bin/sh\n"
                                    "out=\"$(dirname \"$0\")/call\"\n"
                                    "printf '%s\\n' \"$$\" \"$@\" > \"$out.part\"\n"
                                    "mv \"$out.part\" \"$out\"\n",
                                    false, false, "\n");
            script.setExecutePermission (true);
            previousPath = std::getenv ("PATH");
            ::setenv ("PATH", (folder.root.getFullPathName().toStdString() + ":" + previousPath).c_str(), 1);
        }

        ~StandInXdgOpen() { ::setenv ("PATH", previousPath.c_str(), 1); }

        /** The stand-in's process id and arguments, once it has run (empty after 30 s without). */
        juce::StringArray waitForCall() const
        {
            const auto call = folder.root.getChildFile ("call");
            for (int i = 0; i < 3000 && ! call.existsAsFile(); ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            juce::StringArray lines;
            lines.addLines (call.loadFileAsString().trimEnd());
            return lines;
        }

        TempFolder folder;
        std::string previousPath;
    };

    /** State letter and parent of a process, read from /proc; state 0 when it is gone. */
    struct ProcessState
    {
        char state = 0;
        int parent = 0;
    };

    ProcessState stateOf (int pid)
    {
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        // "pid (name) S ppid ...": the name may hold spaces and parentheses.
        const auto afterName = stat.fromLastOccurrenceOf (")", false, false).trim();
        if (afterName.isEmpty())
            return {};
        return { (char) afterName[0], afterName.substring (1).trim().getIntValue() };
    }

    /** Waits until the process has ended (gone, or a zombie), for at most 30 s. */
    ProcessState afterItEnded (int pid)
    {
        auto s = stateOf (pid);
        for (int i = 0; i < 3000 && s.state != 0 && s.state != 'Z'; ++i)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
            s = stateOf (pid);
        }
        return s;
    }

    int zombieChildren()
    {
        int count = 0;
        for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false, "[0-9]*"))
        {
            const auto s = stateOf (entry.getFileName().getIntValue());
            count += (s.state == 'Z' && s.parent == (int) ::getpid()) ? 1 : 0;
        }
        return count;
    }

    /** Whatever launched the stand-in: it got exactly the expected arguments, and once it
        ended it is no zombie child of this process (nor is anything else this process started). */
    void expectLaunchedWithoutZombie (const StandInXdgOpen& standIn, const juce::StringArray& expectedArguments)
    {
        auto call = standIn.waitForCall();
        ASSERT_GE (call.size(), 1) << "xdg-open was not started";
        const int pid = call[0].getIntValue();
        call.remove (0);
        EXPECT_EQ (call, expectedArguments);

        const auto ended = afterItEnded (pid);
        EXPECT_FALSE (ended.state == 'Z' && ended.parent == (int) ::getpid()) << "xdg-open was left a zombie of the host";
        EXPECT_EQ (zombieChildren(), 0);
    }
}

TEST (ProgramLaunch, LinksAndThePresetFolderLeaveNoZombieInTheHost)
{
    StandInXdgOpen standIn;
    const juce::String address ("https://orvane.audio/help?topic=a&b=c;d#e");
    EXPECT_TRUE (BrowserLauncher::open (address));
    expectLaunchedWithoutZombie (standIn, { address });

    TempHome home;
    FrameworkProcessor processor;
    TopBarButtonLookAndFeel look;
    MenuController menus (processor, look);
    juce::File (standIn.folder.root.getChildFile ("call")).deleteFile();
    menus.showPresetFolder();
    expectLaunchedWithoutZombie (standIn, { processor.getPresetManager()->getPresetFolder().getFullPathName() });
}

// The arguments arrive as they are, and the launch says whether the program could be started.
TEST (ProgramLaunch, ReportsWhetherTheProgramStarted)
{
    StandInXdgOpen standIn;
    EXPECT_TRUE (DetachedProcess::start ({ "xdg-open", "a b", "'c'", "$(d)" }));
    expectLaunchedWithoutZombie (standIn, { "a b", "'c'", "$(d)" });

    const auto notRunnable = standIn.folder.root.getChildFile ("plain-file");
    notRunnable.replaceWithText ("x");
    const auto notAProgram = standIn.folder.root.getChildFile ("runnable-text"); // execve refuses it
    notAProgram.replaceWithText ("no interpreter line");
    notAProgram.setExecutePermission (true);
    for (const auto& program : { juce::String ("vyr-no-such-program"), notRunnable.getFullPathName(),
                                 notAProgram.getFullPathName(), standIn.folder.root.getFullPathName(), juce::String() })
        EXPECT_FALSE (DetachedProcess::start ({ program })) << program;
    EXPECT_FALSE (DetachedProcess::start ({}));
    EXPECT_EQ (zombieChildren(), 0);
}

namespace
{
    /** Descriptors opened as hosts open theirs, without close-on-exec: a file, a socket pair
        (JUCE's message queue is one), a pipe, and a copy at the highest number the
        descriptor limit allows. */
    struct HostDescriptors
    {
        explicit HostDescriptors (const juce::File& file)
        {
            fds.push_back (::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT, 0600));
            int pair[2] = { -1, -1 }, pipeEnds[2] = { -1, -1 };
            if (::socketpair (AF_UNIX, SOCK_STREAM, 0, pair) == 0)
                fds.insert (fds.end(), { pair[0], pair[1] });
            if (::pipe (pipeEnds) == 0)
                fds.insert (fds.end(), { pipeEnds[0], pipeEnds[1] });
            rlimit limit {};
            if (::getrlimit (RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= RaisedDescriptorLimit::ceiling)
                fds.push_back (::dup2 (fds.front(), (int) limit.rlim_cur - 1));
        }

        ~HostDescriptors()
        {
            for (int fd : fds)
                if (fd >= 0)
                    ::close (fd);
        }

        bool allOpen() const
        {
            for (int fd : fds)
                if (fd < 0 || ::fcntl (fd, F_GETFD) < 0)
                    return false;
            return fds.size() >= 5;
        }

        std::vector<int> fds;
    };

    /** Starts a shell that notes its process id and becomes `sleep`, and reads from outside
        which descriptors that program holds once it sleeps (while it starts, its loader and C
        library open files of their own): "number:target", in order, joined by spaces. The
        program is ended then. */
    std::string descriptorsOfAStartedProgram (const juce::File& folder)
    {
        const auto pidFile = folder.getChildFile ("pid");
        pidFile.deleteFile();
        if (! DetachedProcess::start ({ "/bin/sh", "-c", "echo $$ > \"$1.part\" && mv \"$1.part\" \"$1\" && exec sleep 120",
                                        "sh", pidFile.getFullPathName() }))
            return "not started";
        for (int i = 0; i < 6000 && ! pidFile.existsAsFile(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        const int pid = pidFile.loadFileAsString().getIntValue();
        if (pid <= 0)
            return "no process id";
        const auto proc = "/proc/" + std::to_string (pid);
        const auto asleep = [&]
        {
            return juce::File (proc + "/comm").loadFileAsString().trim() == "sleep"
                   && stateOf (pid).state == 'S'; // it blocks nowhere else
        };

        std::map<int, std::string> held;
        for (int i = 0; i < 6000; ++i)
        {
            if (asleep())
            {
                held.clear();
                std::error_code error;
                for (const auto& entry : std::filesystem::directory_iterator (proc + "/fd", error))
                    held[std::stoi (entry.path().filename().string())] = std::filesystem::read_symlink (entry.path(), error).string();
                if (asleep())
                    break;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        ::kill (pid, SIGKILL);

        std::string text;
        for (const auto& [fd, target] : held)
            text += (text.empty() ? "" : " ") + std::to_string (fd) + ":" + target;
        return text;
    }

    /** The highest number below the descriptor limit that nothing has open. */
    int highestUnopenedDescriptor()
    {
        int fd = (int) std::min (RaisedDescriptorLimit::current(), RaisedDescriptorLimit::ceiling) - 1;
        while (fd > 3 && ::fcntl (fd, F_GETFD) >= 0)
            --fd;
        return fd;
    }
}

// A program started from the host holds its standard streams on /dev/null and nothing else:
// no file, socket or pipe of the host's stays open (a browser that runs for days would keep
// a host's port bound, a pipe from reaching its end, a lock held). Also where the kernel has
// no close_range, in a host that raised its descriptor limit: there the launch closes what is
// open and never walks every number up to the limit (a second of a frozen editor at 2^20);
// the started process is killed if it closes a number nobody opened.
TEST (ProgramLaunch, TheStartedProgramHoldsNothingButItsStandardStreams)
{
    const RaisedDescriptorLimit raisedLimit;
    TempFolder folder;
    const HostDescriptors host (folder.root.getChildFile ("host-file"));
    ASSERT_TRUE (host.allOpen());
    const std::string onlyTheStandardStreams = "0:/dev/null 1:/dev/null 2:/dev/null";

    EXPECT_EQ (descriptorsOfAStartedProgram (folder.root), onlyTheStandardStreams);

    const int unopened = highestUnopenedDescriptor();
    ASSERT_GT (unopened, 3);
    bool filtered = false;
    std::string withoutCloseRange;
    std::thread ([&]
    {
        filtered = refuseCloseRangeOnThisThread (unopened);
        if (filtered)
            withoutCloseRange = descriptorsOfAStartedProgram (folder.root);
    }).join();
    if (! filtered)
        GTEST_SKIP() << "this system does not let a test refuse close_range (seccomp)";
    EXPECT_EQ (withoutCloseRange, onlyTheStandardStreams) << "without close_range (descriptor " << unopened << " nobody opened)";

    EXPECT_TRUE (host.allOpen()) << "the host's own descriptors must stay open";
    EXPECT_EQ (zombieChildren(), 0);
}
