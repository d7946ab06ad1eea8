#include "AllocationCounter.h"
#include "controls/ButtonManager.h"
#include "controls/ButtonFixture.h"

#include <gtest/gtest.h>

// Hosts automate from the audio thread: the button manager's listener must neither allocate
// nor look anything up there, for parameters with and without buttons.
TEST (ButtonManagerRealtime, ParameterChangesAllocateNothing)
{
    ButtonFixture fixture ({ { "Bypass", "toggle", "" }, { "Blend", "sliderToggle", "" }, { "Drive", "hslider", "" } });
    ButtonManager manager (fixture.processor);
    manager.createButtons();

    const int count = fixture.processor.getParameters().size();
    AllocationCounter::arm();
    for (int index = -1; index <= count; ++index)
        manager.parameterValueChanged (index, 1.0f);
    EXPECT_EQ (AllocationCounter::disarm(), 0u);
}
