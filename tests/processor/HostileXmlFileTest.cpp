// Hostile XML through every reader of outside text: a preset file, a pasted preset,
// Default.preset, settings.xml and the state blob's custom XML, in the processor and in the
// built Vyr.vst3. Each document would crash or hang JUCE's parser (stack overflow, memory
// exhaustion, an endless loop), make it assert, or make it read what we never write; each
// must be refused as a damaged file, and a host scanning the plug-in must survive it.

#include "processor/UntrustedXml.h"
#include "processor/FrameworkProcessor.h"
#include "processor/GlobalSettingsStore.h"
#include "processor/PresetManager.h"
#include "processor/PresetTestProcessor.h"
#include "support/DeepXml.h"
#include "support/ReturnsWithin.h"
#include "support/TempHome.h"
#include "support/VST3TestHost.h"

#include <gtest/gtest.h>

namespace
{
    /** One hostile document around a root element: the root's attributes carry an entity
        reference wherever the case defines one, and the body holds values that must not be
        taken when the document is refused. */
    struct HostileDocument
    {
        const char* name;
        std::function<juce::String (const juce::String& root, const juce::String& attributes, const juce::String& body)> make;
    };

    juce::String withDoctype (const juce::String& doctype, const juce::String& root, const juce::String& attributes, const juce::String& body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype + "\n<" + root + " " + attributes
               + " note=\"&e;\">" + body + "</" + root + ">";
    }

    /** The document with more attributes on its root, or more content after its body. */
    juce::String plain (const juce::String& root, const juce::String& attributes, const juce::String& body,
                        const juce::String& moreAttributes, const juce::String& moreContent = {})
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " " + attributes + moreAttributes + ">" + body
               + moreContent + "</" + root + ">";
    }

    /** Ten references per level: a parser that expanded them would build 10^levels copies. Kept
        small, so that a reader which regressed fails the test instead of exhausting the machine. */
    juce::String exponentialEntities (int levels)
    {
        juce::String doctype = "<!DOCTYPE R [<!ENTITY e0 \"ha\">";
        for (int level = 1; level <= levels; ++level)
        {
            doctype << "<!ENTITY " << (level == levels ? juce::String ("e") : "e" + juce::String (level)) << " \"";
            for (int i = 0; i < 10; ++i)
                doctype << "&e" << (level - 1) << ";";
            doctype << "\">";
        }
        return doctype + "]>";
    }

    const std::vector<HostileDocument>& hostileDocuments()
    {
        static const std::vector<HostileDocument> documents {
            { "an entity that refers to itself",
              [] (auto& r, auto& a, auto& b) { return withDoctype ("<!DOCTYPE R [<!ENTITY e \"x&e;\">]>", r, a, b); } },
            { "two entities that refer to each other",
              [] (auto& r, auto& a, auto& b) { return withDoctype ("<!DOCTYPE R [<!ENTITY e \"&f;\"><!ENTITY f \"&e;\">]>", r, a, b); } },
            { "nested entities that expand exponentially",
              [] (auto& r, auto& a, auto& b) { return withDoctype (exponentialEntities (5), r, a, b); } },
            { "a document type naming a file outside",
              [] (auto& r, auto& a, auto& b) { return withDoctype ("<!DOCTYPE R SYSTEM \"file:///etc/hostname\">", r, a, b); } },
            { "a harmless document type in lower case after a comment",
              [] (auto& r, auto& a, auto& b) { return withDoctype ("<!-- c --><!doctype R [<!ENTITY e \"ok\">]>", r, a, b); } },
            { "elements nested past the parser's stack",
              [] (auto& r, auto& a, auto&) { return deeplyNestedXml (r, a); } },
            { "a processing instruction before text inside the root, on which the parser loops",
              [] (auto& r, auto& a, auto& b) { return plain (r, a, b, {}, "<?x?>b"); } },
            { "a base64 attribute of negative size, which asks for all memory",
              [] (auto& r, auto& a, auto& b) { return plain (r, a, b, " base64:blob=\"-1.\""); } },
            { "a base64 attribute of 100 MB with four characters of data",
              [] (auto& r, auto& a, auto& b) { return plain (r, a, b, " base64:blob=\"100000000.AAAA\""); } },
            { "an attribute name that is no XML name",
              [] (auto& r, auto& a, auto& b) { return plain (r, a, b, " 0=\"1\""); } },
        };
        return documents;
    }

    // What each reader would take from a document it accepted.
    const juce::String presetRoot = "PluginState", presetAttributes = "PresetName=\"Hostile\" PluginName=\"Vyr\" PluginVersion=\"1.1.2\"";
    const juce::String settingsRoot = "GlobalSettings", settingsAttributes = "pluginName=\"Vyr\"";
    const juce::String settingsBody = "<General defaultZoom=\"2\"/><Oversampling defaultFactor=\"4\"/>";

    juce::String presetBody (const juce::String& id) { return "<Parameter id=\"" + id + "\" name=\"x\" value=\"0.9\"/>"; }

    void expectDamagedPresetFile (const PresetLoadResult& result, const juce::String& fileName)
    {
        EXPECT_FALSE (result.success);
        EXPECT_EQ (result.title, "Invalid Preset File");
        EXPECT_EQ (result.message, "The preset file could not be parsed. It may be corrupted.");
        EXPECT_EQ (result.details, "File: " + fileName);
    }

    void expectDefaultSettings (const GlobalSettingsStore& store)
    {
        EXPECT_EQ (store.defaultZoom, 1.0f);
        EXPECT_EQ (store.defaultFactor, 1);
    }

    juce::File presetFolderOf (const TempHome& home) { return home.root.getChildFile (".config/Orvane/Vyr/Presets"); }

    /** Default.preset and settings.xml where a processor created under this home reads them. */
    void writeHostileUserFiles (const TempHome& home, const HostileDocument& document)
    {
        ASSERT_TRUE (presetFolderOf (home).createDirectory());
        ASSERT_TRUE (home.settingsFolder().createDirectory());
        ASSERT_TRUE (presetFolderOf (home).getChildFile ("Default.preset")
                         .replaceWithText (document.make (presetRoot, presetAttributes, presetBody ("makeupgain"))));
        ASSERT_TRUE (home.settingsFolder().getChildFile ("settings.xml")
                         .replaceWithText (document.make (settingsRoot, settingsAttributes, settingsBody)));
    }
}

TEST (HostileXmlFiles, EveryReaderRefusesThemAsDamaged)
{
    for (const auto& document : hostileDocuments())
    {
        SCOPED_TRACE (document.name);
        const ReturnsWithin guard (document.name);
        const TempFolder temp;

        // Preset file, Default.preset and paste: refused with the damaged-file texts, nothing changed.
        PresetTest::Processor processor;
        const auto valuesBefore = processor.values();
        const auto presetFolder = temp.root.getChildFile ("Presets");
        PresetManager presets (processor, presetFolder, "Vyr", "1.1.2");
        const auto presetText = document.make (presetRoot, presetAttributes, presetBody ("drive"));
        ASSERT_TRUE (presetFolder.getChildFile ("Hostile.preset").replaceWithText (presetText));
        ASSERT_TRUE (presetFolder.getChildFile ("Default.preset").replaceWithText (presetText));

        expectDamagedPresetFile (presets.loadPreset (presetFolder.getChildFile ("Hostile.preset")), "Hostile.preset");
        expectDamagedPresetFile (presets.loadDefaultPreset(), "Default.preset");
        const auto pasted = presets.loadPresetFromXmlText (presetText);
        EXPECT_FALSE (pasted.success);
        EXPECT_EQ (pasted.title, "Invalid Preset Data");
        EXPECT_EQ (pasted.message, "The clipboard does not contain valid preset XML data.");
        EXPECT_EQ (pasted.details, "Could not parse XML from clipboard");
        EXPECT_EQ (processor.values(), valuesBefore);
        EXPECT_EQ (presets.getCurrentPresetName(), "Default");

        // settings.xml: the defaults apply, and the file is left as it was for the user to see.
        const auto settingsFolder = temp.root.getChildFile ("Settings");
        const auto settingsText = document.make (settingsRoot, settingsAttributes, settingsBody);
        ASSERT_TRUE (settingsFolder.createDirectory());
        ASSERT_TRUE (settingsFolder.getChildFile ("settings.xml").replaceWithText (settingsText));
        const auto settingsOnDisk = settingsFolder.getChildFile ("settings.xml").loadFileAsString();
        {
            const GlobalSettingsStore store (settingsFolder, "Vyr");
            expectDefaultSettings (store);
        }
        EXPECT_EQ (settingsFolder.getChildFile ("settings.xml").loadFileAsString(), settingsOnDisk);
        {
            GlobalSettingsStore store (settingsFolder, "Vyr");
            EXPECT_TRUE (store.save()); // the next save replaces it with a file of ours
        }
        const auto saved = juce::parseXML (settingsFolder.getChildFile ("settings.xml").loadFileAsString());
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute ("pluginName"), "Vyr");
        ASSERT_NE (saved->getChildByName ("General"), nullptr);
        EXPECT_EQ (saved->getChildByName ("General")->getDoubleAttribute ("defaultZoom"), 1.0);

        // The state blob's custom XML.
        EXPECT_FALSE (UntrustedXml::parseTree (document.make ("CustomDSPState", {}, "<NodeLayout a=\"1\"/>")).isValid());
    }
}

TEST (HostileXmlFiles, TheProcessorStartsWithDefaultsOverHostileUserFiles)
{
    for (const auto& document : hostileDocuments())
    {
        SCOPED_TRACE (document.name);
        const ReturnsWithin guard (document.name);
        const TempHome home;
        writeHostileUserFiles (home, document);

        FrameworkProcessor processor;
        expectDefaultSettings (*processor.getSettingsStore());
        EXPECT_EQ (processor.getOversamplingFactor(), 1);
        EXPECT_EQ (processor.getPresetManager()->getCurrentPresetName(), "Default");
        for (auto* parameter : processor.getParameters())
            EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (64);
    }
}

TEST (HostileXmlFiles, AHostScansAndLoadsTheBuiltPluginOverHostileUserFiles)
{
    const VST3TestHost::ToleratePluginThreadRestarts tolerateRestarts;
    for (const auto& document : hostileDocuments())
    {
        SCOPED_TRACE (document.name);
        const ReturnsWithin guard (document.name);
        const TempHome home;
        writeHostileUserFiles (home, document);

        ASSERT_NE (VST3TestHost::describe(), nullptr); // what a host's scanner does first
        auto plugin = VST3TestHost::load();
        ASSERT_NE (plugin, nullptr);
        for (const char* name : { "Makeup Gain", "Oversampling" })
        {
            auto* parameter = VST3TestHost::findParameter (*plugin, name);
            ASSERT_NE (parameter, nullptr) << name;
            EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1e-6) << name;
        }
    }
}
