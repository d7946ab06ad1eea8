/*
 * Turns one theme document's text into ThemeSections. The text is counted against a load budget,
 * stripped of comments, checked for oversized objects and parsed as JSON. The files its root names
 * under "include" are then merged beneath it, and each section reader of the table runs against
 * the merged root. Any bound passed, a root that is not an object, or a cancellation fails the
 * whole parse. The overloads without a budget give each call a fresh one nobody cancels, and
 * parseThemeFile also reports the directory includes are resolved against.
 */
#include "ThemeParser.h"

#include "AssetsSectionParser.h"
#include "ComponentSectionParsers.h"
#include "GlobalSectionParsers.h"
#include "PanelParsers.h"
#include "StyleSectionParsers.h"
#include "ThemeLoadBudget.h"
#include "ThemeText.h"
#include "ThemeValueParsers.h"

#include <optional>
#include <string>

namespace Theme::Parsers
{
    namespace
    {
        /** One section of the document: read only when the root has the key. A row without a
            key reads the root itself, every time. Rows run in the table's order, which decides
            which component entry wins when one name occurs in several component sections. */
        struct SectionReader
        {
            // nullptr marks the row that reads the root object instead of one of its keys.
            const char* key;
            void (*read) (const juce::var& value, ThemeSections& sections, ThemeLoadBudget& budget);
        };

        // The key-less row dereferences the root's object without a check; parseTheme only reaches
        // this table once the root is known to be an object, with its includes merged and its
        // include key removed.
        const SectionReader sectionReaders[] {
            { "global",         [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseGlobal (v, s.global); } },
            { "topBar",         [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseTopBar (v, s.topBar); } },
            { "globalSettings", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseGlobalSettings (v, s.globalSettings); } },
            { "assets",         [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget& b) { parseAssets (v, s.assets, b); } },
            { "components",     [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseComponents (v, s.components); } },
            { nullptr,          [] (const juce::var& root, ThemeSections& s, ThemeLoadBudget&) { parseTopLevelComponents (*root.getDynamicObject(), s.components); } },
            { "groupBoxes",     [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseGroupBoxes (v, s.components); } },
            { "sliderPacks",    [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseSliderPacks (v, s.sliderPacks); } },
            { "spectrumAnalyzers", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseSpectrumAnalyzers (v, s.spectrumAnalyzers); } },
            { "scrollingBarGraphs", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseScrollingBarGraphs (v, s.scrollingBarGraphs); } },
            { "lufsDisplays", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseLUFSDisplays (v, s.lufsDisplays); } },
            { "xyScopes", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseXYScopes (v, s.xyScopes); } },
            { "rangeSliders", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseRangeSliders (v, s.rangeSliders); } },
            { "compressorCurves", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseCompressorCurves (v, s.compressorCurves); } },
            { "compressorEnvelopes", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseCompressorEnvelopes (v, s.compressorEnvelopes); } },
            { "compressorMeterPanels", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseCompressorMeterPanels (v, s.compressorMeterPanels); } },
            { "compressorComboMeters", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseCompressorComboMeters (v, s.compressorComboMeters); } },
            { "transferStaircases", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseTransferStaircases (v, s.transferStaircases); } },
            { "r2rLadders", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseR2RLadders (v, s.r2rLadders); } },
            { "accumulatorPatterns", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseAccumulatorPatterns (v, s.accumulatorPatterns); } },
            { "infoBars", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseInfoBars (v, s.infoBars); } },
            { "simpleLabels", [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parseSimpleLabels (v, s.simpleLabels); } },
            { "panels",         [] (const juce::var& v, ThemeSections& s, ThemeLoadBudget&) { parsePanels (v, s.panels); } },
        };

        /** The JSON value of one file's text (comments stripped), counted against the budget;
            none when the text is over a bound. A text that is no JSON gives a void value. */
        std::optional<juce::var> parseWithinBudget (const juce::String& text, ThemeLoadBudget& budget)
        {
            // Bytes are counted first, on the raw text with its comments, so every file of one
            // load, root and includes alike, draws on the same 4 MiB total.
            if (! budget.spendBytes ((juce::int64) text.getNumBytesAsUTF8()) || budget.isCancelled())
                return std::nullopt;
            const auto json = stripComments (text);
            // Run on the stripped text, so keys written inside comments do not count toward the
            // per-object limit.
            if (! ThemeLoadBudget::entriesWithinBounds (json))
                return std::nullopt;
            // A text that is not JSON still gives a value here, and callers tell it apart by
            // asking for its object.
            return ThemeText::parseJson (json);
        }

        // A single string names one include, and an array names one per element by its text; any
        // other kind names none and so spends nothing.
        std::vector<juce::String> includeNames (const juce::var& include)
        {
            std::vector<juce::String> names;
            if (include.isString())
                names.push_back (include.toString());
            else if (const auto* array = include.getArray())
                for (const auto& element : *array)
                    names.push_back (element.toString());
            return names;
        }
    }

    juce::String stripComments (const juce::String& text)
    {
        // Works on UTF-8 bytes: every marker is ASCII, and no byte of a multi-byte UTF-8
        // sequence is ASCII, so characters outside ASCII pass through whole.
        const std::string in = text.toStdString();
        std::string out;
        out.reserve (in.size());

        enum class State { normal, string, lineComment, blockComment };
        State state = State::normal;
        bool escaped = false;

        for (size_t i = 0; i < in.size(); ++i)
        {
            const char c = in[i];
            // Zero past the end, so a trailing '/' never starts a comment.
            const char next = i + 1 < in.size() ? in[i + 1] : '\0';

            switch (state)
            {
                case State::string:
                    out += c;
                    // Only double quotes open a string here, and a backslash protects the next
                    // character, so an escaped quote does not end the string and a "//" after it
                    // is copied as text.
                    if (escaped)          escaped = false;
                    else if (c == '"')    state = State::normal;
                    else if (c == '\\')   escaped = true;
                    break;

                case State::lineComment:
                    // The line end itself is kept, so the comment vanishes but the text keeps its
                    // line breaks; a CR ends the comment as well as an LF.
                    if (c == '\n' || c == '\r')
                    {
                        out += c;
                        state = State::normal;
                    }
                    break;

                case State::blockComment:
                    if (c == '*' && next == '/')
                    {
                        ++i;
                        state = State::normal;
                    }
                    break;

                case State::normal:
                    if (c == '/' && next == '/')       { ++i; state = State::lineComment; }
                    else if (c == '/' && next == '*')  { ++i; state = State::blockComment; }
                    else
                    {
                        out += c;
                        if (c == '"')
                            state = State::string;
                    }
                    break;
            }
        }

        return juce::String::fromUTF8 (out.data(), static_cast<int> (out.size()));
    }

    // Adds only the keys target lacks; where both hold an object under one key it merges them
    // recursively, and any other clash keeps target's value. So the root wins over every include,
    // and an earlier include wins over a later one. A false return leaves target partly merged.
    bool deepMerge (juce::DynamicObject& target, const juce::DynamicObject& source)
    {
        for (const auto& property : propertiesOf (source))
        {
            const auto* existing = target.getProperties().getVarPointer (property.name);
            if (existing == nullptr)
            {
                // Includes must not build, between them, an object larger than one document may hold.
                if (target.getProperties().size() >= ThemeLoadBudget::maxEntriesPerObject)
                    return false;
                target.setProperty (property.name, property.value);
                continue;
            }

            auto* targetObject = existing->getDynamicObject();
            const auto* sourceObject = property.value.getDynamicObject();
            // Skipped when both keys hold the very same object, which would add nothing.
            if (targetObject != nullptr && sourceObject != nullptr && targetObject != sourceObject)
                if (! deepMerge (*targetObject, *sourceObject))
                    return false;
        }
        return true;
    }

    bool mergeIncludes (const juce::File& baseDirectory, juce::DynamicObject& root, ThemeLoadBudget& budget)
    {
        const auto* include = findValue (root, "include");
        // No include, or no usable directory to resolve names against, leaves the root as it is,
        // include key and all, and counts as success.
        if (include == nullptr || baseDirectory.getFullPathName().isEmpty() || ! baseDirectory.isDirectory())
            return true;

        const auto names = includeNames (*include);
        // Every named include is counted up front, empty and missing ones too, so a list of 33
        // names fails before any file is read.
        if (! budget.spendIncludes ((int) names.size()))
            return false;

        for (const auto& name : names)
        {
            if (budget.isCancelled())
                return false;
            if (name.isEmpty())
                continue;

            // Only regular files of sensible size: an include may name any path, and a device
            // or a FIFO would make the load read without end or block.
            const auto file = baseDirectory.getChildFile (name);
            juce::String text;
            // A missing or unreadable include is passed over, not an error.
            if (! ThemeText::loadRegularFile (file, text))
                continue;

            // Going over the budget fails the load; a file that parses to something other than an
            // object merges nothing.
            const auto parsed = parseWithinBudget (text, budget);
            if (! parsed.has_value())
                return false;
            if (const auto* object = parsed->getDynamicObject())
                if (! deepMerge (root, *object))
                    return false;
        }

        // Only the root's include list is followed: an include's own include key meets the root's
        // one during the merge and is never read, and removing it here keeps it away from the
        // section readers.
        root.removeProperty ("include");
        return true;
    }

    bool mergeIncludes (const juce::File& baseDirectory, juce::DynamicObject& root)
    {
        ThemeLoadBudget budget;
        return mergeIncludes (baseDirectory, root, budget);
    }

    bool parseTheme (const juce::File& baseDirectory, const juce::String& text, ThemeSections& sections, ThemeLoadBudget& budget)
    {
        const auto document = parseWithinBudget (text, budget);
        if (! document.has_value())
            return false;
        auto* root = document->getDynamicObject();
        // A document whose root is an array, a scalar or no JSON at all is not a theme.
        if (root == nullptr)
            return false;

        if (! mergeIncludes (baseDirectory, *root, budget))
            return false;

        // Cancellation is checked between sections, so a cancelled load stops at the next section
        // instead of running the whole table.
        for (const auto& reader : sectionReaders)
        {
            if (budget.isCancelled())
                return false;
            if (reader.key == nullptr)
                reader.read (*document, sections, budget);
            else if (const auto* value = findValue (*root, reader.key))
                reader.read (*value, sections, budget);
        }
        // A cancel that lands during the last section still fails the load.
        return ! budget.isCancelled();
    }

    bool parseTheme (const juce::File& baseDirectory, const juce::String& text, ThemeSections& sections)
    {
        ThemeLoadBudget budget;
        return parseTheme (baseDirectory, text, sections, budget);
    }

    bool parseThemeFile (juce::File& baseDirectory, const juce::File& themeFile, ThemeSections& sections, ThemeLoadBudget& budget)
    {
        juce::String text;
        if (! ThemeText::loadRegularFile (themeFile, text))
            return false;

        // Set before the parse, so it holds the theme's folder even when the parse fails; a file
        // that cannot be read leaves it as passed in.
        baseDirectory = themeFile.getParentDirectory();
        return parseTheme (baseDirectory, text, sections, budget);
    }

    bool parseThemeFile (juce::File& baseDirectory, const juce::File& themeFile, ThemeSections& sections)
    {
        ThemeLoadBudget budget;
        return parseThemeFile (baseDirectory, themeFile, sections, budget);
    }
}
