/*
 * Maps an exact registry name to a new, uninitialised hand-written unit, testing the names in
 * turn; the caller must initialise the unit before it processes.
 */
#include "DSPRegistry.h"
#include "TapeToneDSP.h"

#include "LevelMeterDSP.h"
#include "SpectrumAnalyzerDSP.h"

#include "LUFSAutoGainAdvancedDSP.h"
#include "LUFSMeasureDSP.h"

// Hand-written units; each registers itself here by its exact registry name.

std::unique_ptr<dsp> createCppDSP (const std::string& registryName)
{
    if (registryName == "LevelMeterDSP") return std::make_unique<LevelMeterDSP>();
    if (registryName == "TapeTone") return std::make_unique<TapeToneDSP>();
    if (registryName == "LUFSMeasure") return std::make_unique<LUFSMeasureDSP>();
    if (registryName == "LUFSAutoGainAdvanced") return std::make_unique<LUFSAutoGainAdvancedDSP>();
    if (registryName == "SpectrumAnalyzerDSP") return std::make_unique<SpectrumAnalyzerDSP>();
    // Matching is exact and case-sensitive, so a differently cased or unknown name ends here as
    // nullptr.
    return nullptr;
}
