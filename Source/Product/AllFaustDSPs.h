#pragma once

#include "../Framework/dsp-engine/FaustInterfaces.h"

#include <memory>
#include <string>

/** A new, uninitialised Faust-generated unit for an exact registry name ("vyr"),
    or nullptr for any other name. */
std::unique_ptr<dsp> createFaustDSP (const std::string& registryName);
