#include "AtomicFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace
{
    // As the kernel follows links (its own limit is 40).
    constexpr int maxLinkHops = 40;

    std::string directoryOf (const std::string& path)
    {
        const auto slash = path.find_last_of ('/');
        return slash == std::string::npos ? std::string (".") : slash == 0 ? std::string ("/") : path.substr (0, slash);
    }

    std::string nameOf (const std::string& path)
    {
        const auto slash = path.find_last_of ('/');
        return slash == std::string::npos ? path : path.substr (slash + 1);
    }

    /** A target may be written when this user may write it and it has a write permission bit:
        the bits are what a user sets to protect a file, and they hold for root too. */
    bool isWritable (const std::string& path, const struct stat& info)
    {
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access (path.c_str(), W_OK) == 0;
    }

    bool writeAll (int fd, const char* data, size_t numBytes)
    {
        while (numBytes > 0)
        {
            const auto written = ::write (fd, data, numBytes);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            numBytes -= static_cast<size_t> (written);
        }
        return true;
    }

    constexpr int randomSymbols = 6;
    constexpr char symbols[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

    /** What the names of the target's temporary files start with: "." and the target's name
        (cut to leave room for the rest), then ".". Six random symbols follow. */
    std::string temporaryPrefix (const std::string& finalPath)
    {
        const auto stem = AtomicFileWriter::clipToUtf8Bytes (juce::String::fromUTF8 (nameOf (finalPath).c_str()),
                                                             AtomicFileWriter::maxNameBytes - 2 - randomSymbols);
        return "." + stem.toStdString() + ".";
    }

    /** A new, hidden file beside the target, named after it so that a file left behind by a
        crash can be recognised. It never ends in the target's extension (a left-over is no
        preset in a listing) and its name fits whatever the target's name is. */
    int createTemporaryBeside (const std::string& finalPath, std::string& temporaryPath)
    {
        const auto prefix = directoryOf (finalPath) + "/" + temporaryPrefix (finalPath);
        juce::Random random;

        for (int attempt = 0; attempt < 100; ++attempt)
        {
            temporaryPath = prefix;
            for (int i = 0; i < randomSymbols; ++i)
                temporaryPath += symbols[random.nextInt ((int) sizeof (symbols) - 1)];

            // Created with the permissions a new file gets (0666 less the umask).
            const int fd = ::open (temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd >= 0 || errno != EEXIST)
                return fd;
        }
        return -1;
    }

    bool isTemporaryName (const std::string& name, const std::string& prefix)
    {
        if (name.size() != prefix.size() + randomSymbols || name.compare (0, prefix.size(), prefix) != 0)
            return false;
        return std::all_of (name.begin() + (std::ptrdiff_t) prefix.size(), name.end(),
                            [] (char c) { return std::strchr (symbols, c) != nullptr && c != '\0'; });
    }

    /** Removes the temporary files of this target's earlier saves that a crash or a kill cut
        short. Only a regular file named as this writer names them, untouched for an hour:
        a save in progress, in any process, is never that old. */
    void removeStaleTemporaries (const std::string& finalPath)
    {
        constexpr time_t staleAfterSeconds = 60 * 60;
        const auto directory = directoryOf (finalPath);
        const auto prefix = temporaryPrefix (finalPath);

        DIR* const listing = ::opendir (directory.c_str());
        if (listing == nullptr)
            return;
        const auto now = ::time (nullptr);
        while (const auto* entry = ::readdir (listing))
        {
            const std::string name (entry->d_name);
            if (! isTemporaryName (name, prefix))
                continue;
            struct stat info {};
            if (::fstatat (::dirfd (listing), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG (info.st_mode) && now - info.st_mtime > staleAfterSeconds)
                ::unlinkat (::dirfd (listing), name.c_str(), 0);
        }
        ::closedir (listing);
    }

    /** The new file takes the old one's owner and group, or its group alone where only that
        is allowed (a member of the group saving a file another member owns): whoever could
        write the old file can write the new one. Where the system refuses both, the file
        stays the saver's. */
    void keepOwnership (int fd, const struct stat& existing)
    {
        if (::fchown (fd, existing.st_uid, existing.st_gid) != 0)
            ::fchown (fd, (uid_t) -1, existing.st_gid);
    }

    /** The file a link resolves to, following every link in turn (the path itself when it is
        no link), in a folder named as the system names it; an empty file when the links loop,
        end in a folder's "." or "..", or the folder does not exist. */
    juce::File resolveLinks (const juce::File& file)
    {
        std::string path = file.getFullPathName().toStdString();

        for (int hop = 0;; ++hop)
        {
            struct stat info {};
            if (::lstat (path.c_str(), &info) != 0 || ! S_ISLNK (info.st_mode))
                break;
            if (hop == maxLinkHops)
                return {};

            char target[PATH_MAX];
            const auto length = ::readlink (path.c_str(), target, sizeof (target) - 1);
            if (length <= 0)
                return {};
            target[length] = '\0';

            path = target[0] == '/' ? std::string (target) : directoryOf (path) + "/" + target;
        }

        // The folder as the system names it: a relative link leaves ".." pieces in the path,
        // which juce::File does not take. A link to "." or ".." names a folder, never a file.
        if (nameOf (path) == "." || nameOf (path) == "..")
            return {};
        char directory[PATH_MAX];
        if (::realpath (directoryOf (path).c_str(), directory) == nullptr)
            return {};
        const std::string folder (directory);
        return juce::File (juce::String::fromUTF8 ((folder == "/" ? folder : folder + "/").c_str()) + juce::String::fromUTF8 (nameOf (path).c_str()));
    }

    /** The rename is part of the folder: syncing it makes the new file survive a power cut. */
    void syncDirectory (const std::string& directory)
    {
        const int fd = ::open (directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
        {
            ::fsync (fd);
            ::close (fd);
        }
    }
}

bool AtomicFileWriter::write (const juce::File& target, const void* data, size_t numBytes)
{
    if (target.getFullPathName().isEmpty())
        return false;

    const auto resolved = resolveLinks (target);
    if (resolved == juce::File())
        return false;
    const std::string finalPath = resolved.getFullPathName().toStdString();

    struct stat existing {};
    bool exists = true;
    if (::stat (finalPath.c_str(), &existing) != 0)
    {
        if (errno != ENOENT)
            return false;
        exists = false;
    }
    // Only a regular file is replaced (never a folder, device or pipe), and a write-protected
    // one is refused: the rename would otherwise replace it as if it were not protected.
    if (exists && (! S_ISREG (existing.st_mode) || ! isWritable (finalPath, existing)))
        return false;

    std::string temporaryPath;
    const int fd = createTemporaryBeside (finalPath, temporaryPath);
    if (fd < 0)
        return false;

    bool ok = writeAll (fd, static_cast<const char*> (data), numBytes);
    if (ok && exists)
    {
        keepOwnership (fd, existing); // first: a change of owner clears the set-id bits
        ::fchmod (fd, existing.st_mode & 07777); // a file system without permissions may refuse: no matter
    }
    ok = ok && ::fsync (fd) == 0;

    struct stat written {};
    ok = ok && ::fstat (fd, &written) == 0 && written.st_size == static_cast<off_t> (numBytes);
    // A network file system may report a failed write only when the file is closed.
    ok = (::close (fd) == 0) && ok;
    ok = ok && ::rename (temporaryPath.c_str(), finalPath.c_str()) == 0;

    if (! ok)
    {
        ::unlink (temporaryPath.c_str());
        return false;
    }
    syncDirectory (directoryOf (finalPath));
    removeStaleTemporaries (finalPath);
    return true;
}

bool AtomicFileWriter::writeText (const juce::File& target, const juce::String& text)
{
    return write (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool AtomicFileWriter::writeXml (const juce::File& target, const juce::XmlElement& document)
{
    juce::MemoryOutputStream bytes;
    document.writeTo (bytes, juce::XmlElement::TextFormat());
    return write (target, bytes.getData(), bytes.getDataSize());
}

juce::String AtomicFileWriter::clipToUtf8Bytes (const juce::String& text, int maxBytes)
{
    int bytes = 0, characters = 0;
    for (auto c : text)
    {
        bytes += (int) juce::CharPointer_UTF8::getBytesRequiredFor (c);
        if (bytes > maxBytes)
            return text.substring (0, characters);
        ++characters;
    }
    return text;
}
