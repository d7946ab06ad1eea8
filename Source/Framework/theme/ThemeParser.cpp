#include "ThemeParser.h"

#include "AssetsSectionParser.h"
#include "ComponentSectionParsers.h"
#include "GlobalSectionParsers.h"
#include "PanelParsers.h"
#include "StyleSectionParsers.h"
#include "ThemeText.h"
#include "ThemeValueParsers.h"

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
            const char* key;
            void (*read) (const juce::var& value, ThemeSections& sections);
        };

        const SectionReader sectionReaders[] {
            { "global",         [] (const juce::var& v, ThemeSections& s) { parseGlobal (v, s.global); } },
            { "topBar",         [] (const juce::var& v, ThemeSections& s) { parseTopBar (v, s.topBar); } },
            { "globalSettings", [] (const juce::var& v, ThemeSections& s) { parseGlobalSettings (v, s.globalSettings); } },
            { "assets",         [] (const juce::var& v, ThemeSections& s) { parseAssets (v, s.assets); } },
            { "components",     [] (const juce::var& v, ThemeSections& s) { parseComponents (v, s.components); } },
            { nullptr,          [] (const juce::var& root, ThemeSections& s) { parseTopLevelComponents (*root.getDynamicObject(), s.components); } },
            { "groupBoxes",     [] (const juce::var& v, ThemeSections& s) { parseGroupBoxes (v, s.components); } },
            { "sliderPacks",    [] (const juce::var& v, ThemeSections& s) { parseSliderPacks (v, s.sliderPacks); } },
            { "spectrumAnalyzers", [] (const juce::var& v, ThemeSections& s) { parseSpectrumAnalyzers (v, s.spectrumAnalyzers); } },
            { "scrollingBarGraphs", [] (const juce::var& v, ThemeSections& s) { parseScrollingBarGraphs (v, s.scrollingBarGraphs); } },
            { "lufsDisplays", [] (const juce::var& v, ThemeSections& s) { parseLUFSDisplays (v, s.lufsDisplays); } },
            { "xyScopes", [] (const juce::var& v, ThemeSections& s) { parseXYScopes (v, s.xyScopes); } },
            { "rangeSliders", [] (const juce::var& v, ThemeSections& s) { parseRangeSliders (v, s.rangeSliders); } },
            { "compressorCurves", [] (const juce::var& v, ThemeSections& s) { parseCompressorCurves (v, s.compressorCurves); } },
            { "compressorEnvelopes", [] (const juce::var& v, ThemeSections& s) { parseCompressorEnvelopes (v, s.compressorEnvelopes); } },
            { "compressorMeterPanels", [] (const juce::var& v, ThemeSections& s) { parseCompressorMeterPanels (v, s.compressorMeterPanels); } },
            { "compressorComboMeters", [] (const juce::var& v, ThemeSections& s) { parseCompressorComboMeters (v, s.compressorComboMeters); } },
            { "transferStaircases", [] (const juce::var& v, ThemeSections& s) { parseTransferStaircases (v, s.transferStaircases); } },
            { "r2rLadders", [] (const juce::var& v, ThemeSections& s) { parseR2RLadders (v, s.r2rLadders); } },
            { "accumulatorPatterns", [] (const juce::var& v, ThemeSections& s) { parseAccumulatorPatterns (v, s.accumulatorPatterns); } },
            { "infoBars", [] (const juce::var& v, ThemeSections& s) { parseInfoBars (v, s.infoBars); } },
            { "simpleLabels", [] (const juce::var& v, ThemeSections& s) { parseSimpleLabels (v, s.simpleLabels); } },
            { "panels",         [] (const juce::var& v, ThemeSections& s) { parsePanels (v, s.panels); } },
        };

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
            const char next = i + 1 < in.size() ? in[i + 1] : '\0';

            switch (state)
            {
                case State::string:
                    out += c;
                    if (escaped)          escaped = false;
                    else if (c == '"')    state = State::normal;
                    else if (c == '\\')   escaped = true;
                    break;

                case State::lineComment:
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

    void deepMerge (juce::DynamicObject& target, const juce::DynamicObject& source)
    {
        for (const auto& property : propertiesOf (source))
        {
            const auto* existing = target.getProperties().getVarPointer (property.name);
            if (existing == nullptr)
            {
                target.setProperty (property.name, property.value);
                continue;
            }

            auto* targetObject = existing->getDynamicObject();
            const auto* sourceObject = property.value.getDynamicObject();
            if (targetObject != nullptr && sourceObject != nullptr && targetObject != sourceObject)
                deepMerge (*targetObject, *sourceObject);
        }
    }

    void mergeIncludes (const juce::File& baseDirectory, juce::DynamicObject& root)
    {
        const auto* include = findValue (root, "include");
        if (include == nullptr || baseDirectory.getFullPathName().isEmpty() || ! baseDirectory.isDirectory())
            return;

        for (const auto& name : includeNames (*include))
        {
            if (name.isEmpty())
                continue;

            // Only regular files of sensible size: an include may name any path, and a device
            // or a FIFO would make the load read without end or block.
            juce::String text;
            if (! ThemeText::loadRegularFile (baseDirectory.getChildFile (name), text))
                continue;

            const auto parsed = ThemeText::parseJson (stripComments (text));
            if (const auto* object = parsed.getDynamicObject())
                deepMerge (root, *object);
        }

        root.removeProperty ("include");
    }

    bool parseTheme (const juce::File& baseDirectory, const juce::String& text, ThemeSections& sections)
    {
        const auto document = ThemeText::parseJson (stripComments (text));
        auto* root = document.getDynamicObject();
        if (root == nullptr)
            return false;

        mergeIncludes (baseDirectory, *root);

        for (const auto& reader : sectionReaders)
        {
            if (reader.key == nullptr)
                reader.read (document, sections);
            else if (const auto* value = findValue (*root, reader.key))
                reader.read (*value, sections);
        }
        return true;
    }

    bool parseThemeFile (juce::File& baseDirectory, const juce::File& themeFile, ThemeSections& sections)
    {
        juce::String text;
        if (! ThemeText::loadRegularFile (themeFile, text))
            return false;

        baseDirectory = themeFile.getParentDirectory();
        return parseTheme (baseDirectory, text, sections);
    }
}
