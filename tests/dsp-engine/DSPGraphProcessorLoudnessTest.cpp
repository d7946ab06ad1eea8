#include "DSPGraphHostFixtures.h"
#include "dsp-engine/DSPRegistry.h"
#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"
#include "dsp-engine/LUFSMeasureDSP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The graph host links the auto-gain engine's references to the input measurement, so the
// POST graph can compare its output loudness with the input measured in the same block.
TEST (DSPGraphProcessorLoudness, BuildLinksTheAutoGainToTheInputMeasurement)
{
    DSPGraphProcessor host;
    host.initialize();
    ASSERT_NE (host.lufsMeasureDSP, nullptr);
    ASSERT_NE (host.lufsAutoGainDSP, nullptr);
    EXPECT_EQ (host.lufsMeasureDSP, host.getDSPMap().at ("LUFSMeasure").get());
    EXPECT_EQ (host.lufsAutoGainDSP, host.getDSPMap().at ("LUFSAutoGainAdvanced").get());

    auto& engine = host.lufsAutoGainDSP->engine;
    auto& measure = *host.lufsMeasureDSP;
    EXPECT_EQ (engine.integratedReference, &measure.integratedLufs);
    EXPECT_EQ (engine.shortTermReference, &measure.shortTermLufs);
    EXPECT_EQ (engine.fallbackReference, &measure.shortTermLufs);
    EXPECT_EQ (engine.momentaryReference, &measure.momentaryLufs);

    // A second wave of the input, quieter by 6 dB on the way out: the reference follows the
    // input measured by PRE, the engine's reading the POST input.
    const double rate = 48000.0;
    host.preparePre (rate);
    host.prepareToPlay (rate, 1);
    host.preparePost (rate);
    std::vector<double> left (512), right (512);
    for (int block = 0; block < 200; ++block)
    {
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = right[i] = 0.5 * std::sin (2.0 * 3.14159265358979 * 997.0 * (double) (block * 512 + (int) i) / rate);
        host.processPre (left.data(), right.data(), 512, 2);
        for (size_t i = 0; i < left.size(); ++i)
            left[i] *= 0.5, right[i] *= 0.5;
        host.processPost (left.data(), right.data(), 512, 2);
    }

    engine.measurementMode = 2;
    EXPECT_EQ (engine.getReferenceLoudness(), measure.momentaryLufs.load());
    EXPECT_NEAR (engine.getReferenceLoudness(), -6.02, 0.02);
    EXPECT_NEAR (engine.momentaryLufs.load(), -12.04, 0.02);
}

TEST (DSPGraphProcessorLoudness, WithoutAMeasurementTheReferencesStayUnwired)
{
    DSPGraphProcessor host (&createCppDSP);
    ASSERT_TRUE (host.buildGraphs (layoutOf (nullptr, nullptr, serial (nodes (leaf ("LUFSAutoGainAdvanced"))))).success);
    ASSERT_NE (host.lufsAutoGainDSP, nullptr);
    EXPECT_EQ (host.lufsMeasureDSP, nullptr);
    EXPECT_EQ (host.lufsAutoGainDSP->engine.getReferenceLoudness(), -23.0f);
}
