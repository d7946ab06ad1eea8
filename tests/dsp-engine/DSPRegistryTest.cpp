#include "dsp-engine/DSPRegistry.h"
#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"
#include "dsp-engine/LUFSMeasureDSP.h"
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
    // Each registered name gives a new unit of its class whose "name" metadata is that name.
    const struct { const char* name; bool (*isExpectedClass) (dsp*); } cases[] {
        { "LUFSMeasure", [] (dsp* u) { return dynamic_cast<LUFSMeasureDSP*> (u) != nullptr; } },
        { "LUFSAutoGainAdvanced", [] (dsp* u) { return dynamic_cast<LUFSAutoGainAdvancedDSP*> (u) != nullptr; } },
    };
    for (const auto& c : cases)
    {
        auto unit = createCppDSP (c.name);
        ASSERT_NE (unit, nullptr) << c.name;
        EXPECT_TRUE (c.isExpectedClass (unit.get())) << c.name;
        MetadataExtractor meta;
        unit->metadata (&meta);
        ASSERT_NE (meta.find ("name"), nullptr) << c.name;
        EXPECT_EQ (*meta.find ("name"), c.name);
        EXPECT_NE (createCppDSP (c.name), unit) << "a new unit per call";
    }
}
