// Every input that ever crashed, hung or tripped an assertion in a fuzz target, run through the
// same reader in the normal build: tests/fuzz/regressions/<reader>/<input>.

#include "FuzzReaders.h"

#include "support/ReturnsWithin.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST (FuzzRegressions, EveryFoundInputPassesItsReader)
{
    const juce::File regressions (VYR_FUZZ_REGRESSIONS);
    int inputs = 0;
    for (const auto& [name, read] : FuzzReaders::all())
    {
        const TempHome home;
        FuzzReaders::Context context (home.root.getChildFile ("work"));
        for (const auto& file : regressions.getChildFile (name).findChildFiles (juce::File::findFiles, false))
        {
            SCOPED_TRACE (juce::String (name) + "/" + file.getFileName());
            juce::MemoryBlock input;
            ASSERT_TRUE (file.loadFileAsData (input));
            const ReturnsWithin guard ((juce::String (name) + "/" + file.getFileName()).toStdString());
            read (context, static_cast<const std::uint8_t*> (input.getData()), input.getSize());
            ++inputs;
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    EXPECT_GT (inputs, 0);
}
