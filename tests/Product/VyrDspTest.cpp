/*
 * Tests the "vyr" unit from createFaustDSP against its declared controls and meters, its metadata,
 * its behaviour at default settings, a sample-by-sample match with VyrReferenceModel, cloning, one
 * buffer used for both channels, finite output at extreme settings, and its reset and empty-block
 * behaviour. VyrUnit gathers each control's zone pointer by label from a RecordingUI when it is
 * built. After that, set writes a Controls into those zones and process runs compute in place on a
 * slice of two vectors. Tests that compare the unit with the model give both the same Controls
 * before every block. The model must read a slice before the unit overwrites that same slice in
 * place.
 */
#include "Product/AllFaustDSPs.h"
#include "Product/VyrReferenceModel.h"
#include "dsp-engine/MetadataExtractor.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Its fields hold the declared defaults that the first test checks: width 100, low 20, high
    // 22000, and 0 for the rest.
    struct Controls
    {
        // Brace initialisers in the tests fill the fields in this order: makeup, age, wow,
        // flutter, width, chew, low, high, noise.
        double makeup = 0, age = 0, wow = 0, flutter = 0, width = 100, chew = 0, low = 20, high = 22000, noise = 0;
    };

    // The unit with its controls and meters reached through its own UI declarations.
    struct VyrUnit
    {
        // This member is initialised before the constructor body runs, and that body calls init on
        // it.
        std::unique_ptr<dsp> unit = createFaustDSP ("vyr");
        // Maps each label to its zone pointer. std::map::at throws std::out_of_range for a missing
        // label, so a renamed control fails the test at once.
        std::map<std::string, double*> zones;

        explicit VyrUnit (int rate)
        {
            unit->init (rate);
            // The RecordingUI is local to the constructor; only the zone pointers it gathered are
            // kept after it goes out of scope.
            RecordingUI ui;
            unit->buildUserInterface (&ui);
            for (const auto& c : ui.controls())
                zones[c.label] = c.zone;
        }

        // All nine zones are written on every call. The tests call this before each block, so a
        // change reaches the next compute.
        void set (const Controls& c)
        {
            *zones.at ("h:Makeup Gain") = c.makeup;
            *zones.at ("h:Entropy/Age") = c.age;
            *zones.at ("h:Entropy/Wow") = c.wow;
            *zones.at ("h:Entropy/Flutter") = c.flutter;
            *zones.at ("h:Range/Width") = c.width;
            *zones.at ("h:Extra/Chew") = c.chew;
            *zones.at ("h:Range/Low") = c.low;
            *zones.at ("h:Range/High") = c.high;
            *zones.at ("h:Extra/Noise") = c.noise;
        }

        // The meters are read back through their bargraph zones, by label, after a compute.
        double modL() const { return *zones.at ("Mod_L"); }
        double modR() const { return *zones.at ("Mod_R"); }

        // The same pointer array serves as input and output, so the slice [offset, offset + count)
        // is replaced by the output.
        void process (std::vector<double>& left, std::vector<double>& right, int offset, int count)
        {
            double* in[] = { left.data() + offset, right.data() + offset };
            unit->compute (count, in, in);
        }
    };

    // Copies the same nine values into the model's fields, so the model and the unit always see
    // identical settings.
    void setModel (VyrReferenceModel& m, const Controls& c)
    {
        m.makeup = c.makeup, m.age = c.age, m.wow = c.wow, m.flutter = c.flutter, m.width = c.width;
        m.chew = c.chew, m.low = c.low, m.high = c.high, m.noise = c.noise;
    }

    // Two sines per channel, different on each side, so that delay errors show as errors.
    std::vector<double> testSignal (int rate, size_t length, double f1, double f2)
    {
        std::vector<double> x (length);
        for (size_t n = 0; n < length; ++n)
        {
            // t is in seconds, so f1 and f2 are in Hz at any rate. At n = 0, x is 0.2 sin(0.3),
            // about 0.059.
            const double t = double (n) / rate;
            x[n] = 0.5 * std::sin (2 * M_PI * f1 * t) + 0.2 * std::sin (2 * M_PI * f2 * t + 0.3);
        }
        return x;
    }

    bool allFinite (const std::vector<double>& v)
    {
        for (double x : v)
            if (! std::isfinite (x))
                return false;
        return true;
    }
}

// Checks the recorded UI calls, and checks each control against a table that lists the meters
// first, in the order the unit declares them.
TEST (VyrDsp, DeclaresItsControlsAndMetersInTableOrder)
{
    struct Expected
    {
        const char* op;
        const char* label;
        std::vector<std::pair<std::string, std::string>> declares;
        double init, min, max, step;
    };
    const char* slider = "addHorizontalSlider";
    const char* meter = "addHorizontalBargraph";
    const std::vector<Expected> expected {
        { meter, "Mod_L", { { "05", "" }, { "themeID", "vyr_mod_l" } }, 0, -1, 1, 0 },
        { meter, "Mod_R", { { "05", "" }, { "themeID", "vyr_mod_r" } }, 0, -1, 1, 0 },
        { slider, "h:Entropy/Age", { { "02", "" }, { "style", "knob" }, { "themeID", "age" }, { "unit", "%" } }, 0, 0, 100, 0.1 },
        { slider, "h:Extra/Chew", { { "03", "" }, { "style", "knob" }, { "themeID", "chew" }, { "unit", "%" } }, 0, 0, 100, 0.1 },
        { slider, "h:Entropy/Flutter", { { "02", "" }, { "style", "knob" }, { "themeID", "flutter" }, { "unit", "%" } }, 0, 0, 100, 0.1 },
        { slider, "h:Makeup Gain", { { "style", "knob" }, { "themeID", "makeup" }, { "unit", "dB" } }, 0, -12, 12, 0.01 },
        { slider, "h:Extra/Noise", { { "03", "" }, { "style", "knob" }, { "themeID", "noise" }, { "unit", "%" } }, 0, 0, 100, 1 },
        { slider, "h:Range/High", { { "04", "" }, { "2", "" }, { "scale", "log" }, { "style", "knob" }, { "themeID", "range_high" }, { "unit", "Hz" } }, 22000, 1000, 22000, 1 },
        { slider, "h:Range/Low", { { "04", "" }, { "1", "" }, { "scale", "log" }, { "style", "knob" }, { "themeID", "range_low" }, { "unit", "Hz" } }, 20, 20, 1000, 1 },
        { slider, "h:Range/Width", { { "0", "" }, { "04", "" }, { "style", "knob" }, { "themeID", "width" }, { "unit", "%" } }, 100, 0, 100, 0.1 },
        { slider, "h:Entropy/Wow", { { "02", "" }, { "style", "knob" }, { "themeID", "wow" }, { "unit", "%" } }, 0, 0, 100, 0.1 },
    };

    auto unit = createFaustDSP ("vyr");
    unit->init (44100);
    RecordingUI ui;
    unit->buildUserInterface (&ui);
    EXPECT_EQ (ui.protocolViolation(), "");

    std::map<std::string, int> callCounts;
    for (const auto& c : ui.calls)
        ++callCounts[c.op];
    // The 44 declare calls equal the sum of the pairs in the table (2+2+4+4+4+3+4+6+6+5+4), so
    // every declare belongs to a listed control.
    EXPECT_EQ (callCounts, (std::map<std::string, int> { { "openVerticalBox", 1 }, { "addHorizontalSlider", 9 },
                                                         { "addHorizontalBargraph", 2 }, { "declare", 44 }, { "closeBox", 1 } }));
    EXPECT_EQ (ui.calls.front().label, "vyr");

    const auto controls = ui.controls();
    ASSERT_EQ (controls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].label);
        EXPECT_EQ (controls[i].op, expected[i].op);
        EXPECT_EQ (controls[i].label, expected[i].label);
        EXPECT_EQ (controls[i].declares, expected[i].declares);
        EXPECT_EQ (controls[i].min, expected[i].min);
        EXPECT_EQ (controls[i].max, expected[i].max);
        // Init and step are checked only for sliders. The meters' zones are written by compute and
        // have no default to check.
        if (expected[i].op == slider)
        {
            EXPECT_EQ (controls[i].init, expected[i].init);
            EXPECT_EQ (controls[i].step, expected[i].step);
            // Every control zone holds its declared default after init, and again after
            // a reset of the user interface.
            EXPECT_EQ (*controls[i].zone, expected[i].init);
            *controls[i].zone = expected[i].max;
            // The max was written first, so this check shows that instanceResetUserInterface
            // itself restores the default.
            unit->instanceResetUserInterface();
            EXPECT_EQ (*controls[i].zone, expected[i].init);
        }
    }
}

TEST (VyrDsp, MetadataNamesTheUnitAndTheFaustLibrariesItUses)
{
    struct CountingMeta : MetadataExtractor
    {
        int declarations = 0;
        void declare (const char* key, const char* value) override { ++declarations; MetadataExtractor::declare (key, value); }
    };
    auto unit = createFaustDSP ("vyr");
    CountingMeta meta;
    unit->metadata (&meta);

    EXPECT_EQ (size_t (meta.declarations), meta.values.size()) << "every key is declared once";
    ASSERT_NE (meta.find ("name"), nullptr);
    EXPECT_EQ (*meta.find ("name"), "vyr");
    ASSERT_NE (meta.find ("filename"), nullptr);
    EXPECT_EQ (*meta.find ("filename"), "vyr.dsp");
    ASSERT_NE (meta.find ("compile_options"), nullptr);
    // The unit works on double buffers in place, which is what VyrUnit::process and the tests rely
    // on.
    EXPECT_NE (meta.find ("compile_options")->find ("-double"), std::string::npos);
    EXPECT_NE (meta.find ("compile_options")->find ("-inpl"), std::string::npos);

    // The libraries of the Faust release this unit is generated with (Debian's 2.54.9). The
    // delay line reads its taps directly, so delays.lib is not among them.
    const std::map<std::string, std::string> libraries {
        { "basics.lib", "Faust Basic Element Library" }, { "filters.lib", "Faust Filters Library" },
        { "maths.lib", "Faust Math Library" },
        { "noises.lib", "Faust Noise Generator Library" }, { "signals.lib", "Faust Signal Routing Library" },
    };
    for (const auto& [library, name] : libraries)
    {
        SCOPED_TRACE (library);
        ASSERT_NE (meta.find (library + "/name"), nullptr);
        EXPECT_EQ (*meta.find (library + "/name"), name);
        ASSERT_NE (meta.find (library + "/version"), nullptr);
        // Only a non-empty version is required, not a particular value.
        EXPECT_FALSE (meta.find (library + "/version")->empty());
    }
}

TEST (VyrDsp, DefaultControlsGiveAPure20msDelay)
{
    for (int rate : { 44100, 705600 })
    {
        SCOPED_TRACE (rate);
        // A rate divided by 50 gives 20 ms: 882 samples at 44100 and 14112 at 705600.
        const int delay = rate / 50;
        // The last 4096 samples are compared once the smoothers have settled.
        const size_t length = size_t (rate) + 4096; // smoothers settle well within one second
        auto left = testSignal (rate, length, 440, 3000);
        auto right = testSignal (rate, length, 170, 5100);
        const auto inL = left, inR = right;

        VyrUnit vyr (rate);
        vyr.process (left, right, 0, int (length));

        // The delay line starts empty, so the first delay outputs are exactly zero.
        for (int n = 0; n < delay; ++n)
            ASSERT_EQ (left[size_t (n)], 0.0) << n;
        for (size_t n = length - 4096; n < length; ++n)
        {
            ASSERT_NEAR (left[n], inL[n - size_t (delay)], 1e-12) << n;
            ASSERT_NEAR (right[n], inR[n - size_t (delay)], 1e-12) << n;
        }
        // With every modulation at 0, both meters stay exactly at zero.
        EXPECT_EQ (vyr.modL(), 0.0);
        EXPECT_EQ (vyr.modR(), 0.0);
    }
}

TEST (VyrDsp, MatchesThePlainModel)
{
    struct Case
    {
        const char* name;
        int rate;
        Controls controls;
        double seconds;
    };
    // In field order: makeup 3, age 60, wow 40, flutter 70, width 100, chew 50, low 200, high
    // 8000, noise 60.
    Controls everything { 3, 60, 40, 70, 100, 50, 200, 8000, 60 };
    Controls narrow = everything;
    narrow.width = 0;
    Controls halfWidth = everything;
    halfWidth.width = 50;
    // Every control is at its extreme, and low and high meet at 1000 Hz.
    Controls longest { -12, 100, 100, 100, 100, 100, 1000, 1000, 100 };
    const std::vector<Case> cases {
        { "defaults", 44100, {}, 0.2 },
        { "wow and flutter", 48000, { 0, 0, 80, 100, 100, 0, 20, 22000, 0 }, 0.5 },
        { "age", 44100, { 0, 100, 0, 0, 30, 0, 20, 22000, 0 }, 1.5 },
        { "chew", 44100, { 6, 0, 0, 0, 100, 100, 100, 5000, 0 }, 0.5 },
        { "noise", 96000, { 0, 0, 0, 0, 70, 0, 50, 12000, 100 }, 0.5 },
        { "everything", 44100, everything, 1.0 },
        { "width 0", 44100, narrow, 0.5 },
        { "width 50", 88200, halfWidth, 0.5 },
        { "below 44.1 kHz", 32000, everything, 0.5 },
        { "16x, longest delays", 705600, longest, 1.2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // For example, 1.2 s at 705600 gives 846720 samples.
        const auto length = size_t (c.seconds * c.rate);
        auto left = testSignal (c.rate, length, 440, 3000);
        auto right = testSignal (c.rate, length, 170, 5100);
        std::vector<double> modelL (length), modelR (length);

        VyrUnit vyr (c.rate);
        VyrReferenceModel model (c.rate);
        vyr.set (c.controls);
        setModel (model, c.controls);

        // Uneven blocks, with the chew and width moved between two of them early on, and the
        // cut-offs moved late, once the band-limit coefficients have settled.
        Controls moved = c.controls;
        bool cutoffsMoved = false;
        size_t offset = 0;
        for (int block = 0; offset < length; ++block)
        {
            // Every third block is 1024 samples and the others are 137 + block, cut to what
            // remains: blocks 0 to 4 are 1024, 138, 139, 1024, 141.
            const int count = int (std::min (length - offset, size_t (block % 3 == 0 ? 1024 : 137 + block)));
            // Chew and width are flipped once, and only in cases long enough to reach block 40.
            // For "everything", chew stays at 50 and width goes from 100 to 0.
            if (block == 40)
            {
                moved.chew = 100 - moved.chew;
                moved.width = 100 - moved.width;
            }
            // Happens once, when the offset reaches three quarters of the length. For
            // "everything", low goes from 200 to 600 and high from 8000 to 4000; both are clamped
            // at 1000.
            if (! cutoffsMoved && offset >= length * 3 / 4)
            {
                cutoffsMoved = true;
                moved.low = std::min (1000.0, moved.low * 3);
                moved.high = std::max (1000.0, moved.high / 2);
            }
            vyr.set (moved);
            setModel (model, moved);
            // The model runs first, because vyr.process overwrites this input slice in place.
            model.process (count, left.data() + offset, right.data() + offset, modelL.data() + offset, modelR.data() + offset);
            vyr.process (left, right, int (offset), count);
            offset += size_t (count);
            // The meters are compared after every block, not only at the end.
            ASSERT_NEAR (vyr.modL(), model.modL, 1e-9);
            ASSERT_NEAR (vyr.modR(), model.modR, 1e-9);
        }

        double worst = 0;
        for (size_t n = 0; n < length; ++n)
            worst = std::max ({ worst, std::abs (left[n] - modelL[n]), std::abs (right[n] - modelR[n]) });
        // The output must match the model within 1e-9 over the whole run, including the blocks
        // after each control change.
        EXPECT_LT (worst, 1e-9);
    }
}

TEST (VyrDsp, MidStreamCloneContinuesIdentically)
{
    const int rate = 48000;
    const size_t length = 24000;
    auto left = testSignal (rate, length, 440, 3000);
    auto right = testSignal (rate, length, 170, 5100);

    VyrUnit original (rate);
    original.set ({ 2, 70, 50, 60, 80, 40, 100, 9000, 50 });
    original.process (left, right, 0, 12000);

    // The clone is taken after 12000 samples, while the delay lines and smoothers hold state.
    std::unique_ptr<dsp> copy (original.unit->clone());
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->getSampleRate(), rate);

    // These copies are taken before the original processes the second half, so both units read the
    // same input from sample 12000 on.
    auto cloneL = left, cloneR = right;
    original.process (left, right, 12000, 12000);
    double* io[] = { cloneL.data() + 12000, cloneR.data() + 12000 };
    copy->compute (12000, io, io);

    // Exact equality: the clone must continue bit for bit.
    EXPECT_EQ (cloneL, left);
    EXPECT_EQ (cloneR, right);
}

TEST (VyrDsp, OneBufferForBothChannelsGivesTheSameResultAsTwo)
{
    // A mono block hands the unit one buffer as both channels; both inputs must be read
    // before either output is written.
    const int rate = 44100;
    const size_t length = 20000;
    const Controls controls { 0, 50, 60, 40, 100, 80, 100, 8000, 80 };
    const auto mono = testSignal (rate, length, 440, 3000);

    // Both units get identical controls, so any difference can only come from the shared buffer.
    VyrUnit separate (rate), aliased (rate);
    separate.set (controls);
    aliased.set (controls);

    auto left = mono, right = mono;
    separate.process (left, right, 0, int (length));

    auto shared = mono;
    double* io[] = { shared.data(), shared.data() };
    aliased.unit->compute (int (length), io, io);

    ASSERT_NE (left, right) << "the channels must differ for the check to mean anything";
    EXPECT_EQ (shared, right); // the right channel is written last
}

TEST (VyrDsp, StaysFiniteAtExtremeControlsAndRates)
{
    const Controls lowest { -12, 0, 0, 0, 0, 0, 20, 1000, 0 };
    const Controls highest { 12, 100, 100, 100, 100, 100, 1000, 22000, 100 };
    const Controls mixed { 12, 100, 100, 100, 0, 100, 20, 22000, 100 };
    // 768000 lies above the 705600 used in the other tests. Each run lasts 1.5 s.
    for (int rate : { 32000, 768000 })
        for (const auto& controls : { lowest, highest, mixed })
        {
            SCOPED_TRACE (rate);
            const auto length = size_t (rate) * 3 / 2;
            auto left = testSignal (rate, length, 440, 3000);
            auto right = testSignal (rate, length, 170, 5100);
            VyrUnit vyr (rate);
            vyr.set (controls);
            vyr.process (left, right, 0, int (length));
            EXPECT_TRUE (allFinite (left));
            EXPECT_TRUE (allFinite (right));
            EXPECT_TRUE (std::isfinite (vyr.modL()) && std::isfinite (vyr.modR()));
        }
}

TEST (VyrDsp, LifecycleKeepsStateWhereItBelongs)
{
    const int rate = 44100;
    const size_t length = 8000;
    const Controls controls { 1, 40, 30, 30, 60, 50, 80, 10000, 40 };
    const auto inL = testSignal (rate, length, 440, 3000), inR = testSignal (rate, length, 170, 5100);

    // Reprocesses the same input in 16 blocks of 500 samples. With empty blocks on, a zero-length
    // compute before each block must leave the meters unchanged.
    auto run = [&] (VyrUnit& vyr, bool withEmptyBlocks)
    {
        auto left = inL, right = inR;
        vyr.set (controls);
        for (int offset = 0; offset < int (length); offset += 500)
        {
            if (withEmptyBlocks)
            {
                const double metersBefore[] = { vyr.modL(), vyr.modR() };
                vyr.process (left, right, offset, 0);
                EXPECT_EQ (vyr.modL(), metersBefore[0]);
                EXPECT_EQ (vyr.modR(), metersBefore[1]);
            }
            vyr.process (left, right, offset, 500);
        }
        return std::make_pair (left, right);
    };

    VyrUnit a (rate), b (rate);
    const auto first = run (a, false);
    // The runs must match exactly with and without empty blocks, on a second, fresh unit.
    EXPECT_EQ (run (b, true), first) << "empty blocks change nothing, and cleared units run identically";

    // A clear restarts the random sequences, smoothers and delay lines; controls stay.
    a.unit->instanceClear();
    // instanceClear leaves the control zones as they were set.
    EXPECT_EQ (*a.zones.at ("h:Extra/Chew"), controls.chew);
    EXPECT_EQ (run (a, false), first);

    // A rate of 0 is reported as given and runs with the constants of a rate of 1.
    VyrUnit zero (0), one (1);
    EXPECT_EQ (zero.unit->getSampleRate(), 0);
    // Eight samples are enough to compare the output at rate 0 with the output at rate 1.
    std::vector<double> zeroL (inL.begin(), inL.begin() + 8), zeroR = zeroL, oneL = zeroL, oneR = zeroL;
    zero.process (zeroL, zeroR, 0, 8);
    one.process (oneL, oneR, 0, 8);
    EXPECT_EQ (zeroL, oneL);
}
