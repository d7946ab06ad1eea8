#pragma once

#include "ClapAbi.h"
#include "ClapGui.h"
#include "ClapMessageThread.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

/** One CLAP plug-in instance around one juce::AudioProcessor. Every call checks the state
    the host has brought the instance to and refuses what the format does not allow then
    (processing before activation, activating twice, changing ports while active). */
class ClapPlugin : private juce::AudioProcessorListener
{
public:
    ClapPlugin (const clap_host_t* host, const clap_plugin_descriptor_t* descriptor);
    ~ClapPlugin() override;

    const clap_plugin_t* clapPlugin() const noexcept { return &plugin; }
    static ClapPlugin* from (const clap_plugin_t* p) noexcept;

private:
    // ---- lifecycle --------------------------------------------------------------------
    bool init();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    clap_process_status process (const clap_process_t&);
    const void* getExtension (const char* id) const;
    void onMainThread();

    template <typename Sample>
    clap_process_status processAudio (const clap_process_t&);
    void applyInputEvents (const clap_input_events_t* in);
    void pushOutputEvents (const clap_output_events_t* out);
    void readTransport (const clap_event_transport_t*);

    // ---- parameters -------------------------------------------------------------------
    juce::AudioProcessorParameter* parameterFor (clap_id id) const;
    uint32_t paramCount() const;
    bool paramInfo (uint32_t index, clap_param_info_t&) const;
    bool paramValue (clap_id, double&) const;
    bool paramValueToText (clap_id, double, char*, uint32_t) const;
    bool paramTextToValue (clap_id, const char*, double&) const;
    void paramFlush (const clap_input_events_t*, const clap_output_events_t*);

    // ---- ports, state, latency, tail, render ------------------------------------------
    uint32_t portCount (bool isInput) const;
    bool portInfo (uint32_t index, bool isInput, clap_audio_port_info_t&) const;
    uint32_t portConfigCount() const;
    bool portConfig (uint32_t index, clap_audio_ports_config_t&) const;
    bool selectPortConfig (clap_id);
    bool saveState (const clap_ostream_t&);
    bool loadState (const clap_istream_t&);
    uint32_t latency() const;
    uint32_t tail() const;
    bool setRenderMode (clap_plugin_render_mode);

    // juce::AudioProcessorListener: parameter changes from the editor go to the host.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    struct OutgoingEvent
    {
        uint16_t type;
        clap_id id;
        double value;
    };
    void queueOutgoing (const OutgoingEvent&);

    class TransportPlayHead;

    static const clap_plugin_audio_ports_t audioPortsExtension;
    static const clap_plugin_audio_ports_config_t audioPortsConfigExtension;
    static const clap_plugin_params_t paramsExtension;
    static const clap_plugin_state_t stateExtension;
    static const clap_plugin_latency_t latencyExtension;
    static const clap_plugin_tail_t tailExtension;
    static const clap_plugin_render_t renderExtension;
    static const clap_plugin_gui_t guiExtension;

    juce::SharedResourcePointer<ClapMessageThread> messageThread;
    const clap_host_t* host;
    clap_plugin_t plugin {};
    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<TransportPlayHead> playHead;
    std::unique_ptr<ClapGui> gui; // while the processor has an editor to show
    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::vector<std::pair<clap_id, int>> parameterIndexByID; // sorted by id
    const clap_host_params_t* hostParams = nullptr;
    const clap_host_latency_t* hostLatency = nullptr;
    const clap_host_state_t* hostState = nullptr;

    std::atomic<bool> initialised { false }, active { false }, processing { false };
    double activeSampleRate = 0;
    uint32_t maxBlockSize = 0;
    mutable std::atomic<int> latencyKnownToHost { -1 }; // from activation or latency.get; -1 before either
    int latencyOfRestartRequest = 0;                    // the audio thread asks for one restart per change

    // Parameter changes for the host: written by whichever non-audio thread changes a
    // parameter (editor, state restore), read by process() or flush().
    juce::SpinLock outgoingWriteLock;
    juce::AbstractFifo outgoingFifo { 1024 };
    std::vector<OutgoingEvent> outgoing = std::vector<OutgoingEvent> (1024);

    JUCE_DECLARE_NON_COPYABLE (ClapPlugin)
};
