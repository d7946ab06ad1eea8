// Links and "Show Preset Folder" start xdg-open from inside the host: the launch must leave no
// zombie process behind in the host and must hand over its arguments as they are. A stand-in
// xdg-open on PATH records its process id and the arguments it got.

#include "editor/BrowserLauncher.h"
#include "editor/DetachedProcess.h"
#include "editor/MenuController.h"
#include "processor/FrameworkProcessor.h"

#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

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
    for (const auto& program : { juce::String ("vyr-no-such-program"), notRunnable.getFullPathName(),
                                 standIn.folder.root.getFullPathName(), juce::String() })
        EXPECT_FALSE (DetachedProcess::start ({ program })) << program;
    EXPECT_FALSE (DetachedProcess::start ({}));
    EXPECT_EQ (zombieChildren(), 0);
}
