// The CLAP entry point of the plug-in: the exported clap_entry, its plug-in factory and the
// one descriptor, built from the same identity the other formats use.

#include "ClapAbi.h"
#include "ClapPlugin.h"

#include <cstring>

namespace
{
    const char* const features[] = { "audio-effect", nullptr };

    const clap_plugin_descriptor_t descriptor {
        CLAP_VERSION,
        "com.orvane.vyr",
        JucePlugin_Name,
        JucePlugin_Manufacturer,
        "",
        "",
        "",
        JucePlugin_VersionString,
        JucePlugin_Desc,
        features,
    };

    const clap_plugin_factory_t factory {
        [] (const clap_plugin_factory_t*) -> uint32_t { return 1; },
        [] (const clap_plugin_factory_t*, uint32_t index) -> const clap_plugin_descriptor_t* { return index == 0 ? &descriptor : nullptr; },
        [] (const clap_plugin_factory_t*, const clap_host_t* host, const char* id) -> const clap_plugin_t*
        {
            if (host == nullptr || id == nullptr || std::strcmp (id, descriptor.id) != 0)
                return nullptr;
            return (new ClapPlugin (host, &descriptor))->clapPlugin();
        },
    };
}

extern "C" __attribute__ ((visibility ("default"))) const clap_plugin_entry_t clap_entry {
    CLAP_VERSION,
    [] (const char*) { return true; },
    [] () {},
    [] (const char* id) -> const void* { return id != nullptr && std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr; },
};
