#pragma once

// A kernel without close_range (before 5.9), or a sandbox whose seccomp filter refuses it, made
// real for the calling thread and everything it starts from then on. Seccomp filters stay for
// the thread's life: call this on a thread of its own.

#include <cerrno>
#include <cstddef>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

/** close_range fails with ENOSYS. With a descriptor number given, a process that closes that
    number is killed on the spot: a launch that closes numbers nobody opened shows itself.
    False when this system does not let a program filter its own calls. */
inline bool refuseCloseRangeOnThisThread (int killOnClosing = -1)
{
#if defined(__x86_64__)
    const auto number = (unsigned int) killOnClosing;
    sock_filter filter[] = {
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, arch)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, SYS_close_range, 0, 1),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, SYS_close, 0, 3),
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, args[0])), // the number's low half
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, number, 0, 1),
        BPF_STMT (BPF_RET | BPF_K, killOnClosing >= 0 ? SECCOMP_RET_KILL_PROCESS : SECCOMP_RET_ALLOW),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program { (unsigned short) std::size (filter), filter };
    return ::prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::syscall (SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
#else
    (void) killOnClosing;
    return false;
#endif
}
