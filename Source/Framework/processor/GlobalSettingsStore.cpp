#include "GlobalSettingsStore.h"

#include "AtomicFileWriter.h"
#include "NumberText.h"
#include "OversamplingFilterNames.h"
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
}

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
    if (! existingFileRejected || savedExplicitly)
        save();
}

void GlobalSettingsStore::load()
{
    if (settingsFile.getFullPathName().isEmpty() || ! settingsFile.existsAsFile())
        return;

    existingFileRejected = true;

    auto xml = parseSettingsFile (settingsFile);
    if (xml == nullptr || ! isNamed (*xml, "GlobalSettings"))
        return;

    const auto storedName = xml->getStringAttribute ("pluginName");
    if (storedName.isNotEmpty() && storedName != pluginName)
        return;

    existingFileRejected = false;

    if (auto* e = firstChildNamed (*xml, "Meters"))       readMeters (*e);
    if (auto* e = firstChildNamed (*xml, "Oversampling")) readOversampling (*e);
    if (auto* e = firstChildNamed (*xml, "General"))      readGeneral (*e);
    if (auto* e = firstChildNamed (*xml, "Colors"))       readColours (*e);
    if (auto* e = firstChildNamed (*xml, "Rendering"))    readRendering (*e);
}

void GlobalSettingsStore::readMeters (const juce::XmlElement& e)
{
    ballisticsPreset = e.getStringAttribute ("ballisticsPreset");
    dbRangePreset = e.getStringAttribute ("dbRangePreset");
    peakBehavior = e.getStringAttribute ("peakBehavior");
}

void GlobalSettingsStore::readOversampling (const juce::XmlElement& e)
{
    filterType = e.getStringAttribute ("filterType");
    defaultFactor = juce::jlimit (1, 16, leadingInt (e, "defaultFactor", 1));
    offlineRenderFactor = juce::jlimit (0, 64, leadingInt (e, "offlineRenderFactor", 0));
    setOfflineRenderFilterType (e.getStringAttribute ("offlineRenderFilterType"));
}

void GlobalSettingsStore::readGeneral (const juce::XmlElement& e)
{
    defaultZoom = juce::jlimit (0.5f, 3.0f, number (e, "defaultZoom", 1.0f));

    const bool legacyDayMode = e.getBoolAttribute ("zantheon3DDayMode", number (e, "zantheon3DTimeOfDay", 0.0f) >= 0.5f);
    zantheon3DLookMode = juce::jlimit (0, 3, leadingInt (e, "zantheon3DLookMode", legacyDayMode ? 1 : 0));
    zantheon3DFrameCap = snapFrameCap (leadingInt (e, "zantheon3DFrameCap", zantheon3DFrameCap));
    zantheon3DPerspective = juce::jlimit (0.0f, 1.0f, number (e, "zantheon3DPerspective", 0.0f));

    // Older files stored the sensitivity on a scale twice as large.
    int sensitivity = leadingInt (e, "sliderSensitivity", 100);
    if (e.getStringAttribute ("sliderSensitivityScheme") != "percent" && sensitivity != 100)
        sensitivity /= 2;
    if (std::find (std::begin (allowedSensitivities), std::end (allowedSensitivities), sensitivity) == std::end (allowedSensitivities))
        sensitivity = 100;
    sliderSensitivity = sensitivity;

    resetAutoGainOnPresetLoad = e.getBoolAttribute ("resetAutoGainOnPresetLoad", true);
}

void GlobalSettingsStore::readColours (const juce::XmlElement& e)
{
    const std::pair<const char*, std::uint32_t*> colours[] = {
        { "accentPrimary", &accentPrimary },
        { "accentSecondary", &accentSecondary },
        { "textBody", &textBody },
        { "backgroundGradientBottom", &backgroundGradientBottom },
    };
    for (const auto& [name, field] : colours)
    {
        const auto text = e.getStringAttribute (name);
        if (text.isNotEmpty())
            *field = (std::uint32_t) text.getHexValue32();
    }
}

void GlobalSettingsStore::readRendering (const juce::XmlElement& e)
{
    gpuRenderer = e.getStringAttribute ("gpuRenderer");
    gpuCrashGuardState = e.getStringAttribute ("gpuCrashGuardState", "idle");
    gpuDriverInfo = e.getStringAttribute ("gpuDriverInfo");

    // Names the renderer settings had before the renderer choice was generalised.
    if (gpuRenderer.isEmpty())
    {
        const auto legacyMode = e.getStringAttribute ("openGLMode");
        if (legacyMode == "Enabled")
            gpuRenderer = "OpenGL";
        else if (legacyMode == "Disabled")
            gpuRenderer = "Software";
    }
    if (gpuCrashGuardState == "idle" && e.getStringAttribute ("openGLCrashGuardState").isNotEmpty())
        gpuCrashGuardState = e.getStringAttribute ("openGLCrashGuardState");
    if (gpuDriverInfo.isEmpty() && e.getStringAttribute ("openGLDriverInfo").isNotEmpty())
        gpuDriverInfo = e.getStringAttribute ("openGLDriverInfo");
}

bool GlobalSettingsStore::save()
{
    if (! shuttingDown)
        savedExplicitly = true;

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
    if (! settingsFolder.isDirectory())
        return reportSaveResult (false);

    auto root = parseSettingsFile (settingsFile);
    if (root != nullptr && ! isNamed (*root, "GlobalSettings"))
        root.reset();
    if (root == nullptr)
    {
        root = std::make_unique<juce::XmlElement> ("GlobalSettings");
        root->setAttribute ("version", "1");
    }

    root->setAttribute ("pluginName", pluginName);
    writeSections (*root);
    return reportSaveResult (AtomicFileWriter::writeXml (settingsFile, *root));
}

void GlobalSettingsStore::writeSections (juce::XmlElement& root) const
{
    auto& meters = sectionOf (root, "Meters");
    setOrRemove (meters, "ballisticsPreset", ballisticsPreset);
    setOrRemove (meters, "dbRangePreset", dbRangePreset);
    setOrRemove (meters, "peakBehavior", peakBehavior);

    auto& oversampling = sectionOf (root, "Oversampling");
    setOrRemove (oversampling, "filterType", filterType);
    oversampling.setAttribute ("defaultFactor", defaultFactor);
    oversampling.setAttribute ("offlineRenderFactor", offlineRenderFactor.load());
    setOrRemove (oversampling, "offlineRenderFilterType", offlineRenderFilterType);

    auto& general = sectionOf (root, "General");
    general.setAttribute ("defaultZoom", (double) defaultZoom);
    general.setAttribute ("zantheon3DLookMode", zantheon3DLookMode);
    general.setAttribute ("zantheon3DFrameCap", zantheon3DFrameCap);
    general.setAttribute ("zantheon3DPerspective", (double) zantheon3DPerspective);
    general.removeAttribute ("zantheon3DTimeOfDay");
    general.removeAttribute ("zantheon3DBloom");
    general.removeAttribute ("zantheon3DDayMode");
    general.setAttribute ("sliderSensitivity", sliderSensitivity);
    general.setAttribute ("sliderSensitivityScheme", "percent");
    general.setAttribute ("resetAutoGainOnPresetLoad", resetAutoGainOnPresetLoad ? "1" : "0");

    auto& colours = sectionOf (root, "Colors");
    const std::pair<const char*, std::uint32_t> colourFields[] = {
        { "accentPrimary", accentPrimary },
        { "accentSecondary", accentSecondary },
        { "textBody", textBody },
        { "backgroundGradientBottom", backgroundGradientBottom },
    };
    for (const auto& [name, value] : colourFields)
        setOrRemove (colours, name, value != 0 ? colourText (value) : juce::String());

    auto& rendering = sectionOf (root, "Rendering");
    rendering.removeAttribute ("openGLMode");
    rendering.removeAttribute ("openGLCrashGuardState");
    rendering.removeAttribute ("openGLDriverInfo");
    setOrRemove (rendering, "gpuRenderer", gpuRenderer);
    rendering.setAttribute ("gpuCrashGuardState", gpuCrashGuardState);
    setOrRemove (rendering, "gpuDriverInfo", gpuDriverInfo);
}

bool GlobalSettingsStore::reportSaveResult (bool success)
{
    if (success)
    {
        existingFileRejected = false;
        return true;
    }
    if (shuttingDown || ! errorCallback)
        return false;
    if (saveFailureReported.exchange (true))
        return false;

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
