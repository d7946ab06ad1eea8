#include "dsp-engine/DSPRegistry.h"
#include "dsp-engine/MetadataExtractor.h"
#include "Product/AllFaustDSPs.h"

#include <gtest/gtest.h>

TEST (DSPRegistry, UnregisteredNamesGiveNoUnit)
{
    // Exact, case-sensitive comparison on the registry name; instance names with a
    // "#" suffix are not registry names, and "vyr" belongs to the generated units.
    for (const char* name : { "", "tapetone", "TapeTone ", "LevelMeterDSP#1", "#1", "Unknown", "vyr" })
        EXPECT_EQ (createCppDSP (name), nullptr) << name;

    for (const char* name : { "", "Vyr", "vyr#2", "vyr " })
        EXPECT_EQ (createFaustDSP (name), nullptr) << name;
}

TEST (DSPRegistry, RegisteredNamesGiveTheirUnit)
{
    // Registry name and the name the unit declares in its metadata.
    const std::pair<const char*, const char*> registered[] = {
        { "TapeTone", "TapeTone" },
    };
    for (const auto& [registryName, unitName] : registered)
    {
        auto unit = createCppDSP (registryName);
        ASSERT_NE (unit, nullptr) << registryName;
        MetadataExtractor meta;
        unit->metadata (&meta);
        ASSERT_NE (meta.find ("name"), nullptr) << registryName;
        EXPECT_EQ (*meta.find ("name"), unitName);
        EXPECT_EQ (unit->getNumInputs(), 2);
        EXPECT_EQ (unit->getNumOutputs(), 2);
    }
}
