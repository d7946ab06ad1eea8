#pragma once

// The one way the plug-in writes a user's file (presets, settings.xml, the update checker's
// files). A file is replaced as a whole or not at all: the bytes go to a temporary file beside
// it, every write, the sync and the size are checked, and only then does the temporary file
// take the target's place. JUCE 7's own writers report a cut-off write (a full disk, a quota, a
// file-size limit) as success and would rename the stump over the user's file.

#include <juce_core/juce_core.h>

class AtomicFileWriter
{
public:
    /** The longest file name, in UTF-8 bytes, that the file systems we write to take. The
        temporary file's name is made to fit beside any target name within it. */
    static constexpr int maxNameBytes = 255;

    /** Replaces the target's content with these bytes; false when the target is left as it was.
        - A symbolic link is written through: the link stays, its final target gets the bytes.
        - A read-only target (no write permission bit, or not writable by this user) is refused.
        - A target that does not exist is created (its folder must exist); an existing target
          keeps its permission bits, its group and, where the system lets this user set it,
          its owner.
        - Once the target is replaced, temporary files of its earlier saves that a crash or a
          kill left behind are removed when they have been untouched for an hour. */
    static bool write (const juce::File& target, const void* data, size_t numBytes);
    /** The text as UTF-8, without a byte-order mark. */
    static bool writeText (const juce::File& target, const juce::String& text);
    /** The document in JUCE's default text format (declaration, CR LF line ends, wrap at 60),
        as juce::XmlElement::writeTo writes it. */
    static bool writeXml (const juce::File& target, const juce::XmlElement& document);

    /** The text cut to at most maxBytes of UTF-8, never inside a character. */
    static juce::String clipToUtf8Bytes (const juce::String& text, int maxBytes);
};
