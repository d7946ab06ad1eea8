// One libFuzzer target per reader of outside data; VYR_FUZZ_READER names the reader (see
// FuzzReaders.cpp). A JUCE assertion counts as a crash, as do AddressSanitizer's and
// UndefinedBehaviorSanitizer's findings; libFuzzer reports a hang after its -timeout.

#include "FuzzReaders.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sanitizer/common_interface_defs.h>

namespace
{
    /** Installed for the whole process and never deleted: JUCE's singletons go away in
        whatever order exit() takes them, after the fuzzing, and may still log. */
    struct AbortOnJuceAssertion : juce::Logger
    {
        void logMessage (const juce::String& message) override
        {
            if (! fuzzing)
                return;
            std::fprintf (stderr, "%s\n", message.toRawUTF8());
            if (message.startsWith ("JUCE Assertion failure"))
            {
                __sanitizer_print_stack_trace();
                std::abort();
            }
        }

        std::atomic<bool> fuzzing { true };
    };

    struct TemporaryFolder
    {
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("vyr-test-fuzz-" + juce::Uuid().toString());
        TemporaryFolder() { folder.createDirectory(); }
        ~TemporaryFolder() { folder.deleteRecursively(); }
    };

    /** Everything one fuzzing process keeps, made once and taken down at its end. */
    struct Run
    {
        Run()
        {
            juce::Logger::setCurrentLogger (logger);

            // The processor reads and makes its data folder under HOME: a private one.
            ::setenv ("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
            ::setenv ("XDG_CONFIG_HOME", home.folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

            reader = FuzzReaders::find (VYR_FUZZ_READER);
            if (reader == nullptr)
            {
                std::fprintf (stderr, "no reader named %s\n", VYR_FUZZ_READER);
                std::abort();
            }
            context = std::make_unique<FuzzReaders::Context> (work.folder);
        }

        ~Run()
        {
            logger->fuzzing = false;
            context.reset();
        }

        AbortOnJuceAssertion* const logger = new AbortOnJuceAssertion();
        TemporaryFolder home, work;
        FuzzReaders::Reader reader = nullptr;
        std::unique_ptr<FuzzReaders::Context> context;
    };

    Run* run = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static Run instance;
    run = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    run->reader (*run->context, data, size);
    return 0;
}
