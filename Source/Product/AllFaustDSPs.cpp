#include "AllFaustDSPs.h"

// The generated units. Their headers keep class-wide tables as statics, so they are
// included here and nowhere else; everyone else creates them through createFaustDSP.
#if defined(__GNUC__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include "vyr_dsp.h"
#if defined(__GNUC__)
 #pragma GCC diagnostic pop
#endif

std::unique_ptr<dsp> createFaustDSP (const std::string& registryName)
{
    if (registryName == "vyr")
        return std::make_unique<vyr_dsp>();
    return nullptr;
}
