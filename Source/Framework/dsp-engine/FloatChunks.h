#pragma once

#include <algorithm>

/** The block loop shared by the loudness units: a double block of two channels is handed to a
    float step in chunks of at most maxChunk samples, converted into two work buffers (zeros for
    a missing input channel), processed in place there and widened back into every output
    channel that exists. A count below 1 does nothing. */
namespace FloatChunks
{
    template <typename ChunkStep>
    void run (int count, double** inputs, double** outputs, float** work, int maxChunk, ChunkStep&& step)
    {
        for (int start = 0; start < count; start += maxChunk)
        {
            const int n = std::min (count - start, maxChunk);

            for (int ch = 0; ch < 2; ++ch)
            {
                const double* in = inputs != nullptr ? inputs[ch] : nullptr;
                if (in != nullptr)
                    for (int i = 0; i < n; ++i)
                        work[ch][i] = (float) in[start + i];
                else
                    std::fill (work[ch], work[ch] + n, 0.0f);
            }

            step (work, n);

            for (int ch = 0; ch < 2; ++ch)
                if (double* out = outputs != nullptr ? outputs[ch] : nullptr)
                    for (int i = 0; i < n; ++i)
                        out[start + i] = (double) work[ch][i];
        }
    }
}
