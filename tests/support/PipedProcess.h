#pragma once

// A program of the tests' own, started with pipes on its standard input and output, to talk to
// it line by line. Ended and reaped when it goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class PipedProcess
{
public:
    explicit PipedProcess (const std::vector<std::string>& arguments)
    {
        ::signal (SIGPIPE, SIG_IGN); // a write to a program that ended fails instead
        int input[2] = { -1, -1 }, output[2] = { -1, -1 };
        if (::pipe2 (input, O_CLOEXEC) != 0 || ::pipe2 (output, O_CLOEXEC) != 0)
            return;

        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init (&actions);
        ::posix_spawn_file_actions_adddup2 (&actions, input[0], STDIN_FILENO);
        ::posix_spawn_file_actions_adddup2 (&actions, output[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back (const_cast<char*> (argument.c_str()));
        argv.push_back (nullptr);
        if (::posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        ::posix_spawn_file_actions_destroy (&actions);

        ::close (input[0]);
        ::close (output[1]);
        toProgram = input[1];
        fromProgram = output[0];
    }

    ~PipedProcess()
    {
        closeInput();
        // It ends when its input does; one that does not within a minute is ended.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (1);
        while (pid > 0 && ::waitpid (pid, nullptr, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
                kill();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        if (fromProgram >= 0)
            ::close (fromProgram);
    }

    PipedProcess (const PipedProcess&) = delete;
    PipedProcess& operator= (const PipedProcess&) = delete;

    bool isStarted() const noexcept { return pid > 0; }

    bool send (const std::string& line)
    {
        const std::string text = line + "\n";
        return toProgram >= 0 && ::write (toProgram, text.data(), text.size()) == (ssize_t) text.size();
    }

    /** The next line it writes, without the line end; empty when it ended or wrote none within
        the patience. */
    std::string readLine (std::chrono::milliseconds patience = std::chrono::minutes (1))
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;)
        {
            if (const auto end = pending.find ('\n'); end != std::string::npos)
            {
                auto line = pending.substr (0, end);
                pending.erase (0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());
            pollfd readable { fromProgram, POLLIN, 0 };
            if (left.count() <= 0 || ::poll (&readable, 1, (int) left.count()) <= 0)
                return {};
            char buffer[256];
            const auto bytes = ::read (fromProgram, buffer, sizeof (buffer));
            if (bytes <= 0)
                return {};
            pending.append (buffer, (size_t) bytes);
        }
    }

    void closeInput()
    {
        if (toProgram >= 0)
            ::close (toProgram);
        toProgram = -1;
    }

    /** Ends it at once (SIGKILL), as a crash would, and reaps it. */
    void kill()
    {
        if (pid <= 0)
            return;
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
        pid = -1;
    }

private:
    pid_t pid = -1;
    int toProgram = -1, fromProgram = -1;
    std::string pending;
};
