/*
 * Supplies what the tests need to load and drive a CLAP module in-process. ClapTestHost opens the
 * module, initialises its entry and gets the plug-in factory, then hands each instance a
 * clap_host_t whose callbacks only count or record requests, for the tests to read afterwards.
 * ClapEventList serves as the event list passed into process or flush and as the list the plug-in
 * pushes events to. ClapTemporaryHome redirects HOME while it exists, and ClapAudioThread keeps
 * calling process on silence from its own thread until stopped. Instances must be destroyed before
 * the host that made them, because its destructor deinitialises the entry and unloads the module.
 */
#pragma once

// A small CLAP host for the tests: loads the built Vyr.clap with dlopen and drives it the
// way a host built on the format's headers would, recording what the plug-in asks of it.

#include "Wrappers/Clap/ClapAbi.h"

#include <dlfcn.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

/** Points HOME at a fresh folder while it lives: the plug-in keeps its settings and presets
    there, never in the real user's. */
struct ClapTemporaryHome
{
    // The process id in the name keeps test runs started at the same time in separate folders.
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("vyr-clap-home-" + std::to_string (::getpid()));
    ClapTemporaryHome()
    {
        // The folder exists before HOME points at it; setenv's last argument replaces any value
        // HOME already has.
        std::filesystem::create_directories (path);
        ::setenv ("HOME", path.c_str(), 1);
    }
    // Removes the folder and everything the plug-in wrote into it.
    ~ClapTemporaryHome() { std::filesystem::remove_all (path); }
};

class ClapTestHost
{
public:
    explicit ClapTestHost (const std::string& path)
    {
        // RTLD_NOW resolves every symbol at load, so a module with unresolved symbols fails here
        // rather than in the middle of a test.
        library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            throw std::runtime_error (std::string ("dlopen failed: ") + dlerror());
        entry = static_cast<const clap_plugin_entry_t*> (dlsym (library, "clap_entry"));
        // init must succeed before get_factory may be called; either failure throws.
        if (entry == nullptr || ! entry->init (path.c_str()))
            throw std::runtime_error ("no usable clap_entry");
        factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));

        host.clap_version = CLAP_VERSION;
        // host_data points back at this object, and each callback casts it back to reach the
        // counters, so the object must stay at its address; the mutex member already makes it
        // non-copyable and non-movable.
        host.host_data = this;
        host.name = "Vyr test host";
        host.vendor = "Vyr tests";
        host.url = "";
        host.version = "1";
        // Offers only the params, latency and gui host extensions; any other id gives null, so the
        // plug-in finds no other host support.
        host.get_extension = [] (const clap_host_t* h, const char* id) -> const void*
        {
            auto* self = static_cast<ClapTestHost*> (h->host_data);
            if (std::strcmp (id, CLAP_EXT_PARAMS) == 0) return &self->hostParams;
            if (std::strcmp (id, CLAP_EXT_LATENCY) == 0) return &self->hostLatency;
            if (std::strcmp (id, CLAP_EXT_GUI) == 0) return &self->hostGui;
            return nullptr;
        };
        // Restart requests are only counted; the tests restart the instance themselves.
        host.request_restart = [] (const clap_host_t* h) { ++static_cast<ClapTestHost*> (h->host_data)->restartRequests; };
        host.request_process = [] (const clap_host_t*) {};
        host.request_callback = [] (const clap_host_t* h) { ++static_cast<ClapTestHost*> (h->host_data)->callbackRequests; };
        hostParams.rescan = [] (const clap_host_t* h, uint32_t) { ++static_cast<ClapTestHost*> (h->host_data)->rescans; };
        hostParams.clear = [] (const clap_host_t*, clap_id, uint32_t) {};
        hostParams.request_flush = [] (const clap_host_t* h) { ++static_cast<ClapTestHost*> (h->host_data)->flushRequests; };
        hostLatency.changed = [] (const clap_host_t* h) { ++static_cast<ClapTestHost*> (h->host_data)->latencyChanges; };
        hostGui.resize_hints_changed = [] (const clap_host_t*) {};
        // Records every requested size under the lock and always grants it; tests read the list
        // through resizeRequestsSoFar.
        hostGui.request_resize = [] (const clap_host_t* h, uint32_t width, uint32_t height)
        {
            auto* self = static_cast<ClapTestHost*> (h->host_data);
            const std::lock_guard<std::mutex> lock (self->resizeLock);
            self->resizeRequests.emplace_back (width, height);
            return true;
        };
        // Show and hide requests are always refused.
        hostGui.request_show = [] (const clap_host_t*) { return false; };
        hostGui.request_hide = [] (const clap_host_t*) { return false; };
        hostGui.closed = [] (const clap_host_t*, bool) {};
    }

    ~ClapTestHost()
    {
        // deinit runs before dlclose, while the module's code is still mapped.
        if (entry != nullptr)
            entry->deinit();
        if (library != nullptr)
            dlclose (library);
    }

    const clap_plugin_t* createPlugin (const char* id)
    {
        // The new instance keeps a pointer to host, a member of this object, so it must be
        // destroyed before this host.
        return factory->create_plugin (factory, &host, id);
    }

    /** The sizes the plug-in asked for so far, oldest first (asked from any thread). */
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequestsSoFar()
    {
        // Returns a copy taken under the lock, so the caller can read it while the plug-in keeps
        // appending.
        const std::lock_guard<std::mutex> lock (resizeLock);
        return resizeRequests;
    }

    template <typename Extension>
    static const Extension* extension (const clap_plugin_t* plugin, const char* id)
    {
        // Null when the plug-in offers nothing for id; the cast assumes that id belongs to
        // Extension.
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    void* library = nullptr;
    const clap_plugin_entry_t* entry = nullptr;
    const clap_plugin_factory_t* factory = nullptr;
    clap_host_t host {};
    clap_host_params_t hostParams {};
    clap_host_latency_t hostLatency {};
    clap_host_gui_t hostGui {};
    std::atomic<int> callbackRequests { 0 }; // request_callback may come from any thread
    // Plain ints, unlike callbackRequests: these are not synchronised.
    int restartRequests = 0, rescans = 0, flushRequests = 0, latencyChanges = 0;

private:
    std::mutex resizeLock;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
};

/** An event list the host hands to process() or flush(). */
struct ClapEventList
{
    // Each event is kept as a copy of its bytes, header.size long, so events of any type and size
    // fit in one list.
    std::vector<std::vector<uint8_t>> events;
    // input and output hold this as ctx, so a list must stay where it was built: a copy's
    // callbacks would still reach the original.
    clap_input_events_t input { this, [] (const clap_input_events_t* l) { return (uint32_t) static_cast<ClapEventList*> (l->ctx)->events.size(); },
                                [] (const clap_input_events_t* l, uint32_t i) { return reinterpret_cast<const clap_event_header_t*> (static_cast<ClapEventList*> (l->ctx)->events[i].data()); } };
    // try_push copies each event whole and always accepts it, so after process or flush, events
    // holds everything the plug-in emitted, in order.
    clap_output_events_t output { this, [] (const clap_output_events_t* l, const clap_event_header_t* e)
                                  {
                                      auto* bytes = reinterpret_cast<const uint8_t*> (e);
                                      static_cast<ClapEventList*> (l->ctx)->events.emplace_back (bytes, bytes + e->size);
                                      return true;
                                  } };

    void addParamValue (clap_id id, double value, uint32_t time = 0)
    {
        clap_event_param_value_t e {};
        // Header fields in order: size, time in frames from the block start, event space, type,
        // and no flags.
        e.header = { sizeof (e), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
        e.param_id = id;
        // -1 for note, port, channel and key makes the value apply to the parameter as a whole,
        // not to one note or channel.
        e.note_id = -1;
        e.port_index = e.channel = e.key = -1;
        e.value = value;
        auto* bytes = reinterpret_cast<const uint8_t*> (&e);
        events.emplace_back (bytes, bytes + sizeof (e));
    }
};

/** A host's audio thread: processes blocks of silence until stopped. */
class ClapAudioThread
{
public:
    // thread is the last member, so it starts only after plugin, stopping and blocks are
    // initialised, and run reads all three.
    explicit ClapAudioThread (const clap_plugin_t* p) : plugin (p), thread ([this] { run(); }) {}
    ~ClapAudioThread() { stop(); }

    /** Stops the thread; the number of blocks it processed. */
    int stop()
    {
        // stop may run more than once, as the destructor does after an explicit stop: joinable is
        // false after the first join, and the count is returned each time.
        stopping = true;
        if (thread.joinable())
            thread.join();
        return blocks.load();
    }

private:
    void run()
    {
        // One stereo buffer of 256 frames serves as both input and output, so the plug-in
        // processes in place.
        std::vector<float> left (256), right (256);
        float* channels[2] = { left.data(), right.data() };
        clap_audio_buffer_t buffer {};
        buffer.data32 = channels;
        buffer.channel_count = 2;
        ClapEventList none;
        clap_process_t process {};
        process.frames_count = 256;
        process.audio_inputs = &buffer;
        process.audio_outputs = &buffer;
        process.audio_inputs_count = process.audio_outputs_count = 1;
        process.in_events = &none.input;
        process.out_events = &none.output;
        while (! stopping)
        {
            // Only blocks the plug-in continues are counted, so a refused process, as before
            // start_processing, adds nothing.
            if (plugin->process (plugin, &process) == CLAP_PROCESS_CONTINUE)
                ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    const clap_plugin_t* plugin;
    std::atomic<bool> stopping { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
