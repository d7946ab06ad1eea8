// Another instance's settings code in a process of its own, for the tests of settings.xml
// shared across processes: a store and an update checker's settings over the folder given,
// as an instance of the plug-in holds them. Commands come one a line on standard input; each
// is answered with one line on standard output once it is done.
//   set <field> <value>   changes the setting and saves it: "saved" or "failed", and after
//                         "failed" what the store reported to the user, if anything:
//                         "failed, reported: <title>|<message>"
//                         (defaultFactor, sliderSensitivity, gpuCrashGuardState, updateCheckFrequency)
//   hold                  takes the settings lock and keeps it: "held" or "busy"
// It ends when its input does.

#include "processor/GlobalSettingsStore.h"
#include "processor/SettingsFileLock.h"
#include "settings-window/UpdateSettings.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
    std::string set (GlobalSettingsStore& store, UpdateSettings& updates, const std::string& field, const std::string& value)
    {
        juce::String report;
        store.errorCallback = [&report] (const juce::String& title, const juce::String& message, const juce::String&)
        {
            report = title + "|" + message;
        };
        const auto number = juce::String (value).getIntValue();
        bool saved = false;
        if (field == "defaultFactor")
            store.defaultFactor = number, saved = store.save();
        else if (field == "sliderSensitivity")
            store.sliderSensitivity = number, saved = store.save();
        else if (field == "gpuCrashGuardState")
            store.gpuCrashGuardState = juce::String (value), saved = store.save();
        else if (field == "updateCheckFrequency")
            saved = updates.setCheckFrequency (number);
        else
            return "unknown field";
        store.errorCallback = nullptr;
        if (saved)
            return "saved";
        return report.isEmpty() ? "failed" : "failed, reported: " + report.toStdString();
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vyr_settings_saver <settings folder>\n";
        return 2;
    }
    const juce::File folder (juce::String::fromUTF8 (argv[1]));
    GlobalSettingsStore store (folder, "Vyr");
    UpdateSettings updates (folder.getChildFile ("settings.xml"));
    std::unique_ptr<SettingsFileLock> held;

    std::string line;
    while (std::getline (std::cin, line))
    {
        std::istringstream words (line);
        std::string command, field, value;
        words >> command >> field >> value;
        if (command == "set")
            std::cout << set (store, updates, field, value) << std::endl;
        else if (command == "hold")
        {
            held = std::make_unique<SettingsFileLock> (folder);
            std::cout << (held->isHeld() ? "held" : "busy") << std::endl;
        }
        else
            std::cout << "unknown command" << std::endl;
    }
    return 0;
}
