#pragma once

// Runs a test in folders of its own: while it lives HOME, the XDG folders, TMPDIR and the
// working directory all point into one fresh temporary folder, so whatever the plug-in writes
// has a place that belongs to this test alone. HOME is the only place it may keep anything:
// the other folders must be empty again when it is done (see leftovers()).
// JUCE-free, for hosts that load the plug-in with dlopen too.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

class IsolatedEnvironment
{
public:
    /** Names the fixture's folders start with in the system temp folder. */
    static constexpr const char* folderPrefix = "vyr-isolated-";

    IsolatedEnvironment()
    {
        root = std::filesystem::temp_directory_path()
               / (folderPrefix + std::to_string (::getpid()) + "-" + std::to_string (std::random_device {}()));
        home = root / "home";
        for (const auto& folder : { home, root / "tmp", root / "work", root / "run" })
            std::filesystem::create_directories (folder);
        // Programs refuse a runtime folder that others may read.
        std::filesystem::permissions (root / "run", std::filesystem::perms::owner_all);

        set ("HOME", home);
        set ("XDG_CONFIG_HOME", home / ".config");
        set ("XDG_DATA_HOME", home / ".local/share");
        set ("XDG_CACHE_HOME", home / ".cache");
        set ("XDG_STATE_HOME", home / ".local/state");
        set ("XDG_RUNTIME_DIR", root / "run");
        set ("TMPDIR", root / "tmp");

        std::error_code error;
        previousWorkingDirectory = std::filesystem::current_path (error);
        std::filesystem::current_path (root / "work");
    }

    ~IsolatedEnvironment()
    {
        std::error_code error;
        if (! previousWorkingDirectory.empty())
            std::filesystem::current_path (previousWorkingDirectory, error);
        for (auto it = previous.rbegin(); it != previous.rend(); ++it)
        {
            if (it->second.has_value())
                ::setenv (it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv (it->first.c_str());
        }
        std::filesystem::remove_all (root, error);
    }

    IsolatedEnvironment (const IsolatedEnvironment&) = delete;
    IsolatedEnvironment& operator= (const IsolatedEnvironment&) = delete;

    /** What is left in the temp and working folders (paths), which should be nothing: temporary
        files are removed by whoever made them, and nothing belongs in the working folder. (The
        runtime folder is the session's scratch space: gsettings, which JUCE runs to ask the
        desktop for its scale factor, keeps dconf's user file there.) */
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> found;
        for (const auto* name : { "tmp", "work" })
        {
            std::error_code error;
            for (std::filesystem::recursive_directory_iterator it (root / name, error), end; ! error && it != end; it.increment (error))
                found.push_back (it->path().string());
        }
        return found;
    }

    /** The folder the settings.xml of the plug-in goes to under this HOME. */
    std::filesystem::path settingsFolder() const { return home / ".config/Orvane/Vyr/Settings"; }

    std::filesystem::path root;
    std::filesystem::path home;

private:
    void set (const char* name, const std::filesystem::path& value)
    {
        const char* old = std::getenv (name);
        previous.emplace_back (name, old != nullptr ? std::optional<std::string> (old) : std::nullopt);
        ::setenv (name, value.c_str(), 1);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> previous;
    std::filesystem::path previousWorkingDirectory;
};
