#include "DSPRegistry.h"

#include "LUFSAutoGainAdvancedDSP.h"
#include "LUFSMeasureDSP.h"

// Hand-written units; each registers itself here by its exact registry name.

std::unique_ptr<dsp> createCppDSP (const std::string& registryName)
{
    if (registryName == "LUFSMeasure") return std::make_unique<LUFSMeasureDSP>();
    if (registryName == "LUFSAutoGainAdvanced") return std::make_unique<LUFSAutoGainAdvancedDSP>();
    return nullptr;
}
