// Presets through the real processor: every host parameter saved and loaded, "Default.preset"
// at construction (never undoable), and loads that undo the processor's own reactions.

#include "processor/FrameworkProcessor.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    /** Points the user's folders at a temporary home for as long as it lives, so the
        processor's data folder (settings and presets) is this test's own. */
    struct ScopedTemporaryHome : TempFolder
    {
        // The three environment variables the platform's user-folder lookups read; all three are
        // replaced so that the settings and the presets land under this test's temporary root.
        static constexpr const char* variables[] = { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME" };
        // Each variable's earlier value, or nullopt when it was unset, so the destructor can put
        // the environment back as it was.
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;

        // The old values are recorded before any setenv call, because each call passes 1 and so
        // overwrites what was there.
        ScopedTemporaryHome()
        {
            for (const auto* name : variables)
            {
                const char* old = std::getenv (name);
                saved.emplace_back (name, old != nullptr ? std::optional<std::string> (old) : std::nullopt);
            }

            ::setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
            ::setenv ("XDG_CONFIG_HOME", root.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
            ::setenv ("XDG_DATA_HOME", root.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
        }

        // A variable that was unset before the test is unset again rather than set to an empty
        // string.
        ~ScopedTemporaryHome()
        {
            for (const auto& [name, value] : saved)
                value ? (void) ::setenv (name.c_str(), value->c_str(), 1) : (void) ::unsetenv (name.c_str());
        }
    };

    // Parameter IDs the preset file leaves out; the tests expect them absent from the XML and left
    // untouched by a load.
    const juce::StringArray excludedIDs { "oversampling", "oversamplingFilterType", "lufsAutoGain_manualGain",
                                          "lufsAutoGain_autoGain", "lufsAutoGain_speed" };

    // Reads paramID through AudioProcessorParameterWithID, so every parameter this is called on
    // must be of that kind.
    juce::String idOf (juce::AudioProcessorParameter* parameter)
    {
        return dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID;
    }

    /** Moves every parameter away from its default to a position of its own. */
    void setDistinctValues (FrameworkProcessor& processor)
    {
        // The offset grows by 0.11 per parameter and fmod keeps it below 1. For example, default
        // 0.2 at i=0 gives 0.57 and at i=1 gives 0.68, while default 0.9 at i=0 gives 1.27, which
        // wraps to 0.27.
        int i = 0;
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (std::fmod (parameter->getDefaultValue() + 0.37f + 0.11f * (float) i++, 1.0f));
    }

    // Converts the normalised value into the parameter's own range, so comparisons are made in the
    // parameter's units.
    float plainValue (juce::AudioProcessorParameter* parameter)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        return ranged->convertFrom0to1 (ranged->getValue());
    }
}

TEST (FrameworkProcessorPresets, EveryParameterRoundTripsAndTheDefaultPresetLoadsAtConstruction)
{
    ScopedTemporaryHome home;
    juce::File saved;
    std::vector<float> savedValues;
    juce::StringArray savedIDs;

    {
        // The scope destroys the first processor before the second is built, so the second can
        // only get these values from the file on disk.
        FrameworkProcessor processor;
        auto& presets = *processor.getPresetManager();
        EXPECT_TRUE (presets.getPresetFolder().isAChildOf (home.root));
        EXPECT_TRUE (presets.getPresetFolder().isDirectory());
        // Loading at construction must leave nothing to undo.
        EXPECT_FALSE (processor.getUndoManager().canUndo());

        setDistinctValues (processor);
        saved = presets.getPresetFolder().getChildFile ("Round Trip.preset");
        ASSERT_TRUE (presets.savePreset (saved));

        // IDs and plain values are stored in processor order and matched by index after the
        // reload.
        for (auto* parameter : processor.getParameters())
        {
            savedIDs.add (idOf (parameter));
            savedValues.push_back (plainValue (parameter));
        }
    }

    // The file names every parameter but the processor's five excluded ones, layout prefixes
    // ("h:", "v:") dropped from the IDs.
    const auto xml = juce::parseXML (saved);
    ASSERT_NE (xml, nullptr);
    juce::StringArray written;
    for (auto* element : xml->getChildWithTagNameIterator ("Parameter"))
        written.add (element->getStringAttribute ("id"));
    // A prefixed ID is looked up without its first two characters, for example "h:gain" as "gain".
    // Excluded IDs must be missing, and every other ID must be present.
    for (const auto& id : savedIDs)
        EXPECT_EQ (written.contains (id.startsWith ("h:") || id.startsWith ("v:") ? id.substring (2) : id),
                   ! excludedIDs.contains (id)) << id;
    // More than five entries rules out a file that holds almost nothing.
    EXPECT_GT (written.size(), 5);

    // The next instance starts from it as its default preset, with nothing to undo.
    ASSERT_TRUE (saved.copyFileTo (saved.getSiblingFile ("Default.preset")));
    // This new instance finds the copied Default.preset in the same folder and loads it while it
    // is being constructed.
    FrameworkProcessor processor;
    auto& presets = *processor.getPresetManager();
    EXPECT_FALSE (processor.getUndoManager().canUndo());
    // The name is "Round Trip" even though the file is Default.preset, so the current name comes
    // from the file's contents, not from its file name.
    EXPECT_EQ (presets.getCurrentPresetName(), "Round Trip");
    EXPECT_EQ (presets.getCurrentPresetFile(), saved.getSiblingFile ("Default.preset"));

    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), (int) savedValues.size());
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        const auto id = idOf (parameters[i]);
        const auto& range = ranged->getNormalisableRange();
        // Excluded parameters are expected at their defaults, because the file never carried them.
        const auto expected = excludedIDs.contains (id) ? range.convertFrom0to1 (ranged->getDefaultValue()) : savedValues[(size_t) i];
        // The tolerance scales with the range width. For example, a range from -24 to 24 allows
        // 4.8e-4.
        EXPECT_NEAR (plainValue (parameters[i]), expected, 1.0e-5f * (range.end - range.start)) << id;
    }
}

TEST (FrameworkProcessorPresets, UndoingALoadAlsoUndoesTheAutoGainReset)
{
    ScopedTemporaryHome home;
    FrameworkProcessor processor;
    auto& presets = *processor.getPresetManager();
    auto& undo = processor.getUndoManager();
    auto* manualGain = processor.getManualGainParameter();
    ASSERT_NE (manualGain, nullptr);
    // The test relies on this setting being on; without it, a load would not reset the manual
    // gain.
    ASSERT_TRUE (processor.getSettingsStore()->resetAutoGainOnPresetLoad);

    const auto file = presets.getPresetFolder().getChildFile ("Flat.preset");
    ASSERT_TRUE (presets.savePreset (file));
    // Captures every normalised value in processor order so it can be compared by index.
    const auto normalisedValues = [&] {
        std::vector<float> values;
        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());
        return values;
    };
    const auto atSave = normalisedValues();

    // Everything is moved away from the saved file and the preset is renamed "Mine" with no file,
    // so the undo has to restore the values, the gain and the name.
    setDistinctValues (processor);
    *manualGain = 6.0f;
    presets.setCurrentPreset ("Mine", {});
    const auto before = normalisedValues();

    int undoRecorded = 0;
    // Counts recorded undo transactions; expecting exactly one shows that the loaded values and
    // the gain reset are grouped into a single step.
    presets.onUndoRecorded = [&] { ++undoRecorded; };
    ASSERT_TRUE (presets.loadPreset (file).success);
    EXPECT_EQ (undoRecorded, 1);
    EXPECT_FLOAT_EQ (manualGain->get(), 0.0f); // the processor's reaction to a load
    EXPECT_EQ (undo.getUndoDescription(), "Load Preset");

    // A single undo has to bring back the pre-load values, including the manual gain that the
    // processor itself changed.
    ASSERT_TRUE (undo.undo());
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_FLOAT_EQ (parameters[i]->getValue(), before[(size_t) i]) << idOf (parameters[i]);
    EXPECT_FLOAT_EQ (manualGain->get(), 6.0f);
    EXPECT_EQ (presets.getCurrentPresetName(), "Mine");

    // Redo replays both the load and the gain reset.
    ASSERT_TRUE (undo.redo());
    EXPECT_FLOAT_EQ (manualGain->get(), 0.0f);
    EXPECT_EQ (presets.getCurrentPresetFile(), file);
    for (int i = 0; i < parameters.size(); ++i)
    {
        // Excluded parameters are skipped because the load never sets them, so they keep whatever
        // values were set earlier.
        if (! excludedIDs.contains (idOf (parameters[i])))
        {
            EXPECT_NEAR (parameters[i]->getValue(), atSave[(size_t) i], 1.0e-5f) << idOf (parameters[i]);
        }
    }
}
