#include "GlobalSettingsStore.h"

#include "AtomicFileWriter.h"
#include "NumberText.h"
#include "OversamplingFilterNames.h"
#include "SettingsFileLock.h"
#include "UntrustedXml.h"

#include <cmath>
#include <filesystem>

namespace
{
        constexpr int allowedSensitivities[] = { 50, 75, 100, 150, 200, 300, 400 };

    // One report per process: every instance shares the same settings file, so a second
    // instance failing the same way has nothing new to tell the user.
    std::atomic<bool> saveFailureReported { false };

    int leadingInt (const juce::XmlElement& e, const char* name, int fallback)
    {
        return e.hasAttribute (name) ? NumberText::toInt (e.getStringAttribute (name)) : fallback;
    }

    /** A number that is not finite ("nan", "inf", "1e999") counts as missing: the clamps
        that follow would let NaN through into the editor's zoom and back into the file. */
    float number (const juce::XmlElement& e, const char* name, float fallback)
    {
        if (! e.hasAttribute (name))
            return fallback;
        const auto value = (float) NumberText::toDouble (e.getStringAttribute (name));
        return std::isfinite (value) ? value : fallback;
    }

    void setOrRemove (juce::XmlElement& e, const char* name, const juce::String& text)
    {
        if (text.isEmpty())
            e.removeAttribute (name);
        else
            e.setAttribute (name, text);
    }

    juce::String colourText (std::uint32_t argb)
    {
        return juce::String::toHexString ((juce::int64) argb); // lower case, no prefix, no leading zeros
    }

    // Tag names match without regard to case (as the file format always has), without
    // JUCE's debug assertion on a case difference.
    bool isNamed (const juce::XmlElement& e, const char* name)
    {
        return e.getTagName().equalsIgnoreCase (name);
    }

    juce::XmlElement* firstChildNamed (const juce::XmlElement& root, const char* name)
    {
        for (auto* child : root.getChildIterator())
            if (isNamed (*child, name))
                return child;
        return nullptr;
    }

    juce::XmlElement& sectionOf (juce::XmlElement& root, const char* name)
    {
        if (auto* existing = firstChildNamed (root, name))
            return *existing;
        return *root.createNewChildElement (name);
    }

    bool isRegularFile (const juce::File& f)
    {
        std::error_code error;
        return std::filesystem::is_regular_file (f.getFullPathName().toStdString(), error);
    }

    /** The settings file's root element, or null. settings.xml is small and shallow: anything
        large, deeply nested, declaring a document type or not a regular file is not ours, and
        is never handed whole to the parser. */
    std::unique_ptr<juce::XmlElement> parseSettingsFile (const juce::File& file)
    {
        constexpr juce::int64 maxSettingsFileSize = 4 * 1024 * 1024;
        if (! isRegularFile (file) || file.getSize() > maxSettingsFileSize)
            return nullptr;

        return UntrustedXml::parse (file.loadFileAsString());
    }

    /** Calls visit with a pointer to every field, so that copying, comparing and merging
        never miss one. */
    template <typename Visit>
    void forEachField (Visit&& visit)
    {
        using V = GlobalSettingsValues;
        visit (&V::ballisticsPreset);
        visit (&V::dbRangePreset);
        visit (&V::peakBehavior);
        visit (&V::filterType);
        visit (&V::offlineRenderFilterType);
        visit (&V::defaultZoom);
        visit (&V::zantheon3DLookMode);
        visit (&V::zantheon3DFrameCap);
        visit (&V::zantheon3DPerspective);
        visit (&V::defaultFactor);
        visit (&V::offlineRenderFactor);
        visit (&V::sliderSensitivity);
        visit (&V::accentPrimary);
        visit (&V::accentSecondary);
        visit (&V::textBody);
        visit (&V::backgroundGradientBottom);
        visit (&V::resetAutoGainOnPresetLoad);
        visit (&V::gpuRenderer);
        visit (&V::gpuCrashGuardState);
        visit (&V::gpuDriverInfo);
    }

    template <typename T>
    T plain (const T& value) { return value; }
    int plain (const std::atomic<int>& value) { return value.load(); }

    /** Assigns only a different value: a field other threads read sees no needless write. */
    template <typename Field, typename Value>
    void assignIfDifferent (Field& field, const Value& value)
    {
        if (! (plain (field) == value))
            field = value;
    }

    void readMeters (const juce::XmlElement& e, GlobalSettingsValues& v)
    {
        v.ballisticsPreset = e.getStringAttribute ("ballisticsPreset");
        v.dbRangePreset = e.getStringAttribute ("dbRangePreset");
        v.peakBehavior = e.getStringAttribute ("peakBehavior");
    }

    void readOversampling (const juce::XmlElement& e, GlobalSettingsValues& v)
    {
        v.filterType = e.getStringAttribute ("filterType");
        v.defaultFactor = juce::jlimit (1, 16, leadingInt (e, "defaultFactor", 1));
        v.offlineRenderFactor = juce::jlimit (0, 64, leadingInt (e, "offlineRenderFactor", 0));
        v.offlineRenderFilterType = e.getStringAttribute ("offlineRenderFilterType");
    }

    void readGeneral (const juce::XmlElement& e, GlobalSettingsValues& v)
    {
        v.defaultZoom = juce::jlimit (0.5f, 3.0f, number (e, "defaultZoom", 1.0f));

        const bool legacyDayMode = e.getBoolAttribute ("zantheon3DDayMode", number (e, "zantheon3DTimeOfDay", 0.0f) >= 0.5f);
        v.zantheon3DLookMode = juce::jlimit (0, 3, leadingInt (e, "zantheon3DLookMode", legacyDayMode ? 1 : 0));
        v.zantheon3DFrameCap = GlobalSettingsStore::snapFrameCap (leadingInt (e, "zantheon3DFrameCap", v.zantheon3DFrameCap));
        v.zantheon3DPerspective = juce::jlimit (0.0f, 1.0f, number (e, "zantheon3DPerspective", 0.0f));

        // Older files stored the sensitivity on a scale twice as large.
        int sensitivity = leadingInt (e, "sliderSensitivity", 100);
        if (e.getStringAttribute ("sliderSensitivityScheme") != "percent" && sensitivity != 100)
            sensitivity /= 2;
        if (std::find (std::begin (allowedSensitivities), std::end (allowedSensitivities), sensitivity) == std::end (allowedSensitivities))
            sensitivity = 100;
        v.sliderSensitivity = sensitivity;

        v.resetAutoGainOnPresetLoad = e.getBoolAttribute ("resetAutoGainOnPresetLoad", true);
    }

    /** A colour that is not there is not set (0): a save removes the attribute of a colour set
        back to the theme's, and another instance's reset must read as one. */
    void readColours (const juce::XmlElement& e, GlobalSettingsValues& v)
    {
        const std::pair<const char*, std::uint32_t*> colours[] = {
            { "accentPrimary", &v.accentPrimary },
            { "accentSecondary", &v.accentSecondary },
            { "textBody", &v.textBody },
            { "backgroundGradientBottom", &v.backgroundGradientBottom },
        };
        for (const auto& [name, field] : colours)
        {
            const auto text = e.getStringAttribute (name);
            *field = text.isNotEmpty() ? (std::uint32_t) text.getHexValue32() : 0u;
        }
    }

    void readRendering (const juce::XmlElement& e, GlobalSettingsValues& v)
    {
        v.gpuRenderer = e.getStringAttribute ("gpuRenderer");
        v.gpuCrashGuardState = e.getStringAttribute ("gpuCrashGuardState", "idle");
        v.gpuDriverInfo = e.getStringAttribute ("gpuDriverInfo");

        // Names the renderer settings had before the renderer choice was generalised.
        if (v.gpuRenderer.isEmpty())
        {
            const auto legacyMode = e.getStringAttribute ("openGLMode");
            if (legacyMode == "Enabled")
                v.gpuRenderer = "OpenGL";
            else if (legacyMode == "Disabled")
                v.gpuRenderer = "Software";
        }
        if (v.gpuCrashGuardState == "idle" && e.getStringAttribute ("openGLCrashGuardState").isNotEmpty())
            v.gpuCrashGuardState = e.getStringAttribute ("openGLCrashGuardState");
        if (v.gpuDriverInfo.isEmpty() && e.getStringAttribute ("openGLDriverInfo").isNotEmpty())
            v.gpuDriverInfo = e.getStringAttribute ("openGLDriverInfo");
    }

    /** A section the file has replaces those values; one it lacks leaves them. */
    void readSections (const juce::XmlElement& root, GlobalSettingsValues& v)
    {
        if (auto* e = firstChildNamed (root, "Meters"))       readMeters (*e, v);
        if (auto* e = firstChildNamed (root, "Oversampling")) readOversampling (*e, v);
        if (auto* e = firstChildNamed (root, "General"))      readGeneral (*e, v);
        if (auto* e = firstChildNamed (root, "Colors"))       readColours (*e, v);
        if (auto* e = firstChildNamed (root, "Rendering"))    readRendering (*e, v);
    }

    /** Writes the fields `writes` picks into their sections (made where missing). A field
        that takes the place of legacy attributes removes them: a legacy value left beside it
        would be read again over it. */
    template <typename Writes>
    void writeSections (const GlobalSettingsValues& v, Writes&& writes, juce::XmlElement& root)
    {
        using V = GlobalSettingsValues;
        const auto section = [&root] (const char* name) -> juce::XmlElement& { return sectionOf (root, name); };

        if (writes (&V::ballisticsPreset)) setOrRemove (section ("Meters"), "ballisticsPreset", v.ballisticsPreset);
        if (writes (&V::dbRangePreset))    setOrRemove (section ("Meters"), "dbRangePreset", v.dbRangePreset);
        if (writes (&V::peakBehavior))     setOrRemove (section ("Meters"), "peakBehavior", v.peakBehavior);

        if (writes (&V::filterType))          setOrRemove (section ("Oversampling"), "filterType", v.filterType);
        if (writes (&V::defaultFactor))       section ("Oversampling").setAttribute ("defaultFactor", v.defaultFactor);
        if (writes (&V::offlineRenderFactor)) section ("Oversampling").setAttribute ("offlineRenderFactor", v.offlineRenderFactor.load());
        if (writes (&V::offlineRenderFilterType))
            setOrRemove (section ("Oversampling"), "offlineRenderFilterType", v.offlineRenderFilterType);

        if (writes (&V::defaultZoom)) section ("General").setAttribute ("defaultZoom", (double) v.defaultZoom);
        if (writes (&V::zantheon3DLookMode))
        {
            auto& general = section ("General");
            general.setAttribute ("zantheon3DLookMode", v.zantheon3DLookMode);
            general.removeAttribute ("zantheon3DTimeOfDay");
            general.removeAttribute ("zantheon3DBloom");
            general.removeAttribute ("zantheon3DDayMode");
        }
        if (writes (&V::zantheon3DFrameCap))    section ("General").setAttribute ("zantheon3DFrameCap", v.zantheon3DFrameCap);
        if (writes (&V::zantheon3DPerspective)) section ("General").setAttribute ("zantheon3DPerspective", (double) v.zantheon3DPerspective);
        if (writes (&V::sliderSensitivity))
        {
            auto& general = section ("General");
            general.setAttribute ("sliderSensitivity", v.sliderSensitivity);
            general.setAttribute ("sliderSensitivityScheme", "percent");
        }
        if (writes (&V::resetAutoGainOnPresetLoad))
            section ("General").setAttribute ("resetAutoGainOnPresetLoad", v.resetAutoGainOnPresetLoad ? "1" : "0");

        const std::pair<const char*, std::uint32_t V::*> colourFields[] = {
            { "accentPrimary", &V::accentPrimary },
            { "accentSecondary", &V::accentSecondary },
            { "textBody", &V::textBody },
            { "backgroundGradientBottom", &V::backgroundGradientBottom },
        };
        for (const auto& [name, field] : colourFields)
            if (writes (field))
                setOrRemove (section ("Colors"), name, v.*field != 0 ? colourText (v.*field) : juce::String());

        if (writes (&V::gpuRenderer))
        {
            auto& rendering = section ("Rendering");
            rendering.removeAttribute ("openGLMode");
            setOrRemove (rendering, "gpuRenderer", v.gpuRenderer);
        }
        if (writes (&V::gpuCrashGuardState))
        {
            auto& rendering = section ("Rendering");
            rendering.removeAttribute ("openGLCrashGuardState");
            rendering.setAttribute ("gpuCrashGuardState", v.gpuCrashGuardState);
        }
        if (writes (&V::gpuDriverInfo))
        {
            auto& rendering = section ("Rendering");
            rendering.removeAttribute ("openGLDriverInfo");
            setOrRemove (rendering, "gpuDriverInfo", v.gpuDriverInfo);
        }
    }

    /** The values a file holds, with a store's own changes (where it differs from its
        baseline) put over them. */
    GlobalSettingsValues withOwnChanges (const GlobalSettingsValues& onDisk, const GlobalSettingsValues& own,
                                         const GlobalSettingsValues& baseline)
    {
        GlobalSettingsValues merged (onDisk);
        forEachField ([&] (auto field)
        {
            if (! (plain (own.*field) == plain (baseline.*field)))
                merged.*field = plain (own.*field);
        });
        return merged;
    }
}

GlobalSettingsValues::GlobalSettingsValues (const GlobalSettingsValues& other)
{
    *this = other;
}

GlobalSettingsValues& GlobalSettingsValues::operator= (const GlobalSettingsValues& other)
{
    forEachField ([&] (auto field) { this->*field = plain (other.*field); });
    return *this;
}

bool GlobalSettingsValues::operator== (const GlobalSettingsValues& other) const
{
    bool same = true;
    forEachField ([&] (auto field) { same = same && plain (this->*field) == plain (other.*field); });
    return same;
}

//==============================================================================
GlobalSettingsStore::GlobalSettingsStore (juce::File folder, juce::String name)
    : settingsFolder (std::move (folder)),
      settingsFile (settingsFolder.getChildFile ("settings.xml")),
      pluginName (std::move (name))
{
    load();
}

GlobalSettingsStore::~GlobalSettingsStore()
{
    shuttingDown = true;
    // Only what this instance changed and could not save yet: an instance that changed
    // nothing (every host scan) leaves the file alone.
    if (hasUnsavedChanges() && (! existingFileRejected || savedExplicitly))
        save();
}

bool GlobalSettingsStore::hasUnsavedChanges() const
{
    return static_cast<const GlobalSettingsValues&> (*this) != baseline;
}

/** settings.xml as a store finds it. */
struct GlobalSettingsStore::FileContent
{
    std::unique_ptr<juce::XmlElement> document; // to write into; null when there is none to keep
    GlobalSettingsValues values;                // the file's values over the baseline
    bool rejected = false;                      // it exists but is not ours
};

GlobalSettingsStore::FileContent GlobalSettingsStore::readFile() const
{
    FileContent content;
    content.values = baseline;
    if (settingsFile.getFullPathName().isEmpty() || ! settingsFile.existsAsFile())
        return content;

    content.rejected = true;
    content.document = parseSettingsFile (settingsFile);
    if (content.document == nullptr || ! isNamed (*content.document, "GlobalSettings"))
    {
        content.document.reset();
        return content;
    }
    // Another plug-in's file: its document is kept, none of its values taken.
    const auto storedName = content.document->getStringAttribute ("pluginName");
    if (storedName.isNotEmpty() && storedName != pluginName)
        return content;

    content.rejected = false;
    readSections (*content.document, content.values);
    return content;
}

void GlobalSettingsStore::takeUp (const GlobalSettingsValues& values)
{
    forEachField ([&] (auto field) { assignIfDifferent (this->*field, plain (values.*field)); });
    offlineRenderFilterIndex.store (oversamplingFilterIndexForName (offlineRenderFilterType).value_or (-1), std::memory_order_relaxed);
}

void GlobalSettingsStore::load()
{
    const auto file = readFile();
    existingFileRejected = file.rejected;
    takeUp (withOwnChanges (file.values, *this, baseline));
    baseline = file.values;
}

bool GlobalSettingsStore::save()
{
    if (! shuttingDown)
        savedExplicitly = true;
    // Nothing to write, unless the file could not be read as ours: a save asked for replaces it.
    if (! hasUnsavedChanges() && ! existingFileRejected)
        return true;

    if (! ensureFolderExists())
        return reportSaveResult (SaveResult::notWritable);
    const SettingsFileLock lock (settingsFolder);
    if (! lock.isHeld())
        return reportSaveResult (SaveResult::busy);

    // Read, put this store's own changes over what the file holds, write: what other
    // instances saved since this one last read or wrote the file stays.
    auto file = readFile();
    const auto merged = withOwnChanges (file.values, *this, baseline);
    auto document = std::move (file.document);
    // A file of ours gets the attributes of the settings changed here and keeps every other
    // one's text as it stands (another version's range, a hand edit); a new one is written whole.
    const bool wholeFile = document == nullptr || file.rejected;
    if (document == nullptr)
    {
        document = std::make_unique<juce::XmlElement> ("GlobalSettings");
        document->setAttribute ("version", "1");
    }
    if (wholeFile)
        document->setAttribute ("pluginName", pluginName);
    writeSections (merged, [&] (auto field) { return wholeFile || ! (plain (this->*field) == plain (baseline.*field)); }, *document);

    const bool written = AtomicFileWriter::writeXml (settingsFile, *document);
    takeUp (merged);
    baseline = written ? merged : file.values;
    return reportSaveResult (written ? SaveResult::saved : SaveResult::notWritable);
}

bool GlobalSettingsStore::ensureFolderExists() const
{
    if (settingsFolder.getFullPathName().isEmpty() || ! settingsFolder.exists())
    {
        const auto parent = settingsFolder.getParentDirectory();
        if (! parent.exists())
        {
            const auto grandparent = parent.getParentDirectory();
            if (! grandparent.exists())
                grandparent.createDirectory();
            parent.createDirectory();
        }
        settingsFolder.createDirectory();
    }
    return settingsFolder.isDirectory();
}

bool GlobalSettingsStore::reportSaveResult (SaveResult result)
{
    if (result == SaveResult::saved)
    {
        existingFileRejected = false;
        return true;
    }
    if (shuttingDown || ! errorCallback)
        return false;
    if (saveFailureReported.exchange (true))
        return false;

    if (result == SaveResult::busy)
        errorCallback ("Unable to Save Settings",
                       "Your settings could not be saved: another instance of " + pluginName
                           + " is still saving them. Your change stays in effect and is saved with your next change, or when the plugin closes.",
                       "Waited " + juce::String (SettingsFileLock::patienceMilliseconds / 1000) + " seconds for another instance to finish writing:\n"
                           + settingsFile.getFullPathName()
                           + "\n\nA host stopped in a debugger or a network folder that no longer answers can keep it busy.");
    else
        errorCallback ("Unable to Save Settings",
                       "Your settings could not be saved and will be lost when the plugin closes. " + pluginName
                           + " has not been installed properly.",
                       "Could not write to:\n" + settingsFile.getFullPathName()
                           + "\n\nThe installer did not create this folder, or it is not writable by your user account. Reinstalling "
                           + pluginName + " should fix it.");
    return false;
}

std::optional<std::pair<float, float>> GlobalSettingsStore::getMeterRange() const
{
    for (const auto& preset : getMeterRangePresets())
        if (dbRangePreset.toStdString() == preset.name)
            return std::make_pair (preset.minDb, preset.maxDb);
    return std::nullopt;
}

std::vector<MeterRangePreset> GlobalSettingsStore::getMeterRangePresets()
{
    return { { "Standard", -60.0f, 0.0f },
             { "Wide", -72.0f, 8.0f },
             { "Normal", -54.0f, 6.0f },
             { "Narrow", -36.0f, 4.0f },
             { "Close", -18.0f, 2.0f } };
}

int GlobalSettingsStore::snapFrameCap (int value)
{
    int choice = 30;
    for (int candidate : { 30, 60, 120 })
        if (std::abs ((long) value - candidate) < std::abs ((long) value - choice))
            choice = candidate;
    return choice;
}

void GlobalSettingsStore::setOfflineRenderFilterType (const juce::String& name)
{
    offlineRenderFilterType = name;
    offlineRenderFilterIndex.store (oversamplingFilterIndexForName (name).value_or (-1), std::memory_order_relaxed);
}
