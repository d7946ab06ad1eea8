/*
 * Checks the two unit factories: createCppDSP for hand-written units and createFaustDSP for
 * generated ones. A lookup matches the registry name exactly, so changed case, trailing spaces,
 * '#' instance suffixes and names that belong to the other factory all give null. For each known
 * name the test checks the concrete class through dynamic_cast and that the unit's metadata, read
 * through MetadataExtractor, reports the same name.
 */
#include "dsp-engine/DSPRegistry.h"
#include "dsp-engine/LevelMeterDSP.h"
#include "dsp-engine/TapeToneDSP.h"
#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"
#include "dsp-engine/LUFSMeasureDSP.h"
#include "dsp-engine/MetadataExtractor.h"
#include "dsp-engine/SpectrumAnalyzerDSP.h"
#include "Product/AllFaustDSPs.h"

#include <gtest/gtest.h>

TEST (DSPRegistry, UnregisteredNamesGiveNoUnit)
{
    // Exact, case-sensitive comparison on the registry name; instance names with a
    // "#" suffix are not registry names, and "vyr" belongs to the generated units.
    for (const char* name : { "", "tapetone", "TapeTone ", "LevelMeterDSP#1", "#1", "Unknown", "vyr" })
        EXPECT_EQ (createCppDSP (name), nullptr) << name;

    // The generated factory is just as strict: "Vyr" and "vyr#2" give null while "vyr" succeeds in
    // the next test.
    for (const char* name : { "", "Vyr", "vyr#2", "vyr " })
        EXPECT_EQ (createFaustDSP (name), nullptr) << name;
}

TEST (DSPRegistry, VyrIsTheGeneratedTapeDegradationUnit)
{
    auto unit = createFaustDSP ("vyr");
    ASSERT_NE (unit, nullptr);
    // init sets the rate that getSampleRate reports below, so it must come before that check.
    unit->init (48000);
    EXPECT_EQ (unit->getNumInputs(), 2);
    EXPECT_EQ (unit->getNumOutputs(), 2);
    EXPECT_EQ (unit->getSampleRate(), 48000);

    MetadataExtractor meta;
    unit->metadata (&meta);
    // ASSERT rather than EXPECT, because the next line dereferences the pointer that find returns.
    ASSERT_NE (meta.find ("name"), nullptr);
    EXPECT_EQ (*meta.find ("name"), "vyr");
}

TEST (DSPRegistry, RegisteredNamesGiveTheirUnit)
{
    // Each registry name gives a new unit of its class that names itself the same way.
    struct Registered { const char* registryName; bool (*isRightClass) (dsp*); };
    // Each entry pairs a registry name with a captureless lambda, which converts to the plain
    // function pointer isRightClass.
    const Registered table[] = {
        { "LevelMeterDSP", [] (dsp* u) { return dynamic_cast<LevelMeterDSP*> (u) != nullptr; } },
        { "TapeTone", [] (dsp* u) { return dynamic_cast<TapeToneDSP*> (u) != nullptr; } },
        { "LUFSMeasure", [] (dsp* u) { return dynamic_cast<LUFSMeasureDSP*> (u) != nullptr; } },
        { "LUFSAutoGainAdvanced", [] (dsp* u) { return dynamic_cast<LUFSAutoGainAdvancedDSP*> (u) != nullptr; } },
        { "SpectrumAnalyzerDSP", [] (dsp* u) { return dynamic_cast<SpectrumAnalyzerDSP*> (u) != nullptr; } },
    };

    for (const auto& entry : table)
    {
        auto unit = createCppDSP (entry.registryName);
        // ASSERT ends the test on a null unit, since the lines after it call through the pointer.
        ASSERT_NE (unit, nullptr) << entry.registryName;
        EXPECT_TRUE (entry.isRightClass (unit.get())) << entry.registryName;

        MetadataExtractor meta;
        unit->metadata (&meta);
        ASSERT_NE (meta.find ("name"), nullptr) << entry.registryName;
        EXPECT_EQ (*meta.find ("name"), entry.registryName);
    }
}
