#include "DetachedProcess.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

extern char** environ;

// How a program is started. A fork of the host would copy its page tables (long for a host
// holding gigabytes of samples) and leave every page it writes afterwards to fault once, the
// audio thread's buffers included. Instead the program is started the way posix_spawn starts
// one: in processes that run in the host's memory while the calling thread waits (vfork
// semantics), on stacks of their own, until the program runs. There are two of them: the
// middle one starts the program's and ends at once, so the program's parent becomes the
// system's reaper and the host never has a child of it to reap.
//
// Only one of the host's threads waits meanwhile; the others run on in the same memory. So
// those processes make system calls directly, never through the C library's locks or the
// bookkeeping of a sanitizer's interceptors, and run none of the host's signal handlers.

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

    /** Where the descriptor loop stops where neither close_range nor /proc serves: the
        descriptor limit, read here since the started processes may not. */
    unsigned int descriptorBound()
    {
        constexpr rlim_t most = 1 << 20; // the kernel's default ceiling (fs.nr_open)
        rlimit limit {};
        if (::getrlimit (RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return (unsigned int) most;
        return (unsigned int) std::min (limit.rlim_cur, most);
    }

    /** Shared by the caller and the two processes it starts. */
    struct Launch
    {
        const char* path;
        char* const* argv;
        char* const* environment;
        unsigned int descriptorBound;
        char* programStack;               // top of the program process's stack
        int execError = 0;                // errno of the program's failed execve
        bool programNotStarted = false;   // the middle process could not make the program's
    };

    // The kernel's signal set, as the raw calls below pass it.
    constexpr auto kernelSignalSetBytes = _NSIG / 8;
    static_assert (kernelSignalSetBytes == sizeof (unsigned long));

#define VYR_RAW_CHILD __attribute__ ((no_sanitize ("address", "thread", "undefined")))

    [[noreturn]] VYR_RAW_CHILD void exitNow (int status)
    {
        ::syscall (SYS_exit_group, status);
        __builtin_unreachable();
    }

    /** Every signal to its default action: a handler of the host's must not run on the
        host's memory from a process that shares it. An all-zero kernel sigaction is the
        default action without flags, whatever the architecture's layout. */
    VYR_RAW_CHILD void resetSignalHandlers()
    {
        unsigned long byDefault[4] = {};
        for (int signal = 1; signal < _NSIG; ++signal)
            if (signal != SIGKILL && signal != SIGSTOP)
                ::syscall (SYS_rt_sigaction, signal, byDefault, nullptr, kernelSignalSetBytes);
    }

    /** An entry of the kernel's directory listing (getdents64), read in place. */
    struct __attribute__ ((may_alias)) KernelDirectoryEntry
    {
        unsigned long long inode;
        long long nextOffset;
        unsigned short length;
        unsigned char type;
        char name[1]; // as long as the record: NUL-terminated
    };

    /** Closes the descriptors from 3 on that /proc/self/fd lists, and none of the numbers
        nobody opened: a host that raised its descriptor limit to a million would otherwise
        wait a second for a loop over all of them. False when the listing cannot be read. */
    VYR_RAW_CHILD bool closeListedDescriptors()
    {
        const int listing = (int) ::syscall (SYS_openat, AT_FDCWD, "/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (listing < 0)
            return false;

        alignas (8) char buffer[2048];
        bool complete = true;
        for (;;)
        {
            const long bytes = ::syscall (SYS_getdents64, listing, buffer, sizeof (buffer));
            if (bytes <= 0)
            {
                complete = bytes == 0;
                break;
            }
            bool closedAny = false;
            for (long at = 0; at < bytes;)
            {
                const char* const record = buffer + at;
                at += reinterpret_cast<const KernelDirectoryEntry*> (record)->length;
                const char* const name = record + offsetof (KernelDirectoryEntry, name);
                unsigned int fd = 0;
                const char* c = name;
                for (; *c >= '0' && *c <= '9'; ++c)
                    fd = fd * 10 + (unsigned int) (*c - '0');
                if (c == name || *c != '\0' || fd < 3 || fd == (unsigned int) listing)
                    continue; // ".", ".." and the listing itself
                ::syscall (SYS_close, fd);
                closedAny = true;
            }
            // A close changes the listing under the reader: start again from the top until a
            // pass finds nothing left to close.
            if (closedAny && ::syscall (SYS_lseek, listing, 0L, SEEK_SET) != 0)
            {
                complete = false;
                break;
            }
        }
        ::syscall (SYS_close, listing);
        return complete;
    }

    /** Closes every descriptor from 3 on: the program keeps nothing of the host's (files,
        sockets, pipes, locks) but its standard streams. */
    VYR_RAW_CHILD void closeHostDescriptors (unsigned int bound)
    {
        if (::syscall (SYS_close_range, 3U, ~0U, 0U) == 0)
            return;
        // Kernels before 5.9 have no close_range, and some sandboxes refuse it: what is open,
        // as the process lists it; where it cannot (no /proc), every number up to the limit.
        if (closeListedDescriptors())
            return;
        for (unsigned int fd = 3; fd < bound; ++fd)
            ::syscall (SYS_close, fd);
    }

    /** The program's process: a session of its own, no signals blocked or ignored, its
        standard streams on /dev/null and no other descriptor, then the program. */
    VYR_RAW_CHILD int runProgram (void* shared)
    {
        auto& launch = *static_cast<Launch*> (shared);
        ::syscall (SYS_setsid);
        resetSignalHandlers();

        const int nothing = (int) ::syscall (SYS_openat, AT_FDCWD, "/dev/null", O_RDWR);
        if (nothing >= 0)
            for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream)
                if (stream != nothing)
                    ::syscall (SYS_dup3, nothing, stream, 0);
        closeHostDescriptors (launch.descriptorBound);

        const unsigned long none = 0;
        ::syscall (SYS_rt_sigprocmask, SIG_SETMASK, &none, nullptr, kernelSignalSetBytes);
        ::syscall (SYS_execve, launch.path, launch.argv, launch.environment);
        launch.execError = errno != 0 ? errno : ENOEXEC;
        exitNow (127);
    }

    /** The middle process: starts the program's process and ends, leaving it to the reaper. */
    VYR_RAW_CHILD int runMiddle (void* shared)
    {
        auto& launch = *static_cast<Launch*> (shared);
        resetSignalHandlers();
        if (::clone (runProgram, launch.programStack, CLONE_VM | CLONE_VFORK | SIGCHLD, shared) < 0)
            launch.programNotStarted = true;
        exitNow (0);
    }

#undef VYR_RAW_CHILD
}

bool DetachedProcess::start (const juce::StringArray& arguments)
{
    if (arguments.isEmpty())
        return false;
    const auto path = findProgram (arguments[0]);
    if (path.empty())
        return false;

    // Everything the started processes use is made here: they may not allocate.
    std::vector<std::string> texts;
    for (const auto& argument : arguments)
        texts.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back (text.data());
    argv.push_back (nullptr);

    constexpr size_t stackBytes = 64 * 1024;
    void* const stacks = ::mmap (nullptr, 2 * stackBytes, PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stacks == MAP_FAILED)
        return false;
    auto* const stackMemory = static_cast<char*> (stacks);

    Launch launch { path.c_str(), argv.data(), environ, descriptorBound(), stackMemory + 2 * stackBytes };

    // No signal reaches the started processes before their handlers are reset; this thread
    // gets its mask back as soon as they have gone.
    const unsigned long all = ~0UL;
    unsigned long previous = 0;
    ::syscall (SYS_rt_sigprocmask, SIG_BLOCK, &all, &previous, kernelSignalSetBytes);
    // Returns once the middle process has ended, so after the program was executed or failed.
    const pid_t middle = ::clone (runMiddle, stackMemory + stackBytes, CLONE_VM | CLONE_VFORK | SIGCHLD, &launch);
    ::syscall (SYS_rt_sigprocmask, SIG_SETMASK, &previous, nullptr, kernelSignalSetBytes);
    ::munmap (stacks, 2 * stackBytes);
    if (middle < 0)
        return false;

    // A host that ignores SIGCHLD has its children reaped by the system: ECHILD then.
    while (::waitpid (middle, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    return ! launch.programNotStarted && launch.execError == 0;
}
