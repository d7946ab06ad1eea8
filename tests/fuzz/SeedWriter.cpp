// Writes the fuzz targets' starting corpora from real data, one folder per reader: state blobs
// of every version the processor reads (0 to 6), preset files and their clipboard text,
// settings.xml in today's and in the legacy form, the embedded theme and actions file.
//
//   vyr_fuzz_seeds <folder>

#include "FuzzReaders.h"

#include "processor/GlobalSettingsStore.h"
#include "settings-window/UpdateSettings.h"
#include "theme/EmbeddedResource.h"

#include <iostream>

namespace
{
    // Holds the root of the corpora. Each seed goes into a subfolder named after the reader it
    // feeds, so one reader's corpus is exactly one folder.
    struct Seeds
    {
        // The root for all corpora. main deletes it before anything is written, so seeds left by
        // an earlier run cannot remain beside the new ones.
        juce::File folder;

        // Creates the reader's subfolder before writing, so the first seed of a reader lands in a
        // fresh tree. A failed write throws; main catches it, reports it and exits with 1.
        void write (const char* reader, const juce::String& name, const void* data, size_t size) const
        {
            const auto file = folder.getChildFile (reader).getChildFile (name);
            file.getParentDirectory().createDirectory();
            if (! file.replaceWithData (data, size))
                throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
        }

        // Writes the string's UTF-8 bytes without a terminating zero, because getNumBytesAsUTF8
        // does not count one.
        void write (const char* reader, const juce::String& name, const juce::String& text) const
        {
            write (reader, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
        }

        void write (const char* reader, const juce::String& name, const juce::MemoryBlock& block) const
        {
            write (reader, name, block.getData(), block.getSize());
        }
    };

    // Collects the processor's parameters of one concrete class, keeping the processor's own
    // order. The older blob layouts write bare values in this order, so a reader can only match
    // them up by position.
    template <typename ParameterType>
    juce::Array<ParameterType*> parametersOf (juce::AudioProcessor& processor)
    {
        juce::Array<ParameterType*> found;
        for (auto* parameter : processor.getParameters())
            if (auto* typed = dynamic_cast<ParameterType*> (parameter))
                found.add (typed);
        return found;
    }

    /** Blobs of the versions before 6, laid out as those releases wrote them. */
    juce::MemoryBlock olderBlob (FrameworkProcessor& processor, int version, const juce::String& customXml,
                                 const juce::String& presetName, const juce::String& presetPath)
    {
        const auto floats = parametersOf<juce::AudioParameterFloat> (processor);
        const auto choices = parametersOf<juce::AudioParameterChoice> (processor);
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);

        // Version 0 has no header: the blob is just the first float parameter's value.
        if (version == 0)
        {
            out.writeFloat (floats.getFirst()->get());
            out.flush();
            return block;
        }

        // Every later version starts with its number as an int.
        out.writeInt (version);
        // Version 5 names each value: a float count, then id and value pairs, then a choice count
        // with id and index pairs.
        if (version == 5)
        {
            out.writeInt (floats.size());
            for (auto* p : floats) { out.writeString (p->paramID); out.writeFloat (p->get()); }
            out.writeInt (choices.size());
            for (auto* p : choices) { out.writeString (p->paramID); out.writeInt (p->getIndex()); }
        }
        else
        {
            out.writeInt (floats.size());
            if (version >= 2)
                out.writeInt (choices.size());
            for (auto* p : floats)
                out.writeFloat (p->get());
            // Below version 2 the loop runs over an empty array, so no choice indices are written.
            for (auto* p : version >= 2 ? choices : juce::Array<juce::AudioParameterChoice*>())
                out.writeInt (p->getIndex());
        }
        // From version 3 the custom state's XML follows the values; from version 4 the preset name
        // and path follow that.
        if (version >= 3)
            out.writeString (customXml);
        if (version >= 4)
        {
            out.writeString (presetName);
            out.writeString (presetPath);
        }
        // Only version 5 ends with one more float, written here as 1.5.
        if (version == 5)
            out.writeFloat (1.5f);
        // flush trims the external block to the bytes actually written before it is returned.
        out.flush();
        return block;
    }

    // The order of steps matters. Parameters, node layout and preset are set before
    // getStateInformation, so the version-6 blob carries all of them. The zoom is set after the
    // preset text is taken and before the state is captured.
    void writeSeeds (const Seeds& seeds, const juce::File& scratch)
    {
        FuzzReaders::Context context (scratch);
        auto& processor = context.processor;
        // A fixed seed makes every run give the same parameter values, so the corpus does not
        // change between runs.
        juce::Random random (2024);
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());

        // Custom state as it reaches the blob and the presets, with a binary property.
        juce::ValueTree layout ("NodeLayout", { { "order", "b,a" }, { "note", "a \"b\" & <c>" } });
        // The MemoryBlock property gives the custom state a binary value that readers must carry
        // through the XML.
        layout.setProperty ("blob", juce::var (juce::MemoryBlock ("\x01\x02\x03\x04\x05", 5)), nullptr);
        layout.appendChild (juce::ValueTree ("Slot", { { "index", 3 } }), nullptr);
        processor.setNodeLayout (layout);

        // The preset is saved under the scratch folder. Its full path later goes into the version
        // 4 and 5 blobs.
        const auto presetFile = scratch.getChildFile ("Presets/Warm Tape.preset");
        PresetManager::ensureDirectoryExists (presetFile.getParentDirectory());
        processor.getPresetManager()->savePreset (presetFile);
        seeds.write ("preset-file", "warm-tape.preset", presetFile.loadFileAsString());
        seeds.write ("pasted-preset", "warm-tape.xml", processor.getPresetManager()->getPresetAsXmlText());
        processor.setEditorZoom (1.25f);

        juce::MemoryBlock current;
        processor.getStateInformation (current);
        seeds.write ("state-blob", "version-6", current);

        // The custom state's XML is embedded in the older blobs from version 3 on.
        juce::ValueTree customState ("CustomDSPState");
        processor.saveCustomState (customState);
        const auto customXml = customState.createXml()->toString();
        // Versions 0 to 5 are laid out by olderBlob; version 6 came from the processor itself
        // above.
        for (int version = 0; version <= 5; ++version)
            seeds.write ("state-blob", "version-" + juce::String (version),
                         olderBlob (processor, version, customXml, "Warm Tape", presetFile.getFullPathName()));

        // settings.xml as the store and the update checker write it, and in its legacy form.
        const auto settingsFolder = scratch.getChildFile ("Settings");
        {
            // The store lives only inside this block, so its save is finished before
            // UpdateSettings writes its check frequency into the same settings.xml. The seed then
            // holds what both writers put there.
            GlobalSettingsStore store (settingsFolder, "Vyr");
            store.dbRangePreset = "Wide";
            store.filterType = "Linear Phase Steep";
            store.defaultFactor = 4;
            store.defaultZoom = 1.5f;
            store.accentPrimary = 0xff3366ccu;
            store.gpuRenderer = "OpenGL";
            store.gpuDriverInfo = "Mesa llvmpipe";
            store.save();
        }
        UpdateSettings (settingsFolder.getChildFile ("settings.xml")).setCheckFrequency (2);
        seeds.write ("settings-file", "settings.xml", settingsFolder.getChildFile ("settings.xml").loadFileAsString());
        // The legacy form has CRLF line endings and version 1, with its General, Rendering and
        // Colors elements.
        seeds.write ("settings-file", "legacy-settings.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<GlobalSettings version=\"1\" pluginName=\"Vyr\">\r\n"
                     "  <General defaultZoom=\"1.25\" zantheon3DTimeOfDay=\"0.7\" zantheon3DBloom=\"1\" sliderSensitivity=\"300\"/>\r\n"
                     "  <Rendering openGLMode=\"Disabled\" openGLCrashGuardState=\"rendering\" openGLDriverInfo=\"x\"/>\r\n"
                     "  <Colors textBody=\"ff112233\"/>\r\n</GlobalSettings>\r\n");

        // Each tuple gives a reader folder, an embedded resource name and a seed file name. A
        // missing resource throws instead of leaving that reader with an empty corpus.
        for (const auto& [reader, resource, name] : { std::tuple { "theme-document", "Vyr_json", "Vyr.json" },
                                                       std::tuple { "actions-file", "Actions_json", "Actions.json" } })
        {
            const auto embedded = Theme::EmbeddedResource::find (resource);
            if (! embedded.exists())
                throw std::runtime_error (std::string ("no embedded ") + resource);
            seeds.write (reader, name, embedded.data, (size_t) embedded.size);
        }
    }
}

// Exits with 2 on wrong usage, 1 when writing seeds throws, and 0 otherwise.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vyr_fuzz_seeds <folder>\n";
        return 2;
    }

    // Initialises JUCE's GUI side for the processor and settings code.
    const juce::ScopedJuceInitialiser_GUI juce;
    // A fresh Uuid in the name keeps concurrent runs from sharing a scratch folder.
    const juce::File scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getChildFile ("vyr-test-fuzz-seeds-" + juce::Uuid().toString());
    // The processor reads and writes its data folder under HOME: a scratch one.
    ::setenv ("HOME", scratch.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", scratch.getChildFile ("home/.config").getFullPathName().toRawUTF8(), 1);

    int result = 0;
    try
    {
        // A relative argument is taken from the current working directory.
        Seeds seeds { juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]) };
        seeds.folder.deleteRecursively();
        // The seeds are built in a "work" subfolder, beside the "home" that HOME points at.
        writeSeeds (seeds, scratch.getChildFile ("work"));
    }
    catch (const std::exception& e)
    {
        std::cerr << "vyr_fuzz_seeds: " << e.what() << "\n";
        result = 1;
    }
    // The exception is caught above, so the scratch folder is removed on failure as well as on
    // success.
    scratch.deleteRecursively();
    return result;
}
