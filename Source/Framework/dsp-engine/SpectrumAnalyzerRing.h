#pragma once

#include <array>
#include <atomic>
#include <cstddef>

/** The audio-to-editor hand-over of the spectrum analyser: a ring of mono samples that the
    audio thread writes without locks and the editor reads at any time. Samples are relaxed
    atomics (a frame copied while the audio thread writes may mix old and new samples, but
    never tears a value); the write position is published with release after the samples it
    covers, so a reader that loads it with acquire never sees a position ahead of its samples. */
class SpectrumAnalyzerRing
{
public:
    static constexpr int size = 16384;

    SpectrumAnalyzerRing()
    {
        for (auto& s : samples)
            s.store (0.0f, std::memory_order_relaxed);
    }

    /** Writer side: appends (left[i] + right[i]) / 2 for i < count, then publishes the new
        write position once. A count beyond the ring's size keeps only the latest samples. */
    void pushMonoMix (const float* left, const float* right, int count)
    {
        int w = writePosition.load (std::memory_order_relaxed);
        for (int i = 0; i < count; ++i)
        {
            samples[(std::size_t) w].store ((left[i] + right[i]) * 0.5f, std::memory_order_relaxed);
            w = (w + 1) % size;
        }
        writePosition.store (w, std::memory_order_release);
    }

    /** Writer side: the next sample goes to index 0; the stored samples stay. */
    void restart() { writePosition.store (0, std::memory_order_release); }

    /** Reader side: the index the writer fills next, 0 .. size-1. */
    int getWritePosition() const { return writePosition.load (std::memory_order_acquire); }

    /** Reader side: dest[i] = ring[(start + i) modulo size] for i < count; start may be negative. */
    void copy (int start, int count, float* dest) const
    {
        int index = wrap (start);
        for (int i = 0; i < count; ++i)
        {
            dest[i] = samples[(std::size_t) index].load (std::memory_order_relaxed);
            index = (index + 1) % size;
        }
    }

    /** Samples written since position from, as seen from the write position to. */
    static int distance (int from, int to) { return wrap (to - from); }

    static int wrap (int index) { return ((index % size) + size) % size; }

private:
    std::array<std::atomic<float>, size> samples;
    std::atomic<int> writePosition { 0 };
};
