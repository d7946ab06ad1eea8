#pragma once

// A fresh folder under the system temp folder, removed with everything in it when the test
// ends. The name is unique across processes, since CTest runs tests in parallel.

#include <juce_core/juce_core.h>

struct TempFolder
{
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("vyr-test-" + juce::Uuid().toString());
    TempFolder() { root.createDirectory(); }
    ~TempFolder() { root.deleteRecursively(); }
    TempFolder (const TempFolder&) = delete;
    TempFolder& operator= (const TempFolder&) = delete;
};
