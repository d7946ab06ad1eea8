#include "dsp-engine/DSPGraphProcessor.h"
#include "dsp-engine/LevelMeterDSP.h"
#include "support/RecordingUI.h"

#include <gtest/gtest.h>

// Every processor's freshly built POST graph numbers its level meter 1, however many meters
// the process made before, so the theme finds the meters as "meter1_left" and "meter1_right".
TEST (DSPGraphProcessorMeterNumbering, EachBuildNumbersItsLevelMeterOne)
{
    LevelMeterDSP earlier[3]; // meters of other instances in the same process
    (void) earlier;

    for (int build = 0; build < 2; ++build)
    {
        DSPGraphProcessor host;
        host.initialize();
        const auto& map = host.getDSPMap();
        const auto it = map.find ("LevelMeterDSP#1");
        ASSERT_NE (it, map.end()) << "build " << build;
        auto* meter = dynamic_cast<LevelMeterDSP*> (it->second.get());
        ASSERT_NE (meter, nullptr);
        EXPECT_EQ (meter->getInstanceNumber(), 1) << "build " << build;

        RecordingUI ui;
        meter->buildUserInterface (&ui);
        ASSERT_EQ (ui.controls().size(), 2u);
        EXPECT_EQ (ui.controls()[0].meta ("themeID"), "meter1_left");
        EXPECT_EQ (ui.controls()[1].meta ("themeID"), "meter1_right");
    }
}
