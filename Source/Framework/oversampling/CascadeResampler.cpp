/*
 * Chains 2x half-band stages into a 2^order resampler. The constructor validates the settings and
 * builds one stage per octave: FIR stages when linear phase is asked for, allpass IIR stages
 * otherwise. It also builds one buffer level per stage, holding that stage's upsampled output at
 * the largest block. upsample runs the stages upwards, each reading the previous level. downsample
 * runs them back down, reusing the same levels as destinations, so a downsample overwrites the
 * lower levels' upsampled data. For linear phase, each order's round-trip latency is rounded up to
 * whole base-rate samples, and the last stage is padded to match.
 */
#include "oversampling/CascadeResampler.h"

#include "oversampling/AllpassHalfbandStage.h"
#include "oversampling/FirHalfbandStage.h"
#include "oversampling/HalfbandDesign.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace
{
    // Passed to both the tap count and the design, so the latency computed from counts matches the
    // stages actually built.
    constexpr int firTapMultiple = 4;

    // First stage: the transition region 0.45 to 0.55 of the base rate. Later stages only need to
    // pass what the first one lets through (up to 0.55 of the base rate) and reject its images.
    double allpassWidth (int stage)
    {
        // E.g. stage 2 gives 0.5 - 1.1 / 4 = 0.225, and stage 3 gives 0.3625.
        return stage == 1 ? 0.05 : 0.5 - 1.1 / (double) (1 << stage);
    }

    // First stage: transitionBand percent of the base Nyquist frequency, centred on it. Later
    // stages pass up to the first stage's stopband edge.
    double firWidth (int stage, double transitionBand)
    {
        // E.g. transitionBand 10: stage 1 gives 0.025, stage 2 gives 0.5 - 1.05 / 4 = 0.2375.
        return stage == 1 ? transitionBand / 400.0
                          : 0.5 - (1.0 + transitionBand / 200.0) / (double) (1 << stage);
    }

    int firTapCount (int stage, double transitionBand)
    {
        return HalfbandDesign::kaiserHalfbandTapCount (firWidth (stage, transitionBand),
                                                       CascadeResampler::stopbandAttenuationDb, firTapMultiple);
    }

    // Round trip of orders 1 .. `order` without padding, in units of 2^-(order - 1) base-rate samples:
    // stage s delays by 2K - 1 samples of rate 2^(s - 1).
    long long unpaddedRoundTrip (int order, double transitionBand)
    {
        // E.g. order 2 with 20 and 8 taps: (39 << 1) + 15 = 93 units, each half a base-rate
        // sample.
        long long units = 0;
        for (int s = 1; s <= order; ++s)
            units += (2LL * firTapCount (s, transitionBand) - 1) << (order - s);
        return units;
    }

    void validate (const CascadeResamplerSettings& s)
    {
        const auto fail = [] (const char* what) { throw std::invalid_argument (std::string ("Cascade resampler: ") + what); };
        if (s.maxOrder < 1 || s.maxOrder > CascadeResampler::largestOrder)
            fail ("maximum order must lie between 1 and 6.");
        if (s.order < 1 || s.order > s.maxOrder)
            fail ("order must lie between 1 and the maximum order.");
        if (s.numUpsamplingChannels < 1 || s.numUpsamplingChannels != s.numDownsamplingChannels)
            fail ("channel counts must be positive and equal.");
        // Caps the top-rate block at 2^26 samples; with maximum order 6 that allows up to
        // 1,048,576 input samples.
        if (s.maxInputSamples < 1 || (long long) s.maxInputSamples << s.maxOrder > (1LL << 26))
            fail ("maximum block size out of range.");
        for (int layout : { s.upsamplingInputLayout, s.upsamplingOutputLayout,
                            s.downsamplingInputLayout, s.downsamplingOutputLayout })
            if (layout != CascadeResamplerSettings::separateChannelArrays)
                fail ("only separate channel arrays are supported.");
        if (s.linearPhase && ! (std::isfinite (s.transitionBand) && s.transitionBand >= 0.1 && s.transitionBand <= 45.0))
            fail ("transition band must lie between 0.1 and 45 percent.");
    }
}

CascadeResampler::CascadeResampler (const CascadeResamplerSettings& settings)
{
    validate (settings);
    order = settings.order;
    linearPhase = settings.linearPhase;
    numChannels = settings.numUpsamplingChannels;
    maxInputSamples = settings.maxInputSamples;
    transitionBand = settings.transitionBand;
    const double band = transitionBand;

    // One entry per order up to the maximum, so latency is known for orders not built; allpass
    // entries stay 0.
    latencyTable.assign ((size_t) settings.maxOrder, 0);
    if (linearPhase)
        for (int o = 1; o <= settings.maxOrder; ++o)
        {
            const long long units = unpaddedRoundTrip (o, band);
            const long long perSample = 1LL << (o - 1);
            // Ceiling division: 93 units at 2 per sample give 47.
            latencyTable[(size_t) o - 1] = (int) ((units + perSample - 1) / perSample);
        }

    for (int s = 1; s <= order; ++s)
    {
        const int slowSamples = maxInputSamples << (s - 1);
        if (linearPhase)
        {
            // The last stage pads the round trip up to the whole number in the latency table.
            int extraDelay = 0;
            if (s == order)
                extraDelay = (int) (2 * ((long long) latencyTable[(size_t) order - 1] * (1LL << (order - 1))
                                         - unpaddedRoundTrip (order, band)));
            const auto taps = HalfbandDesign::designKaiserHalfband (firWidth (s, band), stopbandAttenuationDb, firTapMultiple);
            stages.push_back (std::make_unique<FirHalfbandStage> (taps, numChannels, slowSamples, extraDelay));
        }
        else
        {
            const auto design = HalfbandDesign::designAllpassHalfband (allpassWidth (s), stopbandAttenuationDb);
            stages.push_back (std::make_unique<AllpassHalfbandStage> (design, numChannels));
        }

        Level level;
        // Each level holds twice the stage's largest input block, which is its output length;
        // pointers gives the double* const* the stages take.
        level.channels.assign ((size_t) numChannels, std::vector<double> ((size_t) slowSamples * 2, 0.0));
        for (auto& channel : level.channels)
            level.pointers.push_back (channel.data());
        levels.push_back (std::move (level));
    }
}

CascadeResampler::~CascadeResampler() = default;

int CascadeResampler::upsample (const double* const* input, int channels, int numSamples)
{
    if (numSamples < 0 || numSamples > maxInputSamples)
        throw std::invalid_argument ("Cascade resampler: block size out of range.");
    // Extra input channels are ignored. With no channels or samples nothing runs, yet the returned
    // count is still numSamples << order.
    const int active = std::min (channels, numChannels);
    if (active > 0 && numSamples > 0)
    {
        stages[0]->upsample (input, levels[0].pointers.data(), active, numSamples);
        for (int s = 2; s <= order; ++s)
            stages[(size_t) s - 1]->upsample (levels[(size_t) s - 2].pointers.data(), levels[(size_t) s - 1].pointers.data(),
                                              active, numSamples << (s - 1));
    }
    return numSamples << order;
}

void CascadeResampler::downsample (const double* const* input, int numUpsampledSamples,
                                   double* const* output, int channels, int numSamples)
{
    // The upsampled count must equal exactly numSamples << order.
    if (numSamples < 0 || numSamples > maxInputSamples || numUpsampledSamples != numSamples << order)
        throw std::invalid_argument ("Cascade resampler: block size out of range.");
    const int active = std::min (channels, numChannels);
    if (active <= 0 || numSamples == 0)
        return;

    const double* const* from = input;
    for (int s = order; s >= 1; --s)
    {
        // Stage 1 writes straight into the caller's output; higher stages write into the level
        // below.
        double* const* to = s == 1 ? output : levels[(size_t) s - 2].pointers.data();
        stages[(size_t) s - 1]->downsample (from, to, active, numSamples << (s - 1));
        from = to;
    }
}

void CascadeResampler::reset() noexcept
{
    for (auto& stage : stages)
        stage->reset();
}
