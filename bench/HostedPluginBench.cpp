// Built Vyr.vst3 bundles side by side, each hosted through JUCE's VST3 hosting as a host
// application would load it: 48 kHz stereo, 512-sample blocks of white noise, filter
// "Minimum Phase", every oversampling factor. The bundles take turns (the order rotates on
// each repeat), so a machine that gets busier or quieter during the run affects them alike;
// the figure per bundle is the median of the repeats, in ns of processing-thread CPU time per
// base-rate stereo sample.
//
//   HostedPluginBench [--repeats N] [--blocks N] [--factors 0,4] BUNDLE [BUNDLE ...]
//
// e.g. compare the release build with the development build:
//   build-release/bench/HostedPluginBench build-release/Vyr_artefacts/Release/VST3/Vyr.vst3 (and then)
//       build/Vyr_artefacts/Release/VST3/Vyr.vst3
// Under valgrind --tool=callgrind --collect-atstart=no, only the timed blocks are counted.

#include <juce_audio_processors/juce_audio_processors.h>

#if __has_include(<valgrind/callgrind.h>)
 #include <valgrind/callgrind.h>
#else
 #define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int factorCount = 5;
    const char* const factorNames[factorCount] = { "1x", "2x", "4x", "8x", "16x" };

    struct Options
    {
        int repeats = 11;
        int blocks = 0; // per timed run; 0: about 20 ms of work at each factor
        std::vector<int> factors { 0, 1, 2, 3, 4 };
        juce::StringArray bundles;
    };

    bool parse (int argc, char** argv, Options& options)
    {
        for (int i = 1; i < argc; ++i)
        {
            const juce::String arg (argv[i]);
            const bool hasValue = i + 1 < argc;
            if (arg == "--repeats" && hasValue)
                options.repeats = std::max (1, juce::String (argv[++i]).getIntValue());
            else if (arg == "--blocks" && hasValue)
                options.blocks = std::max (1, juce::String (argv[++i]).getIntValue());
            else if (arg == "--factors" && hasValue)
            {
                options.factors.clear();
                for (const auto& f : juce::StringArray::fromTokens (argv[++i], ",", ""))
                    if (f.getIntValue() >= 0 && f.getIntValue() < factorCount)
                        options.factors.push_back (f.getIntValue());
            }
            else if (arg.startsWith ("--"))
                return false;
            else
                options.bundles.add (juce::File::getCurrentWorkingDirectory().getChildFile (arg).getFullPathName());
        }
        return ! options.bundles.isEmpty() && ! options.factors.empty();
    }

    std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& bundle)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle);
        if (found.isEmpty())
            return nullptr;
        juce::String error;
        auto instance = format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
        if (instance == nullptr)
            std::fprintf (stderr, "%s: %s\n", bundle.toRawUTF8(), error.toRawUTF8());
        return instance;
    }

    void setChoice (juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& choice)
    {
        for (auto* parameter : instance.getParameters())
            if (parameter->getName (256) == name)
            {
                parameter->setValueNotifyingHost (parameter->getValueForText (choice));
                if (parameter->getCurrentValueAsText() == choice)
                    return;
                std::fprintf (stderr, "\"%s\" does not take \"%s\"\n", name.toRawUTF8(), choice.toRawUTF8());
                std::exit (1);
            }
        std::fprintf (stderr, "no parameter \"%s\"\n", name.toRawUTF8());
        std::exit (1);
    }

    struct Player
    {
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::AudioBuffer<float> source { 2, blockSize * 64 };
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer midi;
        int offset = 0;
        std::vector<double> nsPerSample;

        void run (int blocks)
        {
            for (int b = 0; b < blocks; ++b)
            {
                for (int ch = 0; ch < 2; ++ch)
                    buffer.copyFrom (ch, 0, source, ch, offset, blockSize);
                offset = (offset + blockSize) % source.getNumSamples();
                instance->processBlock (buffer, midi);
            }
        }

        // CPU time of this thread, where the plug-ins process: on a shared machine, time spent
        // descheduled would otherwise count against whichever bundle was running.
        static double threadSeconds()
        {
            timespec t {};
            clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
            return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
        }

        double timed (int blocks)
        {
            CALLGRIND_TOGGLE_COLLECT;
            const double start = threadSeconds();
            run (blocks);
            const double end = threadSeconds();
            CALLGRIND_TOGGLE_COLLECT;
            return 1.0e9 * (end - start) / ((double) blocks * blockSize);
        }
    };

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }
}

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
    {
        std::fprintf (stderr, "usage: %s [--repeats N] [--blocks N] [--factors 0,1,...] BUNDLE [BUNDLE ...]\n", argv[0]);
        return 2;
    }

    // Headless: no editor is opened. Without DISPLAY, JUCE would try ":0.0"; a display that
    // cannot exist keeps every JUCE in the process (the host's and each plug-in's) off X.
    // The plug-ins keep their settings under HOME: give them a scratch one.
    setenv ("DISPLAY", ":vyr-bench-no-display", 1);
    const juce::TemporaryFile home;
    home.getFile().createDirectory();
    setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getFile().getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", home.getFile().getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI juce;
    juce::ScopedNoDenormals noDenormals; // as a host's audio thread would run

    std::vector<Player> players ((size_t) options.bundles.size());
    juce::Random random (7);
    for (size_t p = 0; p < players.size(); ++p)
    {
        auto& player = players[p];
        player.instance = load (options.bundles[(int) p]);
        if (player.instance == nullptr)
        {
            std::fprintf (stderr, "cannot load %s\n", options.bundles[(int) p].toRawUTF8());
            return 1;
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < player.source.getNumSamples(); ++i)
                player.source.setSample (ch, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));
        player.instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        player.instance->prepareToPlay (sampleRate, blockSize);
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    std::printf ("CPU ns per base-rate stereo sample, median of %d alternating repeats\n", options.repeats);
    std::printf ("%-6s", "factor");
    for (size_t p = 0; p < players.size(); ++p)
        std::printf ("  %12s", ("[" + juce::String ((int) p) + "]").toRawUTF8());
    if (players.size() > 1)
        std::printf ("   ratios to [0]");
    std::printf ("\n");

    for (int factor : options.factors)
    {
        const int blocks = options.blocks > 0 ? options.blocks : std::max (4, (int) (20e6 / (300.0 * (1 << factor) * blockSize)));
        for (auto& player : players)
        {
            setChoice (*player.instance, "Oversampling", factor == 0 ? "None" : factorNames[factor]);
            setChoice (*player.instance, "Oversampling Filter", "Minimum Phase");
            // Fade out, reconfigure and fade in, then two seconds for the units' control
            // smoothers to settle (the degradation unit recomputes its filters until they do).
            player.run (64 + (int) (2.0 * sampleRate / blockSize));
            player.nsPerSample.clear();
        }
        for (int r = 0; r < options.repeats; ++r)
            for (size_t k = 0; k < players.size(); ++k)
            {
                auto& player = players[(k + (size_t) r) % players.size()];
                player.nsPerSample.push_back (player.timed (blocks));
            }

        std::printf ("%-6s", factorNames[factor]);
        const double first = median (players.front().nsPerSample);
        for (auto& player : players)
            std::printf ("  %12.1f", median (player.nsPerSample));
        if (players.size() > 1)
            for (size_t p = 1; p < players.size(); ++p)
                std::printf ("   %.3f", median (players[p].nsPerSample) / first);
        std::printf ("\n");
        std::fflush (stdout);
    }

    for (size_t p = 0; p < players.size(); ++p)
        std::printf ("[%d] %s\n", (int) p, options.bundles[(int) p].toRawUTF8());
    for (auto& player : players)
    {
        player.instance->releaseResources();
        player.instance.reset();
    }
    return 0;
}
