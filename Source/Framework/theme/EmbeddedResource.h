#pragma once

#include "EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Theme
{
    /** One resource compiled into the plug-in, found by name, and what the theme makes of it. */
    struct EmbeddedResource
    {
        static EmbeddedResource find (const juce::String& name);

        bool exists() const noexcept { return data != nullptr && size > 0; }

        /** PNG, JPEG or GIF through the process's decoded-image store, keyed by the resource's
            address, so one resource is decoded once however many assets and editors name it.
            Null when it does not decode. */
        juce::Image decodeImage() const;

        /** A typeface from TrueType or OpenType bytes; null when none can be made. Message thread
            only (null elsewhere): JUCE's FreeType library object may not create faces concurrently,
            and JUCE makes its own there. */
        juce::Typeface::Ptr createTypeface() const;

        /** True where createTypeface makes typefaces: the message thread (or any thread before
            JUCE's message manager exists). */
        static bool isTypefaceThread();

        /** The bytes up to the size or the first zero byte, each byte one character (0 to 255). */
        juce::String asByteText() const;

        bool isUTF8Text() const;

        /** The bytes as UTF-8 text (empty unless they are valid UTF-8). */
        juce::String asUTF8Text() const;

        const char* data = nullptr;
        int size = 0;
    };
}
