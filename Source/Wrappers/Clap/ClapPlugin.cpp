/*
 * Wraps one juce::AudioProcessor as a CLAP plug-in. The constructor fills the clap_plugin_t table
 * with lambdas, and the static extension tables add more. Each of these lambdas gets the instance
 * back from plugin_data and forwards to a member. The host must call init, then activate, then
 * startProcessing before process is accepted. Each process call does four things in order: it
 * updates the play head, applies incoming parameter events, runs the processor in chunks no longer
 * than the activation maximum, and drains the FIFO of parameter changes that the listener
 * callbacks queued for the host. Latency changes lead to a restart request, and the next
 * activation reports the new value.
 */
#include "ClapPlugin.h"

#include "ClapParameterIds.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>

// Factory that init calls once per instance. This instance owns the processor it returns.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
    // Parameters with a string ID use it. Any other parameter uses its list index as text, for
    // example "3". That id then depends on the parameter's position in the list.
    juce::String stableIDOf (juce::AudioProcessorParameter& p, int index)
    {
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (&p))
            return withID->getParameterID();
        return juce::String (index);
    }

    // Values cross the format in the parameter's own units; choices and toggles as their index.
    double plainFromNormalised (juce::AudioProcessorParameter& p, float normalised)
    {
        // Ranged parameters map 0..1 through their range. A linear range of -24..24 at 0.75 gives
        // 12. A choice of three items at 0.5 gives index 1.
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&p))
            return (double) ranged->convertFrom0to1 (normalised);
        // Unranged parameters report the normalised value itself, matching the 0..1 bounds that
        // paramInfo gives them.
        return (double) normalised;
    }

    float normalisedFromPlain (juce::AudioProcessorParameter& p, double plain)
    {
        // A NaN or infinite value from the host leaves the parameter where it is.
        if (! std::isfinite (plain))
            return p.getValue();
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&p))
        {
            const auto& range = ranged->getNormalisableRange();
            // Values are clamped to the range before conversion. For example, 30 on a -24..24
            // range becomes 24, which is 1.0.
            return ranged->convertTo0to1 (juce::jlimit (range.start, range.end, (float) plain));
        }
        return juce::jlimit (0.0f, 1.0f, (float) plain);
    }

    void copyText (char* destination, size_t capacity, const juce::String& text)
    {
        // With no room, nothing is written, not even the terminator.
        if (capacity == 0)
            return;
        const auto utf8 = text.toStdString();
        // At most capacity - 1 bytes are copied, so the terminator always fits. For example,
        // "Gain" with capacity 4 becomes "Gai".
        const size_t n = std::min (capacity - 1, utf8.size());
        std::memcpy (destination, utf8.data(), n);
        destination[n] = '\0';
    }

    // Set while this thread applies values the host sent (events or a state load), so that
    // the changes are not echoed back to the host as if the plug-in had made them.
    thread_local bool applyingHostValue = false;

    // Raises applyingHostValue for the lifetime of the object. The listener callbacks read that
    // flag on the same thread.
    struct ScopedHostValues
    {
        ScopedHostValues() { applyingHostValue = true; }
        ~ScopedHostValues() { applyingHostValue = false; }
    };

    // Picks the host's pointer array for a sample type: data32 for float, data64 for double. Only
    // these two specialisations are defined.
    template <typename Sample> Sample** channelsOf (const clap_audio_buffer_t&);
    template <> float** channelsOf<float> (const clap_audio_buffer_t& b) { return b.data32; }
    template <> double** channelsOf<double> (const clap_audio_buffer_t& b) { return b.data64; }

    /** Frames of one input channel into the processing buffer, converted from the sample size
        the host sent them in: a host may give the input and the output different sizes. */
    template <typename Sample>
    void readInputChannel (const clap_audio_buffer_t& input, uint32_t channel, uint32_t start, int frames, Sample* destination)
    {
        using Other = std::conditional_t<std::is_same_v<Sample, float>, double, float>;
        // The input comes in the same sample size. If the host processes in place, the source
        // already is the destination and nothing is copied. memmove allows the two ranges to
        // overlap.
        if (auto** same = channelsOf<Sample> (input); same != nullptr && same[channel] != nullptr)
        {
            if (same[channel] + start != destination)
                std::memmove (destination, same[channel] + start, sizeof (Sample) * (size_t) frames);
        }
        else if (auto** other = channelsOf<Other> (input); other != nullptr && other[channel] != nullptr)
        {
            // The input comes in the other sample size, so it is converted sample by sample.
            const Other* source = other[channel] + start;
            for (int i = 0; i < frames; ++i)
                destination[i] = (Sample) source[i];
        }
        else
        {
            // The host gave no data for this channel, so the processor sees silence.
            std::fill (destination, destination + frames, Sample (0));
        }
    }
}

// The host's transport, as the processor's play head sees it during one process call.
class ClapPlugin::TransportPlayHead : public juce::AudioPlayHead
{
public:
    // Returns the snapshot made by the last update.
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    // The position is rebuilt from nothing on every call. A field whose flag is absent becomes
    // unset instead of keeping an older value. A null transport gives an empty position that is
    // not playing.
    void update (const clap_event_transport_t* t)
    {
        PositionInfo info;
        if (t != nullptr)
        {
            if (t->flags & CLAP_TRANSPORT_HAS_TEMPO)
                info.setBpm (t->tempo);
            if (t->flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE)
            {
                // CLAP beat time is fixed point. For example, song_pos_beats equal to twice
                // CLAP_BEATTIME_FACTOR gives a ppq position of 2.0.
                info.setPpqPosition ((double) t->song_pos_beats / CLAP_BEATTIME_FACTOR);
                info.setPpqPositionOfLastBarStart ((double) t->bar_start / CLAP_BEATTIME_FACTOR);
                info.setBarCount (t->bar_number);
            }
            if (t->flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE)
                info.setTimeInSeconds ((double) t->song_pos_seconds / CLAP_SECTIME_FACTOR);
            if (t->flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE)
                info.setTimeSignature (TimeSignature { t->tsig_num, t->tsig_denom });
            info.setIsPlaying ((t->flags & CLAP_TRANSPORT_IS_PLAYING) != 0);
            info.setIsRecording ((t->flags & CLAP_TRANSPORT_IS_RECORDING) != 0);
            info.setIsLooping ((t->flags & CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0);
        }
        position = info;
    }

private:
    PositionInfo position;
};

//==============================================================================
ClapPlugin::ClapPlugin (const clap_host_t* h, const clap_plugin_descriptor_t* descriptor) : host (h)
{
    plugin.desc = descriptor;
    // `from` reads this pointer to find the instance again in every entry point.
    plugin.plugin_data = this;
    // init is the one entry that refuses a null instance and returns false.
    plugin.init = [] (const clap_plugin_t* p) { return from (p) != nullptr && from (p)->init(); };
    // destroy runs the destructor below, which tears the processor down.
    plugin.destroy = [] (const clap_plugin_t* p) { delete from (p); };
    plugin.activate = [] (const clap_plugin_t* p, double sr, uint32_t mn, uint32_t mx) { return from (p)->activate (sr, mn, mx); };
    plugin.deactivate = [] (const clap_plugin_t* p) { from (p)->deactivate(); };
    plugin.start_processing = [] (const clap_plugin_t* p) { return from (p)->startProcessing(); };
    plugin.stop_processing = [] (const clap_plugin_t* p) { from (p)->stopProcessing(); };
    plugin.reset = [] (const clap_plugin_t* p) { from (p)->reset(); };
    // A null process struct reports an error instead of being dereferenced.
    plugin.process = [] (const clap_plugin_t* p, const clap_process_t* pr) { return pr != nullptr ? from (p)->process (*pr) : CLAP_PROCESS_ERROR; };
    plugin.get_extension = [] (const clap_plugin_t* p, const char* id) { return id != nullptr ? from (p)->getExtension (id) : nullptr; };
    plugin.on_main_thread = [] (const clap_plugin_t* p) { from (p)->onMainThread(); };
}

ClapPlugin::~ClapPlugin()
{
    gui.reset(); // on the message thread, before the processor its editor shows
    // Deactivating first makes releaseResources run while the processor still exists.
    if (active)
        deactivate();
    if (processor != nullptr)
    {
        // Stops listener callbacks into this object and detaches the play head that this object
        // owns, before the processor goes.
        processor->removeListener (this);
        processor->setPlayHead (nullptr);
        // The shared message thread is held by a member, so it is still running while this lock is
        // taken.
        const juce::MessageManagerLock messageThreadHeld; // teardown touches message-thread objects
        processor.reset();
    }
}

ClapPlugin* ClapPlugin::from (const clap_plugin_t* p) noexcept
{
    return p != nullptr ? static_cast<ClapPlugin*> (p->plugin_data) : nullptr;
}

bool ClapPlugin::init()
{
    // A second init is refused, so parameter ids and host extensions are set up only once.
    if (initialised)
        return false;

    {
        const juce::MessageManagerLock messageThreadHeld; // construction registers with message-thread objects
        processor.reset (createPluginFilter());
    }
    // If the factory gives no processor, init fails and every later call that checks `initialised`
    // refuses.
    if (processor == nullptr)
        return false;

    playHead = std::make_unique<TransportPlayHead>();
    processor->setPlayHead (playHead.get());
    // The listener callbacks pass indices into this list, and parameterFor returns entries from
    // it.
    parameters = processor->getParameters();
    std::vector<std::string> stableIDs;
    for (int i = 0; i < parameters.size(); ++i)
        stableIDs.push_back (stableIDOf (*parameters[i], i).toStdString());
    // `ids` follows the order of `stableIDs`, which follows the parameter list, so ids[i] belongs
    // to parameter i.
    const auto ids = ClapParameterIds::assign (stableIDs);
    for (int i = 0; i < parameters.size(); ++i)
        parameterIndexByID.emplace_back (ids[(size_t) i], i);
    // Sorting by id allows the binary search in parameterFor. The ids are distinct, so the index
    // never decides the order.
    std::sort (parameterIndexByID.begin(), parameterIndexByID.end());

    if (host != nullptr && host->get_extension != nullptr)
    {
        // Any of these host extensions may be null, and each use checks before calling.
        hostParams = static_cast<const clap_host_params_t*> (host->get_extension (host, CLAP_EXT_PARAMS));
        hostLatency = static_cast<const clap_host_latency_t*> (host->get_extension (host, CLAP_EXT_LATENCY));
        hostState = static_cast<const clap_host_state_t*> (host->get_extension (host, CLAP_EXT_STATE));
    }
    // The gui exists only when there is an editor. getExtension hides the gui extension otherwise.
    if (processor->hasEditor())
        gui = std::make_unique<ClapGui> (*processor, host);
    // The listener is added last, once parameterIndexByID is complete, because its callbacks look
    // ids up there.
    processor->addListener (this);
    initialised = true;
    return true;
}

bool ClapPlugin::activate (double sampleRate, uint32_t, uint32_t maxFrames)
{
    // `! (sampleRate > 0)` also rejects NaN. minFrames is ignored, because the processor is
    // prepared for the maximum.
    if (! initialised || active || ! (sampleRate > 0) || maxFrames == 0)
        return false;

    activeSampleRate = sampleRate;
    maxBlockSize = maxFrames;
    // Rate and block size are set before prepareToPlay, so the processor can read them during
    // preparation.
    processor->setRateAndBufferSizeDetails (sampleRate, (int) maxFrames);
    processor->prepareToPlay (sampleRate, (int) maxFrames);

    // A change since the host last learned the latency (another rate, an oversampling change
    // that asked for this restart) reaches hosts that refresh delay compensation on this call.
    const int latencyNow = processor->getLatencySamples();
    // -1 means the host has never learned a latency, so the first activation sends nothing. For
    // example, suppose the host read 64 and the processor now reports 128. Then `changed` is
    // called.
    if (latencyKnownToHost >= 0 && latencyNow != latencyKnownToHost && hostLatency != nullptr && hostLatency->changed != nullptr)
        hostLatency->changed (host);
    latencyKnownToHost = latencyNow;
    // The restart request tracker starts again from the value the host now knows, so process does
    // not ask again for it.
    latencyOfRestartRequest = latencyNow;
    active = true;
    return true;
}

void ClapPlugin::deactivate()
{
    if (! active)
        return;
    // processing is cleared as well, so after reactivation the host must call startProcessing
    // again.
    processing = false;
    active = false;
    processor->releaseResources();
}

bool ClapPlugin::startProcessing()
{
    // Processing is allowed only inside an activation, and not twice.
    if (! active || processing)
        return false;
    processing = true;
    return true;
}

void ClapPlugin::stopProcessing()
{
    processing = false;
}

void ClapPlugin::reset()
{
    // An inactive processor is not prepared, so reset is ignored then.
    if (active)
        processor->reset();
}

const void* ClapPlugin::getExtension (const char* id) const
{
    // The id is non-null here, because the get_extension entry checks it first.
    const auto is = [id] (const char* name) { return std::strcmp (id, name) == 0; };
    if (is (CLAP_EXT_AUDIO_PORTS))        return &audioPortsExtension;
    if (is (CLAP_EXT_AUDIO_PORTS_CONFIG)) return &audioPortsConfigExtension;
    if (is (CLAP_EXT_PARAMS))             return &paramsExtension;
    if (is (CLAP_EXT_STATE))              return &stateExtension;
    if (is (CLAP_EXT_LATENCY))            return &latencyExtension;
    if (is (CLAP_EXT_TAIL))               return &tailExtension;
    if (is (CLAP_EXT_RENDER))             return &renderExtension;
    // Before init, or without an editor, the host gets no gui extension.
    if (is (CLAP_EXT_GUI))                return gui != nullptr ? &guiExtension : nullptr;
    return nullptr;
}

void ClapPlugin::onMainThread()
{
    // Nothing is ever left for the host's main thread: the gui asks for its resizes directly.
}

//==============================================================================
clap_process_status ClapPlugin::process (const clap_process_t& p)
{
    // Refuses blocks outside startProcessing/stopProcessing and blocks with no output port.
    if (! active || ! processing || p.audio_outputs_count < 1 || p.audio_outputs == nullptr)
        return CLAP_PROCESS_ERROR;

    // The transport is read before events, so a transport event in the list replaces the
    // block-start position. All parameter events apply before any audio, whatever their time
    // stamps.
    readTransport (p.transport);
    applyInputEvents (p.in_events);

    const auto& out = p.audio_outputs[0];
    // Double precision is used only when the host gives 64-bit output pointers and no 32-bit ones.
    // When it gives both, float is chosen.
    const auto status = out.data64 != nullptr && out.data32 == nullptr ? processAudio<double> (p)
                                                                       : processAudio<float> (p);

    // Runs after the audio, sending everything queued up to now, including changes other threads
    // made during this block.
    pushOutputEvents (p.out_events);

    const int latencyNow = processor->getLatencySamples();
    // Comparing with the last requested value gives one request per change. For example, suppose
    // activation saw 0 and the processor now reports 256. One restart is requested, and later
    // blocks with 256 ask nothing more. Suppose latency goes back to 0 before the restart. Then
    // another request is made.
    if (latencyNow != latencyOfRestartRequest && host != nullptr && host->request_restart != nullptr)
    {
        // Latency may only change while deactivated: ask the host to restart us; the next
        // activation tells it the new value.
        latencyOfRestartRequest = latencyNow;
        host->request_restart (host);
    }
    return status;
}

template <typename Sample>
clap_process_status ClapPlugin::processAudio (const clap_process_t& p)
{
    const auto& out = p.audio_outputs[0];
    Sample** outChannels = channelsOf<Sample> (out);
    // The host gave no pointer array for the chosen sample size.
    if (outChannels == nullptr)
        return CLAP_PROCESS_ERROR;

    const clap_audio_buffer_t* input = p.audio_inputs_count > 0 ? p.audio_inputs : nullptr;
    const uint32_t inCount = input != nullptr ? input->channel_count : 0;

    const uint32_t outCount = out.channel_count;
    const int processorChannels = juce::jmax (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
    // At most two channels are processed, limited by the host's output and by the processor. For
    // example, a host with one output and a stereo processor gives usable = 1.
    const int usable = juce::jmin ((int) outCount, processorChannels, 2);
    for (int c = 0; c < usable; ++c)
        if (outChannels[c] == nullptr)
            return CLAP_PROCESS_ERROR;

    const uint32_t frames = p.frames_count;
    // The processor receives no note events, and anything it writes into this buffer is not sent
    // to the host.
    juce::MidiBuffer midi;
    // Chunks never exceed the size given to prepareToPlay. For example, 1000 frames with a maximum
    // of 256 run as 256, 256, 256 and 232.
    for (uint32_t start = 0; start < frames; start += maxBlockSize)
    {
        const int n = (int) juce::jmin (maxBlockSize, frames - start);
        Sample* work[2] = {};
        for (int c = 0; c < usable; ++c)
        {
            // The processor works in place in the host's output buffers. The input is copied there
            // first.
            work[c] = outChannels[c] + start;
            // Output channels beyond the host's input channel count start as silence.
            if ((uint32_t) c < inCount)
                readInputChannel (*input, (uint32_t) c, start, n, work[c]);
            else
                std::fill (work[c], work[c] + n, Sample (0));
        }
        // The buffer refers to the work pointers and allocates nothing.
        juce::AudioBuffer<Sample> buffer (work, usable, n);
        processor->processBlock (buffer, midi);
    }

    // Host channels the processor did not fill are zeroed over the whole block.
    for (uint32_t c = (uint32_t) usable; c < outCount; ++c)
        if (outChannels[c] != nullptr)
            std::fill (outChannels[c], outChannels[c] + frames, Sample (0));
    return CLAP_PROCESS_CONTINUE;
}

void ClapPlugin::readTransport (const clap_event_transport_t* transport)
{
    playHead->update (transport);
}

void ClapPlugin::applyInputEvents (const clap_input_events_t* in)
{
    // If the event list lacks its accessors, nothing is applied.
    if (in == nullptr || in->size == nullptr || in->get == nullptr)
        return;
    const uint32_t count = in->size (in);
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto* header = in->get (in, i);
        // Events outside the core space are skipped.
        if (header == nullptr || header->space_id != CLAP_CORE_EVENT_SPACE_ID)
            continue;
        // The size is checked before the header is reinterpreted as the larger struct.
        if (header->type == CLAP_EVENT_PARAM_VALUE && header->size >= sizeof (clap_event_param_value_t))
        {
            const auto& event = *reinterpret_cast<const clap_event_param_value_t*> (header);
            if (auto* parameter = parameterFor (event.param_id))
            {
                const float normalised = normalisedFromPlain (*parameter, event.value);
                // The flag covers the notifications below. The listener then ignores them, and the
                // host's own value is not queued back to it.
                const ScopedHostValues fromHost;
                parameter->setValue (normalised);
                // setValue does not notify anyone. This call informs the editor and the
                // processor's listeners of the new value.
                parameter->sendValueChangedMessageToListeners (normalised);
            }
        }
        else if (header->type == CLAP_EVENT_TRANSPORT && header->size >= sizeof (clap_event_transport_t))
        {
            readTransport (reinterpret_cast<const clap_event_transport_t*> (header));
        }
    }
}

void ClapPlugin::pushOutputEvents (const clap_output_events_t* out)
{
    // The read happens before the null checks, so queued events are consumed even when the host
    // gives no queue. Otherwise the 1024 slots would fill and later writes would be dropped. The
    // scoped read finishes on return.
    const auto scope = outgoingFifo.read (outgoingFifo.getNumReady());
    if (out == nullptr || out->try_push == nullptr)
        return;

    // The ready range can wrap around the ring. For example, 6 events starting at 1020 are sent as
    // 1020..1023, then 0..1.
    const auto send = [this, out] (int start, int size)
    {
        for (int i = start; i < start + size; ++i)
        {
            const auto& e = outgoing[(size_t) i];
            if (e.type == CLAP_EVENT_PARAM_VALUE)
            {
                clap_event_param_value_t event {};
                // Every event is stamped at time 0 with no flags. The result of try_push is
                // ignored.
                event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
                event.param_id = e.id;
                // The -1 values address the parameter as a whole, not one note, port or channel.
                event.note_id = -1;
                event.port_index = -1;
                event.channel = -1;
                event.key = -1;
                event.value = e.value;
                out->try_push (out, &event.header);
            }
            else
            {
                clap_event_param_gesture_t event {};
                event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, e.type, 0 };
                event.param_id = e.id;
                out->try_push (out, &event.header);
            }
        }
    };
    send (scope.startIndex1, scope.blockSize1);
    send (scope.startIndex2, scope.blockSize2);
}

//==============================================================================
juce::AudioProcessorParameter* ClapPlugin::parameterFor (clap_id id) const
{
    // Pairing with INT_MIN finds the first entry with this id, whatever its index.
    auto it = std::lower_bound (parameterIndexByID.begin(), parameterIndexByID.end(), std::make_pair (id, INT_MIN));
    if (it == parameterIndexByID.end() || it->first != id)
        return nullptr;
    return parameters[it->second];
}

uint32_t ClapPlugin::paramCount() const
{
    return (uint32_t) parameters.size();
}

bool ClapPlugin::paramInfo (uint32_t index, clap_param_info_t& info) const
{
    if (index >= (uint32_t) parameters.size())
        return false;
    auto& p = *parameters[(int) index];
    // A linear scan maps the index to its id. init added one entry for every index below
    // parameters.size(), so the entry is always found.
    const auto entry = std::find_if (parameterIndexByID.begin(), parameterIndexByID.end(), [index] (auto& e) { return e.second == (int) index; });

    std::memset (&info, 0, sizeof (info));
    info.id = entry->first;
    info.flags = (p.isAutomatable() ? CLAP_PARAM_IS_AUTOMATABLE : 0u);
    if (p.isDiscrete() || p.isBoolean())
        info.flags |= CLAP_PARAM_IS_STEPPED;
    if (dynamic_cast<juce::AudioParameterChoice*> (&p) != nullptr)
        info.flags |= CLAP_PARAM_IS_ENUM;
    // The name is limited twice, by getName's length and by copyText's byte limit.
    copyText (info.name, sizeof (info.name), p.getName (CLAP_NAME_SIZE - 1));
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&p))
    {
        // The bounds are in plain units, the same units used by paramValue and the event values.
        info.min_value = ranged->getNormalisableRange().start;
        info.max_value = ranged->getNormalisableRange().end;
    }
    else
    {
        info.min_value = 0.0;
        info.max_value = 1.0;
    }
    // The default is also reported in plain units.
    info.default_value = plainFromNormalised (p, p.getDefaultValue());
    return true;
}

bool ClapPlugin::paramValue (clap_id id, double& value) const
{
    auto* p = parameterFor (id);
    if (p == nullptr)
        return false;
    value = plainFromNormalised (*p, p->getValue());
    return true;
}

bool ClapPlugin::paramValueToText (clap_id id, double value, char* buffer, uint32_t capacity) const
{
    auto* p = parameterFor (id);
    if (p == nullptr || buffer == nullptr || capacity == 0)
        return false;
    // The label is appended after getText's limit, so copyText makes the final cut. For example,
    // "3.5" and "dB" give "3.5 dB".
    auto text = p->getText (normalisedFromPlain (*p, value), (int) capacity - 1);
    if (p->getLabel().isNotEmpty())
        text << " " << p->getLabel();
    copyText (buffer, capacity, text);
    return true;
}

bool ClapPlugin::paramTextToValue (clap_id id, const char* text, double& value) const
{
    auto* p = parameterFor (id);
    if (p == nullptr || text == nullptr)
        return false;
    // The text is trimmed and parsed by the parameter, then turned into plain units like every
    // other value.
    value = plainFromNormalised (*p, p->getValueForText (juce::String::fromUTF8 (text).trim()));
    return true;
}

void ClapPlugin::paramFlush (const clap_input_events_t* in, const clap_output_events_t* out)
{
    // Outside processing, flush takes the same path as process: first host events, then the queued
    // changes.
    applyInputEvents (in);
    pushOutputEvents (out);
}

void ClapPlugin::queueOutgoing (const OutgoingEvent& e)
{
    {
        // The lock lets several writer threads share a FIFO that takes one writer at a time. The
        // single reader needs no lock.
        const juce::SpinLock::ScopedLockType lock (outgoingWriteLock);
        const auto scope = outgoingFifo.write (1);
        // When the FIFO is full, blockSize1 is 0 and the event is dropped.
        if (scope.blockSize1 > 0)
            outgoing[(size_t) scope.startIndex1] = e;
    }
    // While processing, the next process call drains the queue, so only outside processing does
    // the host need asking for a flush.
    if (! processing && hostParams != nullptr && hostParams->request_flush != nullptr)
        hostParams->request_flush (host);
}

void ClapPlugin::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    // Changes the host itself made are skipped, as are indices outside the parameter list.
    if (applyingHostValue || index < 0 || index >= parameters.size())
        return;
    const auto entry = std::find_if (parameterIndexByID.begin(), parameterIndexByID.end(), [index] (auto& e) { return e.second == index; });
    // The normalised JUCE value goes to the host in plain units.
    queueOutgoing ({ CLAP_EVENT_PARAM_VALUE, entry->first, plainFromNormalised (*parameters[index], value) });
}

void ClapPlugin::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    // Gestures are queued under the same id as the values, found by a linear scan.
    if (index >= 0 && index < parameters.size())
        for (auto& e : parameterIndexByID)
            if (e.second == index)
                queueOutgoing ({ CLAP_EVENT_PARAM_GESTURE_BEGIN, e.first, 0 });
}

void ClapPlugin::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (index >= 0 && index < parameters.size())
        for (auto& e : parameterIndexByID)
            if (e.second == index)
                queueOutgoing ({ CLAP_EVENT_PARAM_GESTURE_END, e.first, 0 });
}

void ClapPlugin::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // During processing, process() asks for the restart itself. When inactive, the next activation
    // reports the new latency.
    if (details.latencyChanged && active && ! processing && host != nullptr && host->request_restart != nullptr)
        host->request_restart (host);
}

//==============================================================================
uint32_t ClapPlugin::portCount (bool isInput) const
{
    // Each direction has at most one port, carrying all of that direction's channels.
    return processor != nullptr && processor->getBusCount (isInput) > 0 ? 1u : 0u;
}

bool ClapPlugin::portInfo (uint32_t index, bool isInput, clap_audio_port_info_t& info) const
{
    if (index != 0 || portCount (isInput) == 0)
        return false;
    // The channels of all buses are counted into this single port.
    const int channels = isInput ? processor->getTotalNumInputChannels() : processor->getTotalNumOutputChannels();
    std::memset (&info, 0, sizeof (info));
    info.id = 0;
    copyText (info.name, sizeof (info.name), processor->getBus (isInput, 0)->getName());
    info.flags = CLAP_AUDIO_PORT_IS_MAIN | (processor->supportsDoublePrecisionProcessing() ? CLAP_AUDIO_PORT_SUPPORTS_64BITS : 0u);
    info.channel_count = (uint32_t) channels;
    // Any count other than one is labelled stereo.
    info.port_type = channels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
    info.in_place_pair = CLAP_INVALID_ID;
    return true;
}

namespace
{
    struct PortConfiguration
    {
        const char* name;
        int inputs, outputs;
    };
    // The index in this table serves as the configuration id that the host selects.
    constexpr PortConfiguration portConfigurations[] = { { "Stereo", 2, 2 }, { "Mono", 1, 1 }, { "Mono to Stereo", 1, 2 } };

    juce::AudioChannelSet channelSet (int channels)
    {
        // Any count other than one maps to stereo.
        return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    }
}

uint32_t ClapPlugin::portConfigCount() const
{
    return (uint32_t) std::size (portConfigurations);
}

bool ClapPlugin::portConfig (uint32_t index, clap_audio_ports_config_t& config) const
{
    if (index >= portConfigCount())
        return false;
    const auto& c = portConfigurations[index];
    std::memset (&config, 0, sizeof (config));
    // The id equals the index, so selectPortConfig can look the table up by id.
    config.id = index;
    copyText (config.name, sizeof (config.name), c.name);
    config.input_port_count = 1;
    config.output_port_count = 1;
    config.has_main_input = true;
    config.main_input_channel_count = (uint32_t) c.inputs;
    config.main_input_port_type = c.inputs == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
    config.has_main_output = true;
    config.main_output_channel_count = (uint32_t) c.outputs;
    config.main_output_port_type = c.outputs == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
    return true;
}

bool ClapPlugin::selectPortConfig (clap_id id)
{
    // Layouts change only after init and while inactive.
    if (! initialised || active || id >= portConfigCount())
        return false;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet (portConfigurations[id].inputs));
    layout.outputBuses.add (channelSet (portConfigurations[id].outputs));
    // The processor may refuse the layout, and that result goes to the host.
    return processor->setBusesLayout (layout);
}

//==============================================================================
bool ClapPlugin::saveState (const clap_ostream_t& stream)
{
    if (! initialised || stream.write == nullptr)
        return false;
    juce::MemoryBlock blob;
    processor->getStateInformation (blob);

    auto* data = static_cast<const char*> (blob.getData());
    uint64_t written = 0;
    // The loop continues because a stream may accept fewer bytes than offered.
    while (written < blob.getSize())
    {
        const int64_t n = stream.write (&stream, data + written, blob.getSize() - written);
        // A write of zero or a negative count is treated as failure.
        if (n <= 0)
            return false;
        written += (uint64_t) n;
    }
    return true;
}

bool ClapPlugin::loadState (const clap_istream_t& stream)
{
    if (! initialised || stream.read == nullptr)
        return false;

    // The size limit is 64 MiB. It also keeps the int cast below in range.
    constexpr uint64_t maxStateSize = 64u * 1024u * 1024u;
    juce::MemoryBlock blob;
    char chunk[4096];
    for (;;)
    {
        const int64_t n = stream.read (&stream, chunk, sizeof (chunk));
        // A negative count is an error, and zero is the end of the stream.
        if (n < 0)
            return false;
        if (n == 0)
            break;
        blob.append (chunk, (size_t) n);
        // A state over the limit fails before anything is applied, so the processor keeps its
        // current state.
        if (blob.getSize() > maxStateSize)
            return false;
    }

    {
        // The host asked for these values: it rescans them all below, and an event per value
        // could be recorded as automation or mark the project changed.
        const ScopedHostValues fromHost;
        processor->setStateInformation (blob.getData(), (int) blob.getSize());
    }
    // Rescanning makes the host read every parameter value again after the load.
    if (hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (host, CLAP_PARAM_RESCAN_VALUES);
    return true;
}

uint32_t ClapPlugin::latency() const
{
    if (! initialised)
        return 0;
    const int samples = juce::jmax (0, processor->getLatencySamples());
    // Records what the host has been told. activate compares against it, and it is mutable because
    // this method is const.
    latencyKnownToHost = samples;
    return (uint32_t) samples;
}

uint32_t ClapPlugin::tail() const
{
    if (! initialised)
        return 0;
    const double seconds = processor->getTailLengthSeconds();
    // Before activation, the processor's own sample rate is used.
    const double rate = activeSampleRate > 0 ? activeSampleRate : processor->getSampleRate();
    // An infinite tail is reported as INT32_MAX.
    if (std::isinf (seconds))
        return (uint32_t) INT32_MAX;
    // The result is clamped to 0..INT32_MAX. For example, 2 s at 48000 Hz gives 96000.
    return (uint32_t) juce::jlimit (0.0, (double) INT32_MAX, seconds * rate);
}

bool ClapPlugin::setRenderMode (clap_plugin_render_mode mode)
{
    // Unknown render modes are refused.
    if (! initialised || (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE))
        return false;
    // Offline rendering marks the processor as non-realtime.
    processor->setNonRealtime (mode == CLAP_RENDER_OFFLINE);
    return true;
}

//==============================================================================
const clap_plugin_audio_ports_t ClapPlugin::audioPortsExtension {
    [] (const clap_plugin_t* p, bool isInput) { return from (p)->portCount (isInput); },
    [] (const clap_plugin_t* p, uint32_t i, bool isInput, clap_audio_port_info_t* info) { return info != nullptr && from (p)->portInfo (i, isInput, *info); },
};

// Each table entry forwards to the member, and null output pointers make it return false.
const clap_plugin_audio_ports_config_t ClapPlugin::audioPortsConfigExtension {
    [] (const clap_plugin_t* p) { return from (p)->portConfigCount(); },
    [] (const clap_plugin_t* p, uint32_t i, clap_audio_ports_config_t* c) { return c != nullptr && from (p)->portConfig (i, *c); },
    [] (const clap_plugin_t* p, clap_id id) { return from (p)->selectPortConfig (id); },
};

// Every pointer the host passes for a result is checked before it is dereferenced.
const clap_plugin_params_t ClapPlugin::paramsExtension {
    [] (const clap_plugin_t* p) { return from (p)->paramCount(); },
    [] (const clap_plugin_t* p, uint32_t i, clap_param_info_t* info) { return info != nullptr && from (p)->paramInfo (i, *info); },
    [] (const clap_plugin_t* p, clap_id id, double* v) { return v != nullptr && from (p)->paramValue (id, *v); },
    [] (const clap_plugin_t* p, clap_id id, double v, char* b, uint32_t c) { return from (p)->paramValueToText (id, v, b, c); },
    [] (const clap_plugin_t* p, clap_id id, const char* t, double* v) { return v != nullptr && from (p)->paramTextToValue (id, t, *v); },
    [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out) { from (p)->paramFlush (in, out); },
};

// A null stream fails before the member is called.
const clap_plugin_state_t ClapPlugin::stateExtension {
    [] (const clap_plugin_t* p, const clap_ostream_t* s) { return s != nullptr && from (p)->saveState (*s); },
    [] (const clap_plugin_t* p, const clap_istream_t* s) { return s != nullptr && from (p)->loadState (*s); },
};

const clap_plugin_latency_t ClapPlugin::latencyExtension {
    [] (const clap_plugin_t* p) { return from (p)->latency(); },
};

const clap_plugin_tail_t ClapPlugin::tailExtension {
    [] (const clap_plugin_t* p) { return from (p)->tail(); },
};

// The first entry tells the host that the plug-in has no hard realtime requirement.
const clap_plugin_render_t ClapPlugin::renderExtension {
    [] (const clap_plugin_t*) { return false; },
    [] (const clap_plugin_t* p, clap_plugin_render_mode mode) { return from (p)->setRenderMode (mode); },
};

// The host may ask for the extension before init: every entry checks that the gui exists.
const clap_plugin_gui_t ClapPlugin::guiExtension {
    [] (const clap_plugin_t*, const char* api, bool floating) { return ClapGui::isApiSupported (api, floating); },
    [] (const clap_plugin_t*, const char** api, bool* floating) { return ClapGui::getPreferredApi (api, floating); },
    [] (const clap_plugin_t* p, const char* api, bool floating) { auto* g = from (p)->gui.get(); return g != nullptr && g->create (api, floating); },
    [] (const clap_plugin_t* p) { if (auto* g = from (p)->gui.get()) g->destroy(); },
    [] (const clap_plugin_t* p, double scale) { auto* g = from (p)->gui.get(); return g != nullptr && g->setScale (scale); },
    [] (const clap_plugin_t* p, uint32_t* w, uint32_t* h) { auto* g = from (p)->gui.get(); return g != nullptr && w != nullptr && h != nullptr && g->getSize (*w, *h); },
    [] (const clap_plugin_t* p) { auto* g = from (p)->gui.get(); return g != nullptr && g->canResize(); },
    [] (const clap_plugin_t* p, clap_gui_resize_hints_t* hints) { auto* g = from (p)->gui.get(); return g != nullptr && hints != nullptr && g->getResizeHints (*hints); },
    [] (const clap_plugin_t* p, uint32_t* w, uint32_t* h) { auto* g = from (p)->gui.get(); return g != nullptr && w != nullptr && h != nullptr && g->adjustSize (*w, *h); },
    [] (const clap_plugin_t* p, uint32_t w, uint32_t h) { auto* g = from (p)->gui.get(); return g != nullptr && g->setSize (w, h); },
    [] (const clap_plugin_t* p, const clap_window_t* window) { auto* g = from (p)->gui.get(); return g != nullptr && window != nullptr && g->setParent (*window); },
    [] (const clap_plugin_t* p, const clap_window_t* window) { auto* g = from (p)->gui.get(); return g != nullptr && window != nullptr && g->setTransient (*window); },
    [] (const clap_plugin_t* p, const char* title) { if (auto* g = from (p)->gui.get()) g->suggestTitle (title); },
    [] (const clap_plugin_t* p) { auto* g = from (p)->gui.get(); return g != nullptr && g->show(); },
    [] (const clap_plugin_t* p) { auto* g = from (p)->gui.get(); return g != nullptr && g->hide(); },
};
