#include "DSPRegistry.h"
#include "TapeToneDSP.h"

// Hand-written units; each registers itself here by its exact registry name.

std::unique_ptr<dsp> createCppDSP (const std::string& registryName)
{
    if (registryName == "TapeTone") return std::make_unique<TapeToneDSP>();
    return nullptr;
}
