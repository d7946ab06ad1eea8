// The latency Vyr.vst3 reports is the delay a host must compensate: with every degradation
// control at its default of zero, the cross-correlation of input and output peaks at the
// reported latency, for each oversampling filter.

#include "support/MessagePump.h"
#include "support/VST3TestHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    class VST3Latency : public ::testing::Test
    {
        VST3TestHost::ToleratePluginThreadRestarts tolerateRestarts;
    };

    void setChoice (juce::AudioPluginInstance& plugin, const juce::String& name, int index, int numChoices)
    {
        auto* parameter = VST3TestHost::findParameter (plugin, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost ((float) index / (float) (numChoices - 1));
    }

    /** Lag (0..maxLag) at which output best matches input over the window. */
    int correlationPeak (const std::vector<float>& in, const std::vector<float>& out, int start, int length, int maxLag)
    {
        int bestLag = -1;
        double best = -1.0;
        for (int lag = 0; lag <= maxLag; ++lag)
        {
            double sum = 0.0;
            for (int i = start; i < start + length; ++i)
                sum += (double) in[(size_t) (i - lag)] * out[(size_t) i];
            if (sum > best)
            {
                best = sum;
                bestLag = lag;
            }
        }
        return bestLag;
    }
}

TEST_F (VST3Latency, CorrelationPeaksAtTheReportedLatency)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512, blocks = 48;

    // Within 6 samples (0.125 ms): the minimum-phase resampler reports no latency but delays a
    // broadband signal by a few samples (5 measured at 4x), and the tape tone's filters shift
    // its phase a little; the linear-phase filters land exactly. A missing or double-counted
    // latency term would be 32 samples off or more.
    constexpr int tolerance = 6;

    const struct { int factorIndex, filterType; } cases[] = {
        { 0, 1 }, { 2, 1 }, { 4, 1 }, { 1, 8 }, { 2, 11 }, { 3, 13 }, { 2, 17 }, { 4, 17 },
    };

    juce::Random random (1234);
    std::vector<float> input ((size_t) (block * blocks));
    for (auto& x : input)
        x = 0.1f * (2.0f * random.nextFloat() - 1.0f); // -20 dBFS white noise: the tape stays near linear

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("oversampling index " + std::to_string (c.factorIndex) + ", filter " + std::to_string (c.filterType));
        auto plugin = VST3TestHost::load (rate, block);
        ASSERT_NE (plugin, nullptr);
        setChoice (*plugin, "Oversampling", c.factorIndex, 5);
        setChoice (*plugin, "Oversampling Filter", c.filterType, 19);
        plugin->prepareToPlay (rate, block);

        std::vector<float> output (input.size());
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input.data() + b * block, block);
            plugin->processBlock (buffer, midi);
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + block, output.begin() + b * block);
        }
        // The plug-in tells the host of a new latency through the message thread: a loaded
        // machine may take a while to deliver it.
        const int peak = correlationPeak (input, output, 8192, (int) input.size() - 8192, 6000);
        MessagePump::until ([&] { return std::abs (plugin->getLatencySamples() - peak) <= tolerance; }, 10000);
        const int reported = plugin->getLatencySamples();
        plugin->releaseResources();

        EXPECT_GE (reported, 960);
        EXPECT_NEAR (peak, reported, tolerance) << "reported " << reported << ", measured " << peak;
    }
}
