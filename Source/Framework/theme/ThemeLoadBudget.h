#pragma once

// How much one theme load may cost. A theme may come from anyone, and what a file's size does
// not bound can still freeze a host: a root that lists hundreds of thousands of includes, an
// object of hundreds of thousands of keys (JUCE inserts each by a linear search), and the
// memory of all that. A load that goes over any bound fails as a whole, like a document that
// does not parse; one whose owner gives up (an editor closing) stops at its next step.

#include <juce_core/juce_core.h>

#include <atomic>

namespace Theme
{
    class ThemeLoadBudget
    {
    public:
        /** Far more files than any theme splits into. */
        static constexpr int maxIncludes = 32;

        /** The whole theme, root and includes together: the most a single file may hold. */
        static constexpr juce::int64 maxTotalBytes = 4 * 1024 * 1024;

        /** Keys of any one object, includes merged in: a section's entries, an entry's
            properties. Far above any theme (the default theme's largest object has 33). */
        static constexpr int maxEntriesPerObject = 1024;

        /** A load nobody stops. */
        ThemeLoadBudget() = default;

        /** A load that gives up once `cancelled` is set; the flag must outlive the load. */
        explicit ThemeLoadBudget (const std::atomic<bool>& cancelled) : cancelFlag (&cancelled) {}

        ThemeLoadBudget (const ThemeLoadBudget&) = delete;
        ThemeLoadBudget& operator= (const ThemeLoadBudget&) = delete;

        /** Counts the includes a document names; false once they are more than maxIncludes. */
        bool spendIncludes (int count);

        /** Counts bytes read into the theme; false once the total passes maxTotalBytes. */
        bool spendBytes (juce::int64 bytes);

        /** False when some object in the JSON text has more than maxEntriesPerObject keys.
            Run before JUCE's parser sees the text: the parse itself is the slow part. Quotes
            and brackets are read as JUCE's parser reads them (double- or single-quoted
            strings with backslash escapes). */
        static bool entriesWithinBounds (const juce::String& jsonText);

        bool isCancelled() const noexcept;

    private:
        const std::atomic<bool>* cancelFlag = nullptr;
        int includes = 0;
        juce::int64 bytes = 0;
    };
}
