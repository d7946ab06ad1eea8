// Cost of the stack blur on the editor's base canvas (836 x 450) and on a knob-sized image
// (229 x 231) at radii 2, 16 and 128, beside JUCE's ImageConvolutionKernel with a Gaussian
// kernel of the same reach (2r + 1 taps square) on the same images, in the same run.
//   build-bench/bench/StackBlurBench --benchmark_counters_tabular=true
// The convolution at radius 128 takes seconds per image: it runs once.

#include "image-effects/StackBlur.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
    juce::Image noiseImage (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
        std::mt19937 random (7);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random()));
        return image;
    }

    void setCounters (benchmark::State& state, int width, int height)
    {
        state.counters["pixels"] = (double) width * height;
        state.counters["radius"] = (double) state.range (2);
        state.SetItemsProcessed (state.iterations() * width * height);
    }

    void stackBlur (benchmark::State& state)
    {
        const int width = (int) state.range (0), height = (int) state.range (1);
        const auto source = noiseImage (width, height);
        for (auto _ : state)
        {
            auto image = source.createCopy();
            ImageEffects::applyStackBlur (image, (unsigned int) state.range (2));
            benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        }
        setCounters (state, width, height);
    }

    void convolutionKernel (benchmark::State& state)
    {
        const int width = (int) state.range (0), height = (int) state.range (1);
        const int radius = (int) state.range (2);
        const auto source = noiseImage (width, height);
        juce::ImageConvolutionKernel kernel (2 * radius + 1);
        kernel.createGaussianBlur ((float) radius);

        for (auto _ : state)
        {
            auto image = source.createCopy();
            kernel.applyToImage (image, source, image.getBounds());
            benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        }
        setCounters (state, width, height);
    }
}

BENCHMARK (stackBlur)->ArgsProduct ({ { 836 }, { 450 }, { 2, 16, 128 } })->Unit (benchmark::kMillisecond);
BENCHMARK (stackBlur)->ArgsProduct ({ { 229 }, { 231 }, { 2, 16, 128 } })->Unit (benchmark::kMillisecond);
BENCHMARK (convolutionKernel)->ArgsProduct ({ { 836 }, { 450 }, { 2, 16 } })->Unit (benchmark::kMillisecond);
BENCHMARK (convolutionKernel)->ArgsProduct ({ { 229 }, { 231 }, { 2, 16 } })->Unit (benchmark::kMillisecond);
BENCHMARK (convolutionKernel)->Args ({ 229, 231, 128 })->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (convolutionKernel)->Args ({ 836, 450, 128 })->Iterations (1)->Unit (benchmark::kMillisecond);
