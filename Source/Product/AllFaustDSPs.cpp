#include "AllFaustDSPs.h"

std::unique_ptr<dsp> createFaustDSP (const std::string& registryName)
{
    (void) registryName;
    return nullptr;
}
