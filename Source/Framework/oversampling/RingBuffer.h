#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/** Fixed-capacity delay line of doubles. `writeIndex` is both the slot the next write fills and
    the oldest sample; a reset ring holds N zeros. */
template <std::size_t N>
struct RingBuffer
{
    static_assert (N > 0, "RingBuffer needs a capacity");

    std::array<double, N> data {};
    std::uint64_t writeIndex = 0;

    void reset() noexcept
    {
        data.fill (0.0);
        writeIndex = 0;
    }

    void write (double x) noexcept
    {
        data[writeIndex] = x;
        if (++writeIndex == N)
            writeIndex = 0;
    }

    /** k = 1 is the sample written last, k = N the oldest. */
    double newest (std::size_t k) const noexcept { return data[(writeIndex + N - k) % N]; }

    /** i = 0 is the oldest sample, i = N - 1 the newest. */
    double inOrder (std::size_t i) const noexcept { return data[(writeIndex + i) % N]; }

    /** Copies the contents oldest first into destination[0 .. N-1], in two linear runs. */
    void copyInOrder (double* destination) const noexcept
    {
        const std::size_t head = N - writeIndex;
        for (std::size_t i = 0; i < head; ++i)
            destination[i] = data[writeIndex + i];
        for (std::size_t i = 0; i < writeIndex; ++i)
            destination[head + i] = data[i];
    }
};
