/*
 * Maps each reader name to a function that puts a raw fuzz input where the plug-in would meet it
 * and runs the plug-in's own loading code on it. The processor in Context lives across inputs, so
 * what one input leaves behind meets the next. File-based readers write under Context::folder,
 * each input replacing the previous input's file. Most readers then serialise or save what they
 * loaded, exercising the write path on accepted data. find looks a reader up in the table that
 * all() builds once.
 */
#include "FuzzReaders.h"

#include "editor/ActionManager.h"
#include "editor/ActionsFile.h"
#include "editor/BuiltInActionHandlers.h"
#include "processor/GlobalSettingsStore.h"
#include "settings-window/UpdateSettings.h"
#include "theme/ThemeManager.h"

#include <limits>

namespace FuzzReaders
{
    namespace
    {
        juce::File writeInput (const juce::File& file, const std::uint8_t* data, size_t size)
        {
            // Creates the parent first so nested paths such as Presets/Input.preset have a folder
            // on the first input. The file is returned so callers can pass it straight on.
            file.getParentDirectory().createDirectory();
            file.replaceWithData (data, size);
            return file;
        }

        /** A host saves what it restored: a restore must leave state that saves again. */
        void saveState (FrameworkProcessor& processor)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
        }

        void stateBlob (Context& context, const std::uint8_t* data, size_t size)
        {
            // setStateInformation takes an int size, so inputs longer than INT_MAX are clamped
            // rather than turned into a negative count.
            const auto bytes = (int) std::min (size, (size_t) std::numeric_limits<int>::max());
            context.processor.setStateInformation (data, bytes);
            saveState (context.processor);
        }

        void presetFile (Context& context, const std::uint8_t* data, size_t size)
        {
            // Default.preset goes through this same load when the processor is constructed.
            auto& presets = *context.processor.getPresetManager();
            presets.loadPreset (writeInput (context.folder.getChildFile ("Presets/Input.preset"), data, size));
            presets.getPresetAsXmlText();
            saveState (context.processor);
        }

        void pastedPreset (Context& context, const std::uint8_t* data, size_t size)
        {
            // As JUCE hands over the clipboard's UTF-8 text: the bytes as they are.
            const auto* text = reinterpret_cast<const char*> (data);
            auto& presets = *context.processor.getPresetManager();
            // Builds the string from the byte range rather than reading to a terminator, so input
            // with no terminating zero stays within size.
            presets.loadPresetFromXmlText (juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + size)));
            presets.getPresetAsXmlText();
            saveState (context.processor);
        }

        void settingsFile (Context& context, const std::uint8_t* data, size_t size)
        {
            const auto folder = context.folder.getChildFile ("Settings");
            const auto file = writeInput (folder.getChildFile ("settings.xml"), data, size);
            {
                GlobalSettingsStore store (folder, "Vyr");
                store.getMeterRange();
                store.save(); // as the editor saves after any change
            }
            UpdateSettings updates (file);
            updates.getCheckFrequency();
        }

        void themeDocument (Context& context, const std::uint8_t* data, size_t size)
        {
            // A theme from a folder the user picked, read as the theme controller reads it, on
            // the message thread (the first caller becomes it, as in a plug-in host).
            juce::MessageManager::getInstance();
            Theme::ThemeManager::getInstance().loadThemeFromFile (
                writeInput (context.folder.getChildFile ("Theme/Theme.json"), data, size));
        }

        void actionsFile (Context& context, const std::uint8_t* data, size_t size)
        {
            // The actions input is written beside Theme.json and the theme's path is what
            // loadActionsFile gets. The "{}" theme is written only on the first input, since later
            // inputs find it existing.
            const auto theme = context.folder.getChildFile ("Actions/Theme.json");
            writeInput (theme.getSiblingFile ("Actions.json"), data, size);
            if (! theme.existsAsFile())
                theme.replaceWithText ("{}");

            Actions::ActionManager manager;
            // All four handler collaborators are null; only registration and loading are
            // exercised.
            Actions::registerBuiltInHandlers (manager, nullptr, nullptr, nullptr, nullptr);
            Actions::loadActionsFile (manager, theme.getFullPathName());
            juce::String report;
            // Dumps what was loaded, touching every parsed entry after the load.
            manager.dumpDebugInfo (report);
        }
    }

    Context::Context (const juce::File& workFolder) : folder (workFolder)
    {
        // The processor member is already constructed when this body creates the work folder.
        folder.createDirectory();
    }

    const std::vector<Entry>& all()
    {
        // Built on the first call and kept for the process.
        static const std::vector<Entry> readers {
            { "state-blob", stateBlob },
            { "preset-file", presetFile },
            { "pasted-preset", pastedPreset },
            { "settings-file", settingsFile },
            { "theme-document", themeDocument },
            { "actions-file", actionsFile },
        };
        return readers;
    }

    Reader find (const juce::String& name)
    {
        // Exact comparison in table order; a name not in the table gives nullptr.
        for (const auto& entry : all())
            if (name == entry.name)
                return entry.read;
        return nullptr;
    }
}
