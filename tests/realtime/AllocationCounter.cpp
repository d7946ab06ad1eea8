/*
 * Replaces malloc, calloc, realloc, free and every global operator new and delete form, so that
 * each allocation made by a thread whose own flag is armed adds one to that thread's own count.
 * The real work goes to the glibc __libc_* entry points, so the replacements never call back into
 * themselves. arm() resets the calling thread's count and sets its flag; disarm() clears the flag
 * and returns the count. Frees are never counted, and allocations on other threads never reach the
 * arming thread's count.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);

namespace
{
    // Both are per thread, so a count is only meaningful between arm() and disarm() on the same
    // thread.
    thread_local bool armed = false;
    thread_local std::size_t count = 0;

    inline void note()
    {
        if (armed)
            ++count;
    }

    // Throwing new must return a distinct non-null pointer even for size 0, so zero is raised to
    // 1, and a failed allocation throws bad_alloc instead of returning null.
    void* allocate (std::size_t size)
    {
        note();
        if (void* p = __libc_malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        note();
        // memalign takes the alignment first and the size second, the reverse of operator new's
        // order.
        if (void* p = __libc_memalign ((std::size_t) alignment, size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }
}

void AllocationCounter::arm() { count = 0; armed = true; }
std::size_t AllocationCounter::disarm() { armed = false; return count; }

// Unlike operator new, malloc passes a size of 0 through unchanged; realloc counts as one
// allocation even when it shrinks a block.
extern "C" void* malloc (std::size_t size) { note(); return __libc_malloc (size); }
extern "C" void* calloc (std::size_t n, std::size_t size) { note(); return __libc_calloc (n, size); }
extern "C" void* realloc (void* p, std::size_t size) { note(); return __libc_realloc (p, size); }
extern "C" void free (void* p) { __libc_free (p); }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The nothrow forms return null on failure instead of throwing, but are still counted.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { note(); return __libc_malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { note(); return __libc_malloc (size == 0 ? 1 : size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
// Every delete form, sized and aligned ones included, frees through __libc_free, which also
// releases memory from __libc_memalign; none of them touch the count.
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
