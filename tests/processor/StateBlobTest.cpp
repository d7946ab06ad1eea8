// The state blob on a small parameter set: the exact bytes written, and hand-made blobs of
// every version, truncated, miscounted or damaged, read back.

#include "processor/StateBlob.h"
#include "support/BareProcessor.h"
#include "support/BlobBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace
{
    /** Floats "gain" (-20..20, default 0) and "mix" (0..1, default 0.25), choice "mode"
        (3 entries, default 0), int "steps" (0..10, default 3) and a bool the blob ignores. */
    struct BlobFixture : BareProcessor
    {
        juce::AudioParameterFloat* gain = new juce::AudioParameterFloat (juce::ParameterID { "gain", 1 }, "Gain", -20.0f, 20.0f, 0.0f);
        juce::AudioParameterBool* on = new juce::AudioParameterBool (juce::ParameterID { "on", 1 }, "On", false);
        juce::AudioParameterChoice* mode = new juce::AudioParameterChoice (juce::ParameterID { "mode", 1 }, "Mode", juce::StringArray { "A", "B", "C" }, 0);
        juce::AudioParameterFloat* mix = new juce::AudioParameterFloat (juce::ParameterID { "mix", 1 }, "Mix", 0.0f, 1.0f, 0.25f);
        juce::AudioParameterInt* steps = new juce::AudioParameterInt (juce::ParameterID { "steps", 1 }, "Steps", 0, 10, 3);

        // The order parameters are added in matters: version 1 to 4 blobs carry values by
        // position, so their first float is gain and their second is mix. The bool sits between
        // them in the list but is skipped wherever a float or choice is expected by position.
        BlobFixture()
        {
            for (auto* parameter : std::initializer_list<juce::AudioProcessorParameter*> { gain, on, mode, mix, steps })
                addParameter (parameter);
        }

        // Hands the reader the live parameter list with the built bytes, so every case reads its
        // result straight off the fixture's parameters.
        StateBlobRestore restore (const BlobBuilder& blob) { return StateBlobReader::restore (getParameters(), blob.data(), blob.size()); }
    };

    /** What a restore should leave: parameter values and the extras found. */
    struct Outcome
    {
        // Every default matches the fixture's own, so a case names only the values a restore
        // should change. For example, Outcome().m (0.75f) expects version 6, gain 0, mode 0, steps
        // 3 and no extras.
        int version = 6;
        float gain = 0.0f, mix = 0.25f;
        int mode = 0, steps = 3;
        std::optional<juce::String> xml, presetName;
        juce::String presetPath;
        std::optional<float> zoom;

        // Each setter returns *this, so a case chains only the fields it expects to change.
        Outcome& v (int x) { version = x; return *this; }
        Outcome& g (float x) { gain = x; return *this; }
        Outcome& m (float x) { mix = x; return *this; }
        Outcome& c (int x) { mode = x; return *this; }
        Outcome& s (int x) { steps = x; return *this; }
        Outcome& x (const char* text) { xml = juce::String::fromUTF8 (text); return *this; }
        Outcome& p (const char* name, const char* path) { presetName = juce::String::fromUTF8 (name); presetPath = path; return *this; }
        Outcome& z (float x) { zoom = x; return *this; }
    };

    /** A complete version-6 blob with marks after each field. */
    BlobBuilder fullVersion6()
    {
        // Layout: version, then a float count with ID and value pairs, then choice and int
        // sections the same way, then custom-state XML, preset name, preset path and zoom. Each
        // mark records the length reached after its field: gain 17, mix 25, mode 38, steps 52, xml
        // 57, preset 69, zoom 73.
        return BlobBuilder().i32 (6)
            .i32 (2).str ("gain").f32 (5.0f).mark ("gain").str ("mix").f32 (0.5f).mark ("mix")
            .i32 (1).str ("mode").i32 (2).mark ("mode")
            .i32 (1).str ("steps").i32 (9).mark ("steps")
            .str ("<a/>").mark ("xml").str ("P").str ("/x.preset").mark ("preset")
            .f32 (2.0f).mark ("zoom");
    }

    // The reader must skip non-finite values rather than clamp them into the parameter range.
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // A count far larger than the bytes present; a reader that looped on it instead of stopping at
    // the end of the data would hang.
    constexpr int hugeCount = std::numeric_limits<int>::max();
}

TEST (StateBlobWriter, WritesTheVersion6LayoutByteForByte)
{
    BlobFixture fixture;
    // The normalised value maps linearly onto -20..20: -20 + 0.75 * 40.
    fixture.gain->setValueNotifyingHost (0.75f); // 10.0
    // With three entries, 1.0 is the last index and 0.5 would be index 1.
    fixture.mode->setValueNotifyingHost (1.0f);  // index 2
    // 0.7 of the 0..10 range.
    fixture.steps->setValueNotifyingHost (0.7f); // 7
    // Set only to show the bool never reaches the blob.
    fixture.on->setValueNotifyingHost (1.0f);

    StateBlobExtras extras;
    extras.presetName = juce::String::fromUTF8 ("\xc3\x9cn\xc3\xaf");
    extras.presetPath = "/p/x.preset";
    extras.zoom = 1.25f;

    // The writer appends rather than overwriting, so the expected bytes begin with these two.
    juce::MemoryBlock block ("AB", 2); // the blob goes after what the host already put there
    StateBlobWriter::write (fixture.getParameters(), extras, block);

    // Integers and floats are four little-endian bytes; strings are UTF-8 ending in a zero byte.
    // An empty custom state is that zero byte alone.
    const std::vector<std::uint8_t> expected {
        'A', 'B',
        6, 0, 0, 0,
        2, 0, 0, 0,
        'g', 'a', 'i', 'n', 0, 0x00, 0x00, 0x20, 0x41,  // 10.0f
        'm', 'i', 'x', 0, 0x00, 0x00, 0x80, 0x3e,       // 0.25f
        1, 0, 0, 0,
        'm', 'o', 'd', 'e', 0, 2, 0, 0, 0,
        1, 0, 0, 0,
        's', 't', 'e', 'p', 's', 0, 7, 0, 0, 0,
        0,                                              // no custom state
        0xc3, 0x9c, 'n', 0xc3, 0xaf, 0,
        '/', 'p', '/', 'x', '.', 'p', 'r', 'e', 's', 'e', 't', 0,
        0x00, 0x00, 0xa0, 0x3f,                         // 1.25f
    };
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    EXPECT_EQ (std::vector<std::uint8_t> (bytes, bytes + block.getSize()), expected);
}

TEST (StateBlobReader, ReadsEveryVersionAndSurvivesDamagedBlobs)
{
    const struct Case
    {
        const char* name;
        BlobBuilder blob;
        Outcome expected;
    } cases[] = {
        { "v6 complete", fullVersion6(), Outcome().g (5).m (0.5f).c (2).s (9).x ("<a/>").p ("P", "/x.preset").z (2) },
        { "v6 unknown IDs and IDs of another type are skipped",
          BlobBuilder().i32 (6).i32 (3).str ("nothing").f32 (1).str ("mode").f32 (1).str ("mix").f32 (0.75f)
              .i32 (2).str ("gain").i32 (1).str ("on").i32 (1).i32 (1).str ("mix").i32 (1),
          Outcome().m (0.75f) },
        { "v6 non-finite floats are skipped",
          BlobBuilder().i32 (6).i32 (3).str ("gain").f32 (notANumber).str ("mix").f32 (inf).str ("gain").f32 (-inf),
          Outcome() },
        { "v6 out-of-range values: floats and ints clamp, choice indices are ignored",
          BlobBuilder().i32 (6).i32 (2).str ("gain").f32 (100).str ("mix").f32 (-3)
              .i32 (2).str ("mode").i32 (3).str ("mode").i32 (-1).i32 (1).str ("steps").i32 (50),
          Outcome().g (20).m (0).s (10) },
        { "v6 huge float count over an exhausted stream",
          BlobBuilder().i32 (6).i32 (hugeCount).str ("gain").f32 (4), Outcome().g (4) },
        { "v6 huge choice count, pairs cut short",
          BlobBuilder().i32 (6).i32 (0).i32 (hugeCount).str ("mode").i32 (1).str ("mo"), Outcome().c (1) },
        { "v6 huge int count of empty IDs",
          BlobBuilder().i32 (6).i32 (0).i32 (0).i32 (hugeCount).raw (std::vector<std::uint8_t> (64, 0)), Outcome() },
        { "v6 negative float count reads no floats",
          BlobBuilder().i32 (6).i32 (-5).i32 (1).str ("mode").i32 (2), Outcome().c (2) },
        { "v6 int count 0 is skipped",
          BlobBuilder().i32 (6).i32 (0).i32 (0).i32 (0).str ("<b/>").str ("Q").str ("").f32 (0.5f),
          Outcome().x ("<b/>").p ("Q", "").z (0.5f) },
        { "v6 zoom below range is ignored",
          BlobBuilder().i32 (6).i32 (0).i32 (0).i32 (0).str ("").str ("").str ("").f32 (0.25f), Outcome().p ("", "") },
        { "v6 zoom at the top of the range is taken",
          BlobBuilder().i32 (6).i32 (0).i32 (0).i32 (0).str ("").str ("").str ("").f32 (3.0f), Outcome().p ("", "").z (3) },
        { "v6 NaN zoom is ignored",
          BlobBuilder().i32 (6).i32 (0).i32 (0).i32 (0).str ("").str ("").str ("").f32 (notANumber), Outcome().p ("", "") },
        { "v6 cut inside the preset name keeps what was read",
          fullVersion6().cut (fullVersion6().marks["xml"] + 1), Outcome().g (5).m (0.5f).c (2).s (9).x ("<a/>").p ("P", "") },
        { "v6 invalid UTF-8 in a string",
          BlobBuilder().i32 (6).i32 (0).i32 (0).i32 (0).str ("").raw ({ 'N', 0xff, 0xc3, 0 }).str (""),
          Outcome().p ("N??", "") },
        { "v5 has no int section",
          BlobBuilder().i32 (5).i32 (1).str ("gain").f32 (-7).i32 (1).str ("mode").i32 (1).str ("<a/>").str ("P").str ("/p.preset").f32 (1.5f),
          Outcome().v (5).g (-7).c (1).x ("<a/>").p ("P", "/p.preset").z (1.5f) },
        { "v4 positional values, custom state and preset",
          BlobBuilder().i32 (4).i32 (2).i32 (1).f32 (3).f32 (0.75f).i32 (2).str ("<a/>").str ("P").str ("/p.preset"),
          Outcome().v (4).g (3).m (0.75f).c (2).x ("<a/>").p ("P", "/p.preset") },
        { "v4 with another float count restores nothing",
          BlobBuilder().i32 (4).i32 (3).i32 (1).f32 (3).f32 (0.75f).f32 (1).i32 (2).str ("<a/>").str ("P").str ("/p.preset"),
          Outcome().v (4) },
        { "v3 stops after the custom state",
          BlobBuilder().i32 (3).i32 (2).i32 (1).f32 (3).f32 (0.75f).i32 (1).str ("<a/>").str ("P"),
          Outcome().v (3).g (3).m (0.75f).c (1).x ("<a/>") },
        { "v2 skips NaN and invalid indices, reads what the data holds",
          BlobBuilder().i32 (2).i32 (2).i32 (1).f32 (notANumber).f32 (1).i32 (7), Outcome().v (2).m (1) },
        { "v2 truncated inside the floats",
          BlobBuilder().i32 (2).i32 (2).i32 (1).f32 (-2).raw ({ 0, 0 }), Outcome().v (2).g (-2) },
        { "v2 with another choice count restores nothing",
          BlobBuilder().i32 (2).i32 (2).i32 (0).f32 (3).f32 (0.5f), Outcome().v (2) },
        { "v1 positional floats", BlobBuilder().i32 (1).i32 (2).f32 (-1).f32 (0.5f), Outcome().v (1).g (-1).m (0.5f) },
        { "v1 with another float count restores nothing", BlobBuilder().i32 (1).i32 (1).f32 (-1), Outcome().v (1) },
        { "8 bytes are a version and a count", BlobBuilder().i32 (1).i32 (2), Outcome().v (1) },
        { "v0: 4 bytes set the first float", BlobBuilder().f32 (12), Outcome().v (0).g (12) },
        { "v0: 7 bytes still set only the first float", BlobBuilder().f32 (12).raw ({ 1, 2, 3 }), Outcome().v (0).g (12) },
        { "v0: 3 bytes set nothing", BlobBuilder().raw ({ 0, 0, 0x41 }), Outcome().v (0) },
        { "v0: NaN is skipped", BlobBuilder().f32 (notANumber), Outcome().v (0) },
        { "empty blob", BlobBuilder(), Outcome().v (0) },
        { "unknown version", BlobBuilder().i32 (7).i32 (1).str ("gain").f32 (4), Outcome().v (7) },
        { "negative version", BlobBuilder().i32 (-1).i32 (1).str ("gain").f32 (4), Outcome().v (-1) },
    };

    // Each case gets a fresh fixture, so no restored value carries into the next case.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BlobFixture fixture;

        // Hang guard, not a speed target: a loop that trusted a huge count would take minutes.
        const auto start = std::chrono::steady_clock::now();
        // The timer brackets only the restore, so building the fixture does not count toward the
        // hang guard.
        const auto result = fixture.restore (c.blob);
        EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (5));

        const auto& e = c.expected;
        EXPECT_EQ (result.version, e.version);
        EXPECT_FLOAT_EQ (fixture.gain->get(), e.gain);
        EXPECT_FLOAT_EQ (fixture.mix->get(), e.mix);
        EXPECT_EQ (fixture.mode->getIndex(), e.mode);
        EXPECT_EQ (fixture.steps->get(), e.steps);
        // No case may change the bool, even one naming "on" in its choice section.
        EXPECT_FALSE (fixture.on->get());
        // An absent extra stays an empty optional. The v3 case shows that a field lying in the
        // bytes but beyond what its version reads is not returned.
        EXPECT_EQ (result.customStateXml, e.xml);
        EXPECT_EQ (result.presetName, e.presetName);
        EXPECT_EQ (result.presetPath, e.presetPath);
        EXPECT_EQ (result.zoom, e.zoom);
    }
}

// A null pointer with a positive size and a real pointer with a negative size are both read as an
// empty blob. Version 0 with nothing restored proves the 12.0f behind the second pointer is never
// read.
TEST (StateBlobReader, ANullOrNegativelySizedBlobIsEmpty)
{
    BlobFixture fixture;
    const float twelve = 12.0f;
    for (const auto& [data, size] : { std::pair<const void*, int> { nullptr, 4 }, std::pair<const void*, int> { &twelve, -4 } })
    {
        const auto result = StateBlobReader::restore (fixture.getParameters(), data, size);
        EXPECT_EQ (result.version, 0);
        EXPECT_FLOAT_EQ (fixture.gain->get(), 0.0f);
    }
}

TEST (StateBlobReader, ACutBlobRestoresExactlyTheCompleteFieldsBeforeTheCut)
{
    const auto full = fullVersion6();
    // A copy taken so operator[] can be used on it while full stays const.
    auto at = full.marks;

    // The first 8 bytes are the version and float count; each longer cut adds one byte of the full
    // blob.
    for (size_t length = 8; length <= full.bytes.size(); ++length)
    {
        SCOPED_TRACE (length);
        BlobFixture fixture;
        // Each length gets a fresh fixture, so every field starts at its default before the cut
        // blob is read.
        const auto result = fixture.restore (full.cut (length));

        // A field counts only once its whole value fits. At length 16, one byte short of the gain
        // mark 17, gain must still read 0.
        EXPECT_FLOAT_EQ (fixture.gain->get(), length >= at["gain"] ? 5.0f : 0.0f);
        EXPECT_FLOAT_EQ (fixture.mix->get(), length >= at["mix"] ? 0.5f : 0.25f);
        EXPECT_EQ (fixture.mode->getIndex(), length >= at["mode"] ? 2 : 0);
        EXPECT_EQ (fixture.steps->get(), length >= at["steps"] ? 9 : 3);
        // The path is taken one byte early: text cut just before its terminator is still read
        // whole, as the preset-name case in the table also shows.
        EXPECT_EQ (result.presetPath == "/x.preset", length >= at["preset"] - 1);
        // Zoom is the last four bytes, so only the uncut blob carries it.
        EXPECT_EQ (result.zoom.has_value(), length == at["zoom"]);
    }
}

TEST (StateBlobReader, WhatTheWriterWritesReadsBackIntoAnotherInstance)
{
    BlobFixture source;
    // 0.3 of the -20..20 range: -20 + 0.3 * 40 = -8, compared through the source rather than as a
    // literal.
    source.gain->setValueNotifyingHost (0.3f);
    source.mix->setValueNotifyingHost (0.9f);
    source.mode->setValueNotifyingHost (0.5f);
    source.steps->setValueNotifyingHost (0.2f);

    // Filled in the order customStateXml, presetName, presetPath, zoom, matching the result fields
    // checked below.
    StateBlobExtras extras { "<x/>", "Name", "/a/b.preset", 2.5f };
    juce::MemoryBlock block;
    StateBlobWriter::write (source.getParameters(), extras, block);

    BlobFixture target;
    const auto result = StateBlobReader::restore (target.getParameters(), block.getData(), (int) block.getSize());
    EXPECT_EQ (result.version, 6);
    EXPECT_FLOAT_EQ (target.gain->get(), source.gain->get());
    EXPECT_FLOAT_EQ (target.mix->get(), source.mix->get());
    // 0.5 across three choices lands on index 1.
    EXPECT_EQ (target.mode->getIndex(), 1);
    // 0.2 of the 0..10 range is 2.
    EXPECT_EQ (target.steps->get(), 2);
    EXPECT_EQ (result.customStateXml, juce::String ("<x/>"));
    EXPECT_EQ (result.presetName, juce::String ("Name"));
    EXPECT_EQ (result.presetPath, "/a/b.preset");
    EXPECT_EQ (result.zoom, 2.5f);
}
