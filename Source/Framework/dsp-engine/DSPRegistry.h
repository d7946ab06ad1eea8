#pragma once

#include "FaustInterfaces.h"

#include <memory>
#include <string>

/** A new, uninitialised hand-written unit for an exact registry name ("TapeTone",
    "LUFSMeasure", ...), or nullptr for any other name, "vyr" included. */
std::unique_ptr<dsp> createCppDSP (const std::string& registryName);
