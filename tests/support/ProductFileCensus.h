#pragma once

// A before/after listing of what shared folders (the real home, /tmp, /var/tmp) hold that
// concerns the product: every entry whose path names Vyr, its maker or JUCE, with its size
// and modification time. Other programs write into these folders all the time (other tests
// of a parallel run among them, with temporary homes of their own), so only names of ours
// count, the temp folders are looked into only where a name of ours sits at their top, and
// the folders the test suite itself makes there (and the project's trees) are left out.
// JUCE-free, for hosts that load the plug-in with dlopen too.

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class ProductFileCensus
{
public:
    struct Entry
    {
        bool directory = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified {};

        bool operator== (const Entry& other) const
        {
            return directory == other.directory && size == other.size && modified == other.modified;
        }
    };

    using Listing = std::map<std::string, Entry>;

    /** Folders of other tests and tools that live in the shared folders: their names start
        with one of the prefixes, or they are one of the excluded paths (with all inside). */
    struct Folder
    {
        std::filesystem::path path;
        /** How deep to look into folders whose names are not ours (0: only the top). */
        int foreignDepth = 0;
    };

    ProductFileCensus (std::vector<Folder> foldersToList, std::vector<std::string> excludedNamePrefixes,
                       std::vector<std::filesystem::path> excludedPaths)
        : prefixes (std::move (excludedNamePrefixes))
    {
        for (const auto& folder : foldersToList)
            folders.push_back ({ canonical (folder.path), folder.foreignDepth });
        for (const auto& path : excludedPaths)
            excluded.push_back (canonical (path));
    }

    /** The real home (the user's, whatever HOME says), /tmp and /var/tmp, leaving out the test
        suite's own temporary folders, the project's trees and where builds install bundles. */
    static ProductFileCensus ofSharedFolders (const std::vector<std::filesystem::path>& projectTrees)
    {
        std::vector<Folder> folders { { "/tmp", 0 }, { "/var/tmp", 0 } };
        std::vector<std::filesystem::path> excludedPaths (projectTrees);
        if (const auto* user = ::getpwuid (::getuid()); user != nullptr && user->pw_dir != nullptr)
        {
            const std::filesystem::path home (user->pw_dir);
            folders.push_back ({ home, 2 }); // down to ~/.config/<maker>
            excludedPaths.push_back (home / ".vst3");
            excludedPaths.push_back (home / ".clap");
        }
        return ProductFileCensus (folders, { "vyr-test-", "vyr-clap-home-", "vyr-isolated-" }, excludedPaths);
    }

    Listing take() const
    {
        Listing listing;
        for (const auto& folder : folders)
            list (folder.path, {}, 0, folder.foreignDepth, listing);
        return listing;
    }

    /** One line per entry added, removed or changed between the two listings. */
    static std::vector<std::string> differences (const Listing& before, const Listing& after)
    {
        std::vector<std::string> lines;
        for (const auto& [path, entry] : after)
        {
            const auto old = before.find (path);
            if (old == before.end())
                lines.push_back ("added " + path);
            else if (! (old->second == entry))
                lines.push_back ("changed " + path);
        }
        for (const auto& [path, entry] : before)
            if (after.count (path) == 0)
                lines.push_back ("removed " + path);
        return lines;
    }

    /** Whether a path (relative to a listed folder) names something of ours. */
    static bool concernsProduct (const std::string& relativePath)
    {
        std::string lower (relativePath);
        std::transform (lower.begin(), lower.end(), lower.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
        for (const auto* name : { "vyr", "orvane", "juce" })
            if (lower.find (name) != std::string::npos)
                return true;
        return false;
    }

private:
    static std::filesystem::path canonical (const std::filesystem::path& path)
    {
        std::error_code error;
        const auto resolved = std::filesystem::weakly_canonical (path, error);
        return error ? path : resolved;
    }

    bool isExcluded (const std::filesystem::path& path, bool atTop) const
    {
        const auto name = path.filename().string();
        if (atTop)
            for (const auto& prefix : prefixes)
                if (name.rfind (prefix, 0) == 0)
                    return true;
        return std::find (excluded.begin(), excluded.end(), path) != excluded.end();
    }

    void list (const std::filesystem::path& folder, const std::filesystem::path& relative, int depth, int foreignDepth,
               Listing& listing) const
    {
        std::error_code error;
        std::filesystem::directory_iterator it (folder, std::filesystem::directory_options::skip_permission_denied, error);
        for (const std::filesystem::directory_iterator end; ! error && it != end; it.increment (error))
        {
            const auto& path = it->path();
            if (isExcluded (path, depth == 0))
                continue;
            std::error_code statusError;
            const auto status = it->symlink_status (statusError);
            if (statusError) // gone while listing: another program's temporary file
                continue;
            const auto inside = relative / path.filename();
            const bool ours = concernsProduct (inside.string());
            const bool isFolder = std::filesystem::is_directory (status);
            if (ours)
            {
                Entry entry;
                entry.directory = isFolder;
                if (std::filesystem::is_regular_file (status))
                {
                    entry.size = it->file_size (statusError);
                    entry.modified = it->last_write_time (statusError);
                }
                listing[path.string()] = entry;
            }
            // Below a folder of ours, everything.
            if (isFolder && (ours || depth < foreignDepth))
                list (path, inside, depth + 1, foreignDepth, listing);
        }
    }

    std::vector<Folder> folders;
    std::vector<std::string> prefixes;
    std::vector<std::filesystem::path> excluded;
};
