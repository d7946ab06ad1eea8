/*
 * Writes the processor's float, choice and int parameters, plus the extras, as a blob of version
 * 6, and reads a blob of any version back into the parameters. The writer stores (ID, value) pairs
 * in each parameter list's own order. The reader picks a path by the stored version: versions 5
 * and 6 match values by ID, versions 1 to 4 assign by position only when the stored counts equal
 * the current ones, and blocks of at most 7 bytes are read by position as version 0. Every read
 * goes through BlobInput, which turns cut-off data into an empty value. Every assignment drops
 * values it cannot use and notifies the host.
 */
#include "StateBlob.h"

#include <cmath>
#include <cstring>
#include <map>

namespace
{
    // Keeps the processor's order, which the positional versions depend on; a parameter of none of
    // the three types appears in no list.
    template <typename ParameterType>
    juce::Array<ParameterType*> parametersOfType (const juce::Array<juce::AudioProcessorParameter*>& all)
    {
        juce::Array<ParameterType*> found;
        for (auto* parameter : all)
            if (auto* typed = dynamic_cast<ParameterType*> (parameter))
                found.add (typed);
        return found;
    }

    // Two parameters with the same ID leave the later one in the map, since operator[] overwrites.
    template <typename ParameterType>
    std::map<juce::String, ParameterType*> byID (const juce::Array<ParameterType*>& parameters)
    {
        std::map<juce::String, ParameterType*> map;
        for (auto* parameter : parameters)
            map[parameter->paramID] = parameter;
        return map;
    }

    /** Text of a stored string: UTF-8 when it is valid, else its ASCII with '?' for every
        other byte (a damaged string must not reach juce::String as invalid UTF-8). */
    juce::String decodeText (const char* bytes, size_t length)
    {
        if (length == 0)
            return {};
        if (juce::CharPointer_UTF8::isValidString (bytes, (int) length))
            return juce::String::fromUTF8 (bytes, (int) length);

        // Fallback for invalid UTF-8: "ab" followed by byte 0xff becomes "ab?".
        std::string ascii (bytes, length);
        for (auto& c : ascii)
            if ((unsigned char) c >= 0x80)
                c = '?';
        return juce::String (ascii.c_str());
    }

    /** Little-endian reads over the host's bytes, without copying them. A number with fewer
        than 4 bytes left consumes what is left and reads as nothing; a string ends at a zero
        byte or at the end of the data. */
    class BlobInput
    {
    public:
        BlobInput (const void* data, size_t size) : stream (data, size, false) {}

        size_t remaining() { return (size_t) stream.getNumBytesRemaining(); }
        bool hasBytes() { return remaining() > 0; }

        std::optional<int> readInt32()
        {
            // Moving to the end makes hasBytes false, so every loop that checks it stops after a
            // cut-off number.
            if (remaining() < 4)
                return skipRest();
            return stream.readInt();
        }

        std::optional<float> readFloat32()
        {
            if (remaining() < 4)
                return skipRest();
            return stream.readFloat();
        }

        /** A count; missing reads as 0. */
        int readCount() { return readInt32().value_or (0); }

        juce::String readString()
        {
            // Example: with "ab", a zero byte and "cd" left, length is 2 and the position moves 3
            // bytes, past the zero; with no zero, all remaining bytes form the string and the
            // input ends.
            const auto position = (size_t) stream.getPosition();
            const auto left = remaining();
            const auto* start = static_cast<const char*> (stream.getData()) + position;
            const auto* zero = static_cast<const char*> (std::memchr (start, 0, left));
            const auto length = zero != nullptr ? (size_t) (zero - start) : left;
            stream.setPosition ((juce::int64) (position + length + (zero != nullptr ? 1 : 0)));
            return decodeText (start, length);
        }

    private:
        // Returns nullopt_t so that both readInt32 and readFloat32 can return it as their empty
        // optional.
        std::nullopt_t skipRest()
        {
            stream.setPosition (stream.getTotalLength());
            return std::nullopt;
        }

        juce::MemoryInputStream stream;
    };

    /** |a - b| within a few float epsilons of the larger magnitude: JUCE 7's own
        approximatelyEqual treats every negative pair as different. */
    bool nearlyEqual (float a, float b)
    {
        // The second clause treats two values that are both below the smallest normal float, such
        // as 0 and -0, as equal, where the relative test alone would fail.
        const auto difference = std::abs (a - b);
        return difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b))
               || difference < std::numeric_limits<float>::min();
    }

    // evenWhenEqual forces a host notification for a value the parameter already holds. Otherwise
    // a value is clipped first, so with a range of 0..1 a stored 1.5 becomes 1 and is skipped when
    // the parameter already holds 1.
    void assignFloat (juce::AudioParameterFloat& parameter, float value, bool evenWhenEqual)
    {
        if (! std::isfinite (value))
            return;
        const auto plain = parameter.range.getRange().clipValue (value);
        if (! evenWhenEqual && nearlyEqual (parameter.get(), plain))
            return;
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
    }

    void assignChoice (juce::AudioParameterChoice& parameter, int index)
    {
        // An index outside the choices is dropped, not clamped, unlike assignInt.
        if (index < 0 || index >= parameter.choices.size() || index == parameter.getIndex())
            return;
        parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) index));
    }

    void assignInt (juce::AudioParameterInt& parameter, int value)
    {
        // Clamped into range: with a range of 0..10, a stored 12 is assigned as 10.
        const auto clipped = parameter.getRange().clipValue (value);
        if (clipped == parameter.get())
            return;
        parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) clipped));
    }

    /** Reads up to count (ID, value) pairs and assigns those whose ID names a parameter of
        the map. Stops at the end of the data, whatever the count says, and takes no pair
        whose value is cut off. */
    template <typename ParameterType, typename ReadValue, typename Assign>
    void readPairs (BlobInput& in, int count, const std::map<juce::String, ParameterType*>& parameters,
                    ReadValue readValue, Assign assign)
    {
        // The hasBytes bound means that a damaged count such as two billion ends as soon as the
        // data does.
        for (int i = 0; i < count && in.hasBytes(); ++i)
        {
            const auto id = in.readString();
            const auto value = readValue (in);
            // A value that is cut off ends the whole section, so no later pair is read from a
            // misaligned position.
            if (! value.has_value())
                return;
            // An ID with no matching parameter still consumes its value, so the pairs after it
            // stay aligned.
            if (const auto found = parameters.find (id); found != parameters.end())
                assign (*found->second, *value);
        }
    }

    void readPositionalFloats (BlobInput& in, const juce::Array<juce::AudioParameterFloat*>& floats, bool evenWhenEqual)
    {
        for (auto* parameter : floats)
        {
            // Checking for 4 bytes first makes the dereference of the optional below always valid.
            if (in.remaining() < 4)
                return;
            assignFloat (*parameter, *in.readFloat32(), evenWhenEqual);
        }
    }

    void readPositionalChoices (BlobInput& in, const juce::Array<juce::AudioParameterChoice*>& choices)
    {
        for (auto* parameter : choices)
        {
            if (in.remaining() < 4)
                return;
            assignChoice (*parameter, *in.readInt32());
        }
    }

    void readCustomState (BlobInput& in, StateBlobRestore& result)
    {
        if (! in.hasBytes())
            return;
        auto xml = in.readString();
        // The writer always stores this string, so an empty one means no custom state and leaves
        // the optional unset.
        if (xml.isNotEmpty())
            result.customStateXml = std::move (xml);
    }

    void readPreset (BlobInput& in, StateBlobRestore& result)
    {
        // Unlike the custom state, the preset name is reported even when it is empty, and the path
        // is read right after it.
        if (! in.hasBytes())
            return;
        result.presetName = in.readString();
        result.presetPath = in.readString();
    }

    // Built once per call, so the writer and the reader split and order the parameters the same
    // way.
    struct ParameterSets
    {
        explicit ParameterSets (const juce::Array<juce::AudioProcessorParameter*>& all)
            : floats (parametersOfType<juce::AudioParameterFloat> (all)),
              choices (parametersOfType<juce::AudioParameterChoice> (all)),
              ints (parametersOfType<juce::AudioParameterInt> (all))
        {
        }

        juce::Array<juce::AudioParameterFloat*> floats;
        juce::Array<juce::AudioParameterChoice*> choices;
        juce::Array<juce::AudioParameterInt*> ints;
    };

    void readVersion5Or6 (BlobInput& in, const ParameterSets& sets, int version, StateBlobRestore& result)
    {
        const auto readFloat = [] (BlobInput& input) { return input.readFloat32(); };
        const auto readInt = [] (BlobInput& input) { return input.readInt32(); };

        // Each section reads its own count. Once the data has run out, readCount gives 0 and the
        // later sections read nothing.
        readPairs (in, in.readCount(), byID (sets.floats), readFloat,
                   [] (juce::AudioParameterFloat& p, float v) { assignFloat (p, v, false); });
        readPairs (in, in.readCount(), byID (sets.choices), readInt, assignChoice);
        // Version 5 has no int section, so its custom state follows the choices directly.
        if (version == 6)
            readPairs (in, in.readCount(), byID (sets.ints), readInt, assignInt);

        readCustomState (in, result);
        readPreset (in, result);

        // A zoom outside minZoom..maxZoom, such as 4.0, is read but left out of the result, as is
        // a zoom cut off by the end of the data.
        if (in.remaining() >= 4)
        {
            const auto zoom = *in.readFloat32();
            if (zoom >= StateBlobReader::minZoom && zoom <= StateBlobReader::maxZoom)
                result.zoom = zoom;
        }
    }

    void readVersion2To4 (BlobInput& in, const ParameterSets& sets, int version, StateBlobRestore& result)
    {
        const int floatCount = in.readCount();
        const int choiceCount = in.readCount();
        // A count mismatch means the values cannot be matched to parameters by position. The
        // function then returns before any value or extra is read.
        if (floatCount != sets.floats.size() || choiceCount != sets.choices.size())
            return;

        readPositionalFloats (in, sets.floats, false);
        readPositionalChoices (in, sets.choices);
        // Version 3 added the custom state, and version 4 added the preset after it.
        if (version >= 3)
            readCustomState (in, result);
        if (version == 4)
            readPreset (in, result);
    }

    void readVersion1 (BlobInput& in, const ParameterSets& sets)
    {
        // Version 1 stored float values only, with no extras.
        if (in.readCount() == sets.floats.size())
            readPositionalFloats (in, sets.floats, false);
    }
}

void StateBlobWriter::write (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                             const StateBlobExtras& extras, juce::MemoryBlock& dest)
{
    const ParameterSets sets (parameters);
    // Passing true appends after the existing contents of dest instead of overwriting them.
    juce::MemoryOutputStream out (dest, true);

    out.writeInt (currentVersion);

    out.writeInt (sets.floats.size());
    for (auto* parameter : sets.floats)
    {
        out.writeString (parameter->paramID);
        // Writes the plain value from get(), not the normalised 0..1 value, which assignFloat
        // converts back when reading.
        out.writeFloat (parameter->get());
    }

    out.writeInt (sets.choices.size());
    for (auto* parameter : sets.choices)
    {
        out.writeString (parameter->paramID);
        out.writeInt (parameter->getIndex());
    }

    out.writeInt (sets.ints.size());
    for (auto* parameter : sets.ints)
    {
        out.writeString (parameter->paramID);
        out.writeInt (parameter->get());
    }

    out.writeString (extras.customStateXml);
    out.writeString (extras.presetName);
    out.writeString (extras.presetPath);
    out.writeFloat (extras.zoom);
}

StateBlobRestore StateBlobReader::restore (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                           const void* data, int sizeInBytes)
{
    // The host may hand a null pointer or a negative size: that is an empty blob.
    const auto size = (data != nullptr && sizeInBytes > 0) ? (size_t) sizeInBytes : (size_t) 0;
    // A zero-size stream still gets a valid pointer, so no null pointer ever reaches
    // MemoryInputStream.
    BlobInput in (size > 0 ? data : "", size);
    const ParameterSets sets (parameters);
    StateBlobRestore result;

    // Version 0 had no version field: a block that short holds at most one float.
    if (size <= 7)
    {
        result.version = 0;
        // At most 7 bytes hold one float at most: the 3 bytes after it fail the 4-byte check.
        // evenWhenEqual notifies the host even for a value that is unchanged.
        readPositionalFloats (in, sets.floats, true);
        return result;
    }

    // At least 8 bytes are left here, so the version is always really read. Versions 0, 7 and
    // above, and negative ones assign nothing, but the version is still reported as stored.
    result.version = in.readCount();
    switch (result.version)
    {
        case 5:
        case 6: readVersion5Or6 (in, sets, result.version, result); break;
        case 2:
        case 3:
        case 4: readVersion2To4 (in, sets, result.version, result); break;
        case 1: readVersion1 (in, sets); break;
        default: break;
    }
    return result;
}
