/*
 * Drives the built plug-in module through its CLAP interface with a small in-process host, and
 * checks what it reports and does. The checks cover the descriptor and factory, calls made in the
 * wrong order, audio at several rates, block sizes and sample widths, latency and tail, parameters
 * and their ids, state save and load, render mode, settings files on disk and the X11 editor. The
 * fixture creates one initialised instance per test through ClapTestHost and fetches its params
 * extension. Tests then call activate, start_processing, process, stop_processing and deactivate
 * in that order. The run helper cuts audio into blocks and hands any parameter events to the first
 * block only, while one temporary home folder serves the whole suite.
 */
#include "ClapTestHost.h"
#include "Wrappers/Clap/ClapParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

namespace
{
    // Each test gets a fresh host and an initialised instance; the home folder is shared by every
    // test of the fixture and lives from the suite's start to its end.
    class ClapPluginTest : public ::testing::Test
    {
    protected:
        // Created before any instance exists, so every plug-in the fixture creates already sees
        // HOME pointing at the temporary folder.
        static void SetUpTestSuite() { home = new ClapTemporaryHome(); }
        static void TearDownTestSuite() { delete home; }

        // An ASSERT failure here ends the set-up early and skips the test body; TearDown still
        // destroys whatever instance was created.
        void SetUp() override
        {
            host = std::make_unique<ClapTestHost> (VYR_CLAP_PATH);
            plugin = host->createPlugin ("com.orvane.vyr");
            ASSERT_NE (plugin, nullptr);
            ASSERT_TRUE (plugin->init (plugin));
            params = ClapTestHost::extension<clap_plugin_params_t> (plugin, CLAP_EXT_PARAMS);
            ASSERT_NE (params, nullptr);
        }

        void TearDown() override
        {
            // A test that destroys the instance itself sets plugin to null so it is not destroyed
            // twice. The instance goes before the host, because the host owns the clap_host_t the
            // instance was created with, and its destructor deinitialises the entry and unloads
            // the module.
            if (plugin != nullptr)
                plugin->destroy (plugin);
            host.reset();
        }

        // Keyed by display name, so two parameters with the same name would keep only the later
        // one's info.
        std::map<std::string, clap_param_info_t> parametersByName() const
        {
            std::map<std::string, clap_param_info_t> result;
            for (uint32_t i = 0; i < params->count (plugin); ++i)
            {
                clap_param_info_t info {};
                EXPECT_TRUE (params->get_info (plugin, i, &info));
                result[info.name] = info;
            }
            return result;
        }

        // Picks the 32- or 64-bit pointer field of the buffer at compile time from the sample
        // type; the channels vector must stay alive until process returns, since the buffer only
        // points into it.
        template <typename Sample>
        static void setChannels (clap_audio_buffer_t& buffer, std::vector<Sample*>& channels)
        {
            if constexpr (std::is_same_v<Sample, float>)
                buffer.data32 = channels.data();
            else
                buffer.data64 = channels.data();
        }

        // Runs frames of audio through the plug-in in blocks; channels of 32- or 64-bit data,
        // the output in the input's sample size unless another is given.
        template <typename In, typename Out = In>
        std::vector<std::vector<Out>> run (std::vector<std::vector<In>> input, uint32_t block, ClapEventList* events = nullptr,
                                           ClapEventList* outEvents = nullptr)
        {
            // input is taken by copy because the input buffer needs non-const sample pointers.
            // Each block points the plug-in at the matching slice of input and output; for 24000
            // frames in blocks of 512 that is 46 full blocks and a last one of 448 frames.
            const uint32_t channels = (uint32_t) input.size();
            const uint32_t frames = (uint32_t) input[0].size();
            std::vector<std::vector<Out>> output (channels, std::vector<Out> (frames));
            // none is the empty input list for every block but the first; ignoredOut takes
            // whatever the plug-in emits when the caller passed no output list.
            ClapEventList none, ignoredOut;
            for (uint32_t start = 0; start < frames; start += block)
            {
                // The last block is shorter when frames is no multiple of block.
                const uint32_t n = std::min (block, frames - start);
                std::vector<In*> in;
                std::vector<Out*> out;
                for (uint32_t c = 0; c < channels; ++c)
                {
                    in.push_back (input[c].data() + start);
                    out.push_back (output[c].data() + start);
                }
                clap_audio_buffer_t inBuffer {}, outBuffer {};
                inBuffer.channel_count = outBuffer.channel_count = channels;
                setChannels (inBuffer, in);
                setChannels (outBuffer, out);
                clap_process_t process {};
                // steady_time counts frames from the start of this call, so it restarts at zero on
                // each run.
                process.steady_time = start;
                process.frames_count = n;
                process.audio_inputs = &inBuffer;
                process.audio_outputs = &outBuffer;
                process.audio_inputs_count = process.audio_outputs_count = 1;
                // The caller's events go to the first block only; later blocks get the empty list,
                // so each event takes effect once, at the start of the run.
                process.in_events = &((events != nullptr && start == 0) ? events : &none)->input;
                process.out_events = &(outEvents != nullptr ? outEvents : &ignoredOut)->output;
                // A block the plug-in does not continue is reported, but the loop goes on, so
                // every block's output is still returned.
                EXPECT_EQ (plugin->process (plugin, &process), CLAP_PROCESS_CONTINUE);
            }
            return output;
        }

        // Starts at frame 0 with zero phase; the default amplitude of 0.25 gives an RMS of about
        // 0.177, well above the 0.05 the tests require after the latency.
        static std::vector<double> sine (double frequency, double sampleRate, uint32_t frames, double amplitude = 0.25)
        {
            std::vector<double> s (frames);
            for (uint32_t i = 0; i < frames; ++i)
                s[i] = amplitude * std::sin (2.0 * M_PI * frequency * i / sampleRate);
            return s;
        }

        template <typename Sample>
        static double rms (const std::vector<Sample>& s, size_t from)
        {
            double sum = 0;
            for (size_t i = from; i < s.size(); ++i)
                sum += (double) s[i] * (double) s[i];
            return std::sqrt (sum / (double) (s.size() - from));
        }

        // Inline static, so the one pointer is defined in the class itself and shared by all tests
        // of the fixture.
        static inline ClapTemporaryHome* home = nullptr;
        std::unique_ptr<ClapTestHost> host;
        const clap_plugin_t* plugin = nullptr;
        const clap_plugin_params_t* params = nullptr;
    };
}

TEST_F (ClapPluginTest, DescriptorAndFactory)
{
    // The factory offers exactly one descriptor; index 1 and an unknown plug-in id both give null,
    // as does an unknown factory id on the entry.
    EXPECT_GE (host->entry->clap_version.major, 1u);
    ASSERT_EQ (host->factory->get_plugin_count (host->factory), 1u);
    const auto* d = host->factory->get_plugin_descriptor (host->factory, 0);
    ASSERT_NE (d, nullptr);
    EXPECT_STREQ (d->id, "com.orvane.vyr");
    EXPECT_STREQ (d->name, "Vyr");
    EXPECT_STREQ (d->vendor, "Orvane");
    EXPECT_STREQ (d->version, "1.1.2");
    ASSERT_NE (d->features, nullptr);
    EXPECT_STREQ (d->features[0], "audio-effect");
    EXPECT_EQ (host->factory->get_plugin_descriptor (host->factory, 1), nullptr);
    EXPECT_EQ (host->createPlugin ("com.orvane.other"), nullptr);
    EXPECT_EQ (host->entry->get_factory ("clap.unknown-factory"), nullptr);
}

// Threads that can outlive an editor (an update check ending late, libcurl's name lookup) run
// the plug-in's code: the module stays mapped after a host has unloaded it.
TEST (ClapModule, StaysMappedAfterTheHostUnloadsIt)
{
    {
        ClapTestHost host (VYR_CLAP_PATH);
    }
    // RTLD_NOLOAD returns a handle only if the module is still loaded, without loading it; the
    // dlclose below drops the reference this call added.
    void* stillMapped = dlopen (VYR_CLAP_PATH, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE (stillMapped, nullptr);
    if (stillMapped != nullptr)
        dlclose (stillMapped);
}

TEST_F (ClapPluginTest, WrongOrderCallsAreRefused)
{
    // The same instance goes on to activate, start and process in the right order, so none of the
    // refused calls may leave it unusable.
    EXPECT_FALSE (plugin->init (plugin)); // twice
    EXPECT_FALSE (plugin->start_processing (plugin)); // before activate

    clap_process_t process {};
    // A non-zero frame count with no buffers: before start_processing the order alone makes
    // process fail, after it the missing output buffers do.
    process.frames_count = 16;
    EXPECT_EQ (plugin->process (plugin, &process), CLAP_PROCESS_ERROR); // before activate
    EXPECT_EQ (plugin->process (plugin, nullptr), CLAP_PROCESS_ERROR);

    // A sample rate of zero is refused, and the valid activation right after must still succeed.
    EXPECT_FALSE (plugin->activate (plugin, 0.0, 1, 512));
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));
    EXPECT_FALSE (plugin->activate (plugin, 48000.0, 1, 512)); // twice
    EXPECT_EQ (plugin->process (plugin, &process), CLAP_PROCESS_ERROR); // not started
    auto* config = ClapTestHost::extension<clap_plugin_audio_ports_config_t> (plugin, CLAP_EXT_AUDIO_PORTS_CONFIG);
    ASSERT_NE (config, nullptr);
    EXPECT_FALSE (config->select (plugin, 1)); // ports only change while deactivated
    ASSERT_TRUE (plugin->start_processing (plugin));
    EXPECT_EQ (plugin->process (plugin, &process), CLAP_PROCESS_ERROR); // no output buffers
    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
    plugin->deactivate (plugin); // twice: nothing happens
    // Only after deactivation does selecting configuration 1 succeed.
    EXPECT_TRUE (config->select (plugin, 1));
    EXPECT_EQ (plugin->get_extension (plugin, "clap.unknown"), nullptr);
}

TEST_F (ClapPluginTest, ProcessesSilenceAndASineAtSeveralRatesAndBlockSizesInBothPrecisions)
{
    // No block size divides its frame count evenly, so the last block of every run is short.
    const std::pair<double, uint32_t> configurations[] = { { 44100.0, 333 }, { 48000.0, 511 }, { 96000.0, 1001 } };
    for (const auto& [rate, block] : configurations)
    {
        SCOPED_TRACE (rate);
        // Each configuration needs its own activation; the loop body ends with stop and
        // deactivate, since a second activate on an active instance is refused.
        ASSERT_TRUE (plugin->activate (plugin, rate, 1, block));
        ASSERT_TRUE (plugin->start_processing (plugin));

        // Half a second at each rate: 22050, 24000 and 48000 frames.
        const uint32_t frames = (uint32_t) rate / 2;
        // Silence must stay below an RMS of 1e-6 on both channels.
        auto silent = run<float> ({ std::vector<float> (frames), std::vector<float> (frames) }, block);
        for (const auto& channel : silent)
            EXPECT_LT (rms (channel, 0), 1e-6);

        auto in64 = sine (1000.0, rate, frames);
        auto out64 = run<double> ({ in64, in64 }, block);
        // The float input is the double sine rounded to 32 bits, so both precisions get the same
        // signal.
        std::vector<float> in32 (in64.begin(), in64.end());
        auto out32 = run<float> ({ in32, in32 }, block);
        for (const auto* channel : { &out64[0], &out64[1] })
        {
            for (double v : *channel)
                ASSERT_TRUE (std::isfinite (v));
            EXPECT_GT (rms (*channel, frames / 2), 0.05); // the sine comes through, after the latency
        }
        // For 32-bit output the first channel is checked for finite values and the second for
        // level.
        for (float v : out32[0])
            ASSERT_TRUE (std::isfinite (v));
        EXPECT_GT (rms (out32[1], frames / 2), 0.05);

        plugin->stop_processing (plugin);
        plugin->deactivate (plugin);
    }
}

TEST_F (ClapPluginTest, InputAndOutputMayHaveDifferentSampleSizes)
{
    // Each mixed-width run is compared sample by sample, over the whole run and both channels,
    // with the run that is 64-bit in and out.
    const double rate = 48000.0;
    const uint32_t frames = 24000, block = 512;
    const auto input = sine (1000.0, rate, frames);
    const std::vector<float> input32 (input.begin(), input.end());

    // Each run from a fresh activation, so that all three start from the same state.
    const auto fresh = [&] (auto&& process)
    {
        // EXPECT rather than ASSERT, since gtest allows ASSERT only in functions returning void,
        // and this lambda returns the output.
        EXPECT_TRUE (plugin->activate (plugin, rate, 1, block));
        EXPECT_TRUE (plugin->start_processing (plugin));
        auto output = process();
        plugin->stop_processing (plugin);
        plugin->deactivate (plugin);
        return output;
    };
    // All three runs take the same 24000 frames in blocks of 512, so only the sample widths
    // differ.
    const auto reference = fresh ([&] { return run<double> ({ input, input }, block); });
    const auto in32out64 = fresh ([&] { return run<float, double> ({ input32, input32 }, block); });
    const auto in64out32 = fresh ([&] { return run<double, float> ({ input, input }, block); });

    // Without this, a near-silent reference would let the small-difference checks pass trivially.
    ASSERT_GT (rms (reference[0], frames / 2), 0.05);
    for (uint32_t c = 0; c < 2; ++c)
    {
        // Largest absolute difference from the reference; the 32-bit output is widened to double
        // before subtracting.
        double worst32in = 0, worst32out = 0;
        for (uint32_t i = 0; i < frames; ++i)
        {
            worst32in = std::max (worst32in, std::abs (in32out64[c][i] - reference[c][i]));
            worst32out = std::max (worst32out, std::abs ((double) in64out32[c][i] - reference[c][i]));
        }
        EXPECT_LT (worst32in, 1e-5) << "channel " << c;  // the input's float rounding, carried through
        EXPECT_LT (worst32out, 1e-5) << "channel " << c;
    }
}

TEST_F (ClapPluginTest, ReportsTheProcessorLatencyAndTail)
{
    ASSERT_TRUE (plugin->activate (plugin, 44100.0, 1, 512));
    auto* latency = ClapTestHost::extension<clap_plugin_latency_t> (plugin, CLAP_EXT_LATENCY);
    auto* tail = ClapTestHost::extension<clap_plugin_tail_t> (plugin, CLAP_EXT_TAIL);
    ASSERT_NE (latency, nullptr);
    ASSERT_NE (tail, nullptr);
    EXPECT_EQ (latency->get (plugin), 882u); // the 20 ms delay of the tape stage, no oversampling
    EXPECT_EQ (tail->get (plugin), 88200u);  // 2 s
    plugin->deactivate (plugin);
    // The first activation after init does not call the host's latency changed.
    EXPECT_EQ (host->latencyChanges, 0);

    // Another rate, another latency: the host hears of it while the plug-in is activated.
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));
    EXPECT_EQ (host->latencyChanges, 1);
    // At 48000 Hz the same 20 ms is 960 samples.
    EXPECT_EQ (latency->get (plugin), 960u);
    plugin->deactivate (plugin);
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));
    // Activating again at an unchanged rate adds no further notification.
    EXPECT_EQ (host->latencyChanges, 1);
    plugin->deactivate (plugin);
}

TEST_F (ClapPluginTest, ALatencyChangeWhileProcessingAsksForARestartAndTheReactivationAnnouncesIt)
{
    auto* latency = ClapTestHost::extension<clap_plugin_latency_t> (plugin, CLAP_EXT_LATENCY);
    const auto byName = parametersByName();
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));
    // 960 is the 20 ms at 48000 Hz, before any oversampling.
    ASSERT_EQ (latency->get (plugin), 960u);
    ASSERT_TRUE (plugin->start_processing (plugin));

    // 2x with the linear-phase windowed-sinc filter adds 64 samples at the base rate.
    ClapEventList events;
    events.addParamValue (byName.at ("Oversampling").id, 1.0);          // "2x"
    events.addParamValue (byName.at ("Oversampling Filter").id, 11.0);  // "Linear Phase Standard"
    const auto input = sine (1000.0, 48000.0, 24000);
    // Both events land in the first block; while processing, the plug-in asks for a restart
    // instead of announcing a new latency.
    run<double> ({ input, input }, 512, &events);
    EXPECT_EQ (host->restartRequests, 1);
    EXPECT_EQ (host->latencyChanges, 0); // not while active

    // The host restarts the plug-in as asked.
    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));
    EXPECT_EQ (host->latencyChanges, 1);
    // 960 plus the 64 samples of the 2x linear-phase filter.
    EXPECT_EQ (latency->get (plugin), 960u + 64u);
    plugin->deactivate (plugin);
}

TEST_F (ClapPluginTest, ParametersTextRoundTripAndStableIDs)
{
    const auto byName = parametersByName();
    ASSERT_GE (byName.size(), 5u);
    // Each of these display names must occur exactly once.
    for (const char* own : { "Oversampling", "Oversampling Filter", "LUFS Manual Gain", "LUFS Auto Gain Correction", "LUFS Measurement Speed", "Makeup Gain" })
        EXPECT_EQ (byName.count (own), 1u) << own;

    std::set<clap_id> ids;
    for (const auto& [name, info] : byName)
    {
        // insert returns false in second when the id is already in the set.
        EXPECT_TRUE (ids.insert (info.id).second) << "duplicate id for " << name;
        double value = 0;
        ASSERT_TRUE (params->get_value (plugin, info.id, &value)) << name;
        EXPECT_GE (value, info.min_value) << name;
        EXPECT_LE (value, info.max_value) << name;

        char text[256];
        ASSERT_TRUE (params->value_to_text (plugin, info.id, info.default_value, text, sizeof (text))) << name;
        double back = 0;
        ASSERT_TRUE (params->text_to_value (plugin, info.id, text, &back)) << name << ": " << text;
        // The text round trip need only land within a thousandth of the parameter's range, plus
        // 1e-9 for a zero range; a range of 0 to 24 allows 0.024.
        const double tolerance = 1e-3 * (info.max_value - info.min_value) + 1e-9;
        EXPECT_NEAR (back, info.default_value, tolerance) << name << ": " << text;
    }
    double value;
    // CLAP_INVALID_ID names no parameter, so get_value must report failure.
    EXPECT_FALSE (params->get_value (plugin, CLAP_INVALID_ID, &value));

    // A fraction in "%" reads as its percentage.
    char intensity[256];
    ASSERT_TRUE (params->value_to_text (plugin, byName.at ("Intensity").id, 0.5, intensity, sizeof (intensity)));
    EXPECT_STREQ (intensity, "50%");

    // Ids follow the processor's string IDs, not the parameters' places in the list.
    EXPECT_EQ (byName.at ("Oversampling").id, ClapParameterIds::hash ("oversampling"));
    EXPECT_EQ (byName.at ("Oversampling Filter").id, ClapParameterIds::hash ("oversamplingFilterType"));
    EXPECT_EQ (byName.at ("LUFS Measurement Speed").id, ClapParameterIds::hash ("lufsAutoGain_speed"));
    EXPECT_EQ (byName.at ("Makeup Gain").id, ClapParameterIds::hash ("h:makeupgain"));
}

TEST (ClapParameterIds, SurviveAReorderingOfTheParameters)
{
    // "p2039599" and "p2222382" share one 32-bit hash: even their ids must not depend on the order.
    const std::vector<std::string> ids { "oversampling", "p2039599", "h:makeupgain", "p2222382", "lufsAutoGain_speed", "" };
    // Checks the premise: without this collision the test would not reach the shared-hash case.
    ASSERT_EQ (ClapParameterIds::hash ("p2039599"), ClapParameterIds::hash ("p2222382"));

    const auto idsByName = [] (std::vector<std::string> names)
    {
        // assign returns one id per name in the same order, so pairing by index gives each name
        // its id, and the map compares the pairs whatever order the names came in.
        const auto assigned = ClapParameterIds::assign (names);
        std::map<std::string, clap_id> result;
        for (size_t i = 0; i < names.size(); ++i)
            result[names[i]] = assigned[i];
        return result;
    };

    const auto reference = idsByName (ids);
    std::set<clap_id> distinct;
    for (const auto& [name, id] : reference)
    {
        // Every id, the colliding pair's included, must be valid and distinct.
        EXPECT_NE (id, CLAP_INVALID_ID) << name;
        EXPECT_TRUE (distinct.insert (id).second) << name;
    }

    auto reordered = ids;
    std::reverse (reordered.begin(), reordered.end());
    EXPECT_EQ (idsByName (reordered), reference);
    // Rotating the reversed list by two gives a third order.
    std::rotate (reordered.begin(), reordered.begin() + 2, reordered.end());
    EXPECT_EQ (idsByName (reordered), reference);

    // A parameter added in a later version moves none of the others.
    auto extended = ids;
    // The new name goes second, before the colliding pair, and is erased before comparing, so only
    // the old ids are checked.
    extended.insert (extended.begin() + 1, "newInLaterVersion");
    auto extendedIds = idsByName (extended);
    extendedIds.erase ("newInLaterVersion");
    EXPECT_EQ (extendedIds, reference);
}

TEST_F (ClapPluginTest, AParameterEventChangesTheSound)
{
    const auto makeup = parametersByName().at ("Makeup Gain");
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));
    ASSERT_TRUE (plugin->start_processing (plugin));

    const uint32_t frames = 48000;
    // A quieter sine than the default, with an RMS of about 0.071.
    const auto input = sine (1000.0, 48000.0, frames, 0.1);
    // This run and the one with the event follow each other on the same activation, with no reset
    // between them.
    const auto before = run<double> ({ input, input }, 512);

    ClapEventList events;
    // Makeup Gain set to 6.0 in the first block of the second run; get_value then reads it back
    // exactly.
    events.addParamValue (makeup.id, 6.0);
    const auto after = run<double> ({ input, input }, 512, &events);
    double value = 0;
    ASSERT_TRUE (params->get_value (plugin, makeup.id, &value));
    EXPECT_DOUBLE_EQ (value, 6.0);

    // Level ratio of the second halves in decibels; 6 dB is a factor of about 1.995 in RMS, and
    // 0.5 dB either way is allowed.
    const double gainDb = 20.0 * std::log10 (rms (after[0], frames / 2) / rms (before[0], frames / 2));
    EXPECT_NEAR (gainDb, 6.0, 0.5);
}

TEST_F (ClapPluginTest, StateSaveAndLoadRestoresEveryValue)
{
    auto* state = ClapTestHost::extension<clap_plugin_state_t> (plugin, CLAP_EXT_STATE);
    ASSERT_NE (state, nullptr);
    const auto infos = parametersByName();

    // Move every parameter away from its default, then save.
    ClapEventList changes;
    for (const auto& [name, info] : infos)
        changes.addParamValue (info.id, info.min_value + 0.25 * (info.max_value - info.min_value));
    // flush applies the events without processing audio; no output list is given.
    params->flush (plugin, &changes.input, nullptr);
    // The values read back after the flush, not those sent, are what the load must restore, so any
    // rounding by the plug-in is already in them.
    std::map<clap_id, double> saved;
    for (const auto& [name, info] : infos)
        params->get_value (plugin, info.id, &saved[info.id]);

    std::vector<uint8_t> blob;
    // Each write takes at most 100 bytes and returns how many it took, so the plug-in must keep
    // writing until its whole state is out.
    clap_ostream_t out { &blob, [] (const clap_ostream_t* s, const void* data, uint64_t size) -> int64_t
                         {
                             auto* bytes = static_cast<const uint8_t*> (data);
                             auto* target = static_cast<std::vector<uint8_t>*> (s->ctx);
                             const uint64_t n = std::min<uint64_t> (size, 100); // a host may take partial writes
                             target->insert (target->end(), bytes, bytes + n);
                             return (int64_t) n;
                         } };
    ASSERT_TRUE (state->save (plugin, &out));
    ASSERT_FALSE (blob.empty());

    ClapEventList reset;
    // Back to defaults before the load, so values that match the saved ones afterwards can only
    // have come from the blob.
    for (const auto& [name, info] : infos)
        reset.addParamValue (info.id, info.default_value);
    params->flush (plugin, &reset.input, nullptr);

    struct Reader { const std::vector<uint8_t>* data; size_t position = 0; } reader { &blob };
    clap_istream_t in { &reader, [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
                        {
                            auto* r = static_cast<Reader*> (s->ctx);
                            // At most 77 bytes per read and never past the end: once position
                            // reaches the size, each read returns 0, which marks the end of the
                            // stream.
                            const uint64_t n = std::min<uint64_t> ({ size, 77, r->data->size() - r->position });
                            std::memcpy (buffer, r->data->data() + r->position, n);
                            r->position += n;
                            return (int64_t) n;
                        } };
    // Counters are taken before the load, so only what the load causes is compared.
    const int rescansBefore = host->rescans, flushRequestsBefore = host->flushRequests;
    ASSERT_TRUE (state->load (plugin, &in));

    // The host rescans the values; none comes back as an event it could record as automation.
    EXPECT_GT (host->rescans, rescansBefore);
    EXPECT_EQ (host->flushRequests, flushRequestsBefore);
    ClapEventList none, echoed;
    // A flush with empty input collects anything the plug-in still has queued for the host; after
    // a load there must be nothing.
    params->flush (plugin, &none.input, &echoed.output);
    EXPECT_TRUE (echoed.events.empty()) << echoed.events.size() << " events after a state load";

    for (const auto& [name, info] : infos)
    {
        double value = 0;
        params->get_value (plugin, info.id, &value);
        // The allowed error is 1e-4 of each parameter's range.
        EXPECT_NEAR (value, saved[info.id], 1e-4 * (info.max_value - info.min_value)) << name;
    }
}

TEST_F (ClapPluginTest, OfflineRenderingTakesTheOfflineOversamplingSettings)
{
    // Settings for offline rendering: 2x with the linear-phase windowed-sinc filter, whose
    // latency (64 base-rate samples) shows which settings the plug-in runs with.
    const auto settings = home->path / ".config" / "Orvane" / "Vyr" / "Settings" / "settings.xml";
    // The folder lies under the suite's temporary home; the file is written before the second
    // instance is created and removed at the end, so later tests start without it.
    std::filesystem::create_directories (settings.parent_path());
    {
        std::ofstream file (settings);
        file << R"(<?xml version="1.0" encoding="UTF-8"?><GlobalSettings version="1" pluginName="Vyr">)"
             << R"(<Oversampling defaultFactor="1" offlineRenderFactor="2" offlineRenderFilterType="Linear Phase Standard"/>)"
             << "</GlobalSettings>";
    }
    // A second instance beside the fixture's, made by the same host; it is destroyed here, the
    // fixture's in TearDown.
    auto* offline = host->createPlugin ("com.orvane.vyr");
    ASSERT_TRUE (offline->init (offline));
    auto* render = ClapTestHost::extension<clap_plugin_render_t> (offline, CLAP_EXT_RENDER);
    auto* latency = ClapTestHost::extension<clap_plugin_latency_t> (offline, CLAP_EXT_LATENCY);
    ASSERT_NE (render, nullptr);
    // 7 is no render mode, so set refuses it.
    EXPECT_FALSE (render->set (offline, 7)); // no such mode

    // In offline mode the activation takes the offline 2x linear-phase setting, 960 + 64 samples
    // of latency; back in realtime mode, the next activation uses the default factor and 960.
    ASSERT_TRUE (render->set (offline, CLAP_RENDER_OFFLINE));
    ASSERT_TRUE (offline->activate (offline, 48000.0, 1, 512));
    EXPECT_EQ (latency->get (offline), 960u + 64u);
    offline->deactivate (offline);

    ASSERT_TRUE (render->set (offline, CLAP_RENDER_REALTIME));
    ASSERT_TRUE (offline->activate (offline, 48000.0, 1, 512));
    EXPECT_EQ (latency->get (offline), 960u);
    offline->deactivate (offline);
    offline->destroy (offline);
    std::filesystem::remove (settings);
}

// Another instance (written here as its save writes) changes the settings while this one is
// open; this one changed nothing, and closing it leaves the file exactly as the other left it.
TEST_F (ClapPluginTest, AnInstanceThatChangedNoSettingLeavesTheFileAsAnotherSavedIt)
{
    const auto settings = home->path / ".config" / "Orvane" / "Vyr" / "Settings" / "settings.xml";
    std::filesystem::create_directories (settings.parent_path());
    const std::string othersSave = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<GlobalSettings version=\"1\" pluginName=\"Vyr\">\r\n"
                                   "  <General defaultZoom=\"2.0\" sliderSensitivity=\"200\" sliderSensitivityScheme=\"percent\"/>\r\n"
                                   "  <Colors accentPrimary=\"ff3366cc\"/>\r\n</GlobalSettings>\r\n";
    // Written in binary so the CRLF line ends reach the file byte for byte.
    std::ofstream (settings, std::ios::binary) << othersSave;

    // The fixture's instance is destroyed with the file already changed under it; plugin is set to
    // null so TearDown does not destroy it again.
    plugin->destroy (plugin);
    plugin = nullptr;
    std::ifstream file (settings, std::ios::binary);
    // Read back whole in binary, the file must equal the other instance's save exactly, line ends
    // included.
    EXPECT_EQ (std::string (std::istreambuf_iterator<char> (file), {}), othersSave);
    std::filesystem::remove (settings);
}

TEST_F (ClapPluginTest, TheEditorsSizeIsItsStoredZoomsFromTheMomentItIsCreated)
{
    // A host makes its window from get_size right after create, long before the editor's
    // interface has loaded: the size must already be the one the stored zoom gives.
    const auto settings = home->path / ".config" / "Orvane" / "Vyr" / "Settings" / "settings.xml";
    std::filesystem::create_directories (settings.parent_path());
    {
        std::ofstream file (settings);
        file << R"(<?xml version="1.0" encoding="UTF-8"?><GlobalSettings version="1" pluginName="Vyr">)"
             << R"(<General defaultZoom="1.1"/></GlobalSettings>)";
    }
    // Created after the settings file exists, and get_size is asked right after create with
    // nothing in between.
    auto* zoomed = host->createPlugin ("com.orvane.vyr");
    ASSERT_TRUE (zoomed->init (zoomed));
    auto* gui = ClapTestHost::extension<clap_plugin_gui_t> (zoomed, CLAP_EXT_GUI);
    ASSERT_NE (gui, nullptr);
    ASSERT_TRUE (gui->create (zoomed, "x11", false));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (zoomed, &width, &height));
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (919u, 495u));
    gui->destroy (zoomed);
    zoomed->destroy (zoomed);
    std::filesystem::remove (settings);
}

TEST_F (ClapPluginTest, GuiEmbedsInX11OnlyAndFollowsTheHostsScaleAndSize)
{
    auto* gui = ClapTestHost::extension<clap_plugin_gui_t> (plugin, CLAP_EXT_GUI);
    ASSERT_NE (gui, nullptr);

    // Only embedded X11 is supported: floating X11 and other window APIs are refused, and the
    // preferred API agrees.
    EXPECT_TRUE (gui->is_api_supported (plugin, "x11", false));
    EXPECT_FALSE (gui->is_api_supported (plugin, "x11", true));
    EXPECT_FALSE (gui->is_api_supported (plugin, "wayland", false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (gui->get_preferred_api (plugin, &api, &floating));
    EXPECT_STREQ (api, "x11");
    EXPECT_FALSE (floating);

    // Nothing to size or show before create; nothing but embedded X11 can be created.
    uint32_t width = 0, height = 0;
    EXPECT_FALSE (gui->get_size (plugin, &width, &height));
    EXPECT_FALSE (gui->show (plugin));
    EXPECT_FALSE (gui->create (plugin, "x11", true));
    EXPECT_FALSE (gui->create (plugin, "cocoa", false));

    // Two create-and-destroy cycles show that the editor can be made again after its destroy.
    for (int opening = 0; opening < 2; ++opening) // a host closes and reopens the editor
    {
        ASSERT_TRUE (gui->create (plugin, "x11", false));
        EXPECT_FALSE (gui->create (plugin, "x11", false)); // one at a time
        ASSERT_TRUE (gui->get_size (plugin, &width, &height));
        EXPECT_GT (width, 100u);
        EXPECT_GT (height, 100u);

        // The host's scale draws the same editor larger.
        ASSERT_TRUE (gui->set_scale (plugin, 2.0));
        uint32_t scaledWidth = 0, scaledHeight = 0;
        ASSERT_TRUE (gui->get_size (plugin, &scaledWidth, &scaledHeight));
        // At scale 2 each side doubles, within one pixel for rounding.
        EXPECT_NEAR (scaledWidth, 2 * width, 1);
        EXPECT_NEAR (scaledHeight, 2 * height, 1);
        // A NaN scale is refused; the scale then goes back to 1, so the sizes below compare with
        // the unscaled width and height.
        EXPECT_FALSE (gui->set_scale (plugin, std::nan ("")));
        ASSERT_TRUE (gui->set_scale (plugin, 1.0));

        // The size the editor reports is one it takes; another only when it can resize.
        EXPECT_TRUE (gui->set_size (plugin, width, height));
        clap_gui_resize_hints_t hints {};
        ASSERT_TRUE (gui->get_resize_hints (plugin, &hints));
        const bool resizable = gui->can_resize (plugin);
        EXPECT_EQ (hints.can_resize_horizontally, resizable);
        uint32_t adjustedWidth = width + 50, adjustedHeight = height + 30;
        // adjust_size succeeds exactly when the editor can resize, matching the hints and
        // can_resize.
        EXPECT_EQ (gui->adjust_size (plugin, &adjustedWidth, &adjustedHeight), resizable);
        if (resizable)
        {
            // A size that adjust_size returned must then be taken exactly.
            ASSERT_TRUE (gui->set_size (plugin, adjustedWidth, adjustedHeight));
            uint32_t w = 0, h = 0;
            ASSERT_TRUE (gui->get_size (plugin, &w, &h));
            EXPECT_EQ (std::make_pair (w, h), std::make_pair (adjustedWidth, adjustedHeight));
        }
        else
        {
            EXPECT_FALSE (gui->set_size (plugin, width + 50, height + 30));
        }

        // A window whose api names anything but X11 is refused as parent or transient, whatever
        // handle it carries.
        clap_window_t window {};
        window.api = "cocoa";
        window.x11 = 1;
        EXPECT_FALSE (gui->set_parent (plugin, &window));
        EXPECT_FALSE (gui->set_transient (plugin, &window));
        gui->suggest_title (plugin, "Vyr on track 1");
        gui->destroy (plugin);
        // After destroy there is no editor to size, just as before the first create.
        EXPECT_FALSE (gui->get_size (plugin, &width, &height));
    }

    // Every size change came from the host: none is asked of it.
    EXPECT_TRUE (host->resizeRequestsSoFar().empty());

    // A host that destroys the plug-in with its editor open.
    ASSERT_TRUE (gui->create (plugin, "x11", false));
}
