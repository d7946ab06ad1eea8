#include "DSPRegistry.h"

#include "LevelMeterDSP.h"

// Hand-written units; each registers itself here by its exact registry name.

std::unique_ptr<dsp> createCppDSP (const std::string& registryName)
{
    if (registryName == "LevelMeterDSP") return std::make_unique<LevelMeterDSP>();
    return nullptr;
}
