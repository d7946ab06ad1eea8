#include "DSPRegistry.h"

// Hand-written units; each registers itself here by its exact registry name.

std::unique_ptr<dsp> createCppDSP (const std::string& registryName)
{
    (void) registryName;
    return nullptr;
}
