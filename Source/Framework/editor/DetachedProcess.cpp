#include "DetachedProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace
{
    /** The program's full path: a name with a slash as it is, any other name from the
        absolute folders of PATH. Empty when there is no such program. */
    std::string findProgram (const juce::String& name)
    {
        const auto runnable = [] (const juce::File& file)
        {
            return file.existsAsFile() && ::access (file.getFullPathName().toRawUTF8(), X_OK) == 0;
        };
        if (name.containsChar ('/'))
        {
            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (name);
            return runnable (file) ? file.getFullPathName().toStdString() : std::string();
        }
        if (name.isEmpty())
            return {};

        juce::StringArray folders;
        folders.addTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin"), ":", {});
        for (const auto& folder : folders)
            if (folder.startsWithChar ('/'))
                if (const auto candidate = juce::File (folder).getChildFile (name); runnable (candidate))
                    return candidate.getFullPathName().toStdString();
        return {};
    }

    /** The grandchild: a session of its own, no signals blocked or ignored, its standard
        streams on /dev/null, then the program. Only async-signal-safe calls: the process was
        forked from a host with many threads. */
    [[noreturn]] void runProgram (const char* path, char* const* argv, int statusPipe)
    {
        ::setsid();
        sigset_t none;
        sigemptyset (&none);
        ::sigprocmask (SIG_SETMASK, &none, nullptr);
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        for (int signal = 1; signal < NSIG; ++signal)
            ::sigaction (signal, &byDefault, nullptr);

        const int nothing = ::open ("/dev/null", O_RDWR);
        if (nothing >= 0)
        {
            ::dup2 (nothing, STDIN_FILENO);
            ::dup2 (nothing, STDOUT_FILENO);
            ::dup2 (nothing, STDERR_FILENO);
            if (nothing > STDERR_FILENO)
                ::close (nothing);
        }

        ::execve (path, argv, environ);
        const int error = errno;
        [[maybe_unused]] const auto written = ::write (statusPipe, &error, sizeof (error));
        ::_exit (127);
    }
}

bool DetachedProcess::start (const juce::StringArray& arguments)
{
    if (arguments.isEmpty())
        return false;
    const auto path = findProgram (arguments[0]);
    if (path.empty())
        return false;

    // Everything the children use is made here: after a fork only async-signal-safe calls.
    std::vector<std::string> texts;
    for (const auto& argument : arguments)
        texts.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back (text.data());
    argv.push_back (nullptr);

    // Closes when the program starts (close-on-exec); carries errno when it could not.
    int statusPipe[2];
    if (::pipe2 (statusPipe, O_CLOEXEC) != 0)
        return false;

    // Fork twice: the middle process ends at once and is reaped here, so the program's parent
    // becomes the system's reaper, never the host.
    const pid_t middle = ::fork();
    if (middle < 0)
    {
        ::close (statusPipe[0]);
        ::close (statusPipe[1]);
        return false;
    }
    if (middle == 0)
    {
        ::close (statusPipe[0]);
        const pid_t program = ::_Fork();
        if (program == 0)
            runProgram (path.c_str(), argv.data(), statusPipe[1]);
        ::_exit (program < 0 ? 1 : 0);
    }

    ::close (statusPipe[1]);
    int middleStatus = 0;
    pid_t reaped;
    do
        reaped = ::waitpid (middle, &middleStatus, 0);
    while (reaped < 0 && errno == EINTR);
    // A host that ignores SIGCHLD has its children reaped by the system: ECHILD then says nothing.
    const bool middleFailed = reaped == middle && ! (WIFEXITED (middleStatus) && WEXITSTATUS (middleStatus) == 0);

    int execError = 0;
    ssize_t got;
    do
        got = ::read (statusPipe[0], &execError, sizeof (execError));
    while (got < 0 && errno == EINTR);
    ::close (statusPipe[0]);
    return ! middleFailed && got == 0;
}
