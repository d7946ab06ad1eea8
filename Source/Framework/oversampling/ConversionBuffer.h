#pragma once

#include <cstddef>
#include <vector>

// Double-precision work copy of a block of separate channel arrays. Changing its size reuses the
// allocation when it is large enough, so that a steady stream of blocks allocates nothing.
class ConversionBuffer
{
public:
    // Sizes the buffer; storage that has to be allocated starts zeroed.
    void setSize (int numChannels, int numSamples)
    {
        channels = numChannels > 0 ? numChannels : 0;
        samples = numSamples > 0 ? numSamples : 0;
        const std::size_t needed = (std::size_t) channels * (std::size_t) samples;
        if (needed > storage.size())
            storage.resize (needed, 0.0);
        if ((std::size_t) channels > pointers.size())
            pointers.resize ((std::size_t) channels);
        for (int c = 0; c < channels; ++c)
            pointers[(std::size_t) c] = storage.data() + (std::size_t) c * (std::size_t) samples;
    }

    int getNumChannels() const noexcept         { return channels; }
    int getNumSamples() const noexcept          { return samples; }
    double* const* getArrayOfWritePointers() noexcept { return pointers.data(); }

private:
    std::vector<double> storage;
    std::vector<double*> pointers;
    int channels = 0;
    int samples = 0;
};
