/*
 * The plug-in processor registers parameters in a fixed order: oversampling choices, the DSP
 * graph's parameters through the bridge, then the LUFS auto gain trio. It then builds the preset
 * manager and settings store, binds the auto gain sync, applies stored oversampling defaults and
 * loads the default preset. The oversampling and auto gain parameters are excluded from presets,
 * so preset loads never change them. Filter choices are indexed so that a choice index is also the
 * engine's filter type.
 */
#include "FrameworkProcessor.h"

#include "editor/FrameworkEditor.h"

#include "OversamplingFilterNames.h"
#include "PluginDataFolder.h"
#include "Product/ProductIdentity.h"
#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"

namespace
{
    // Index 1 in oversamplingFilterNames, used both as the choice's initial index and as the
    // fallback for an unknown stored name.
    constexpr int defaultFilterType = 1; // "Minimum Phase"

    // Inverse of getOversamplingFactor: 8 gives choice index 3, and an unsupported factor such as
    // 3 or 32 falls back to index 0, "None".
    int oversamplingIndexForFactor (int factor)
    {
        switch (factor)
        {
            case 2: return 1;
            case 4: return 2;
            case 8: return 3;
            case 16: return 4;
            default: return 0;
        }
    }

    // setValueNotifyingHost takes a normalised value; with five choices, index 2 converts to 0.5.
    void setChoiceNotifyingHost (juce::AudioParameterChoice& parameter, int index)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) index));
    }
}

// Nineteen entries, so a choice index equals the engine filter type. Only indices 1, 8, 11, 13 and
// 17 hold real filters; the rest are placeholders that keep the indices aligned.
juce::StringArray FrameworkProcessor::oversamplingFilterNames()
{
    juce::StringArray names;
    for (int i = 0; i < 19; ++i)
        names.add ("Reserved" + juce::String (i));
    names.set (1, "Minimum Phase");
    names.set (8, "Linear Phase Smooth");
    names.set (11, "Linear Phase Standard");
    names.set (13, "Linear Phase Steep");
    names.set (17, "FFT Linear (High Latency)");
    return names;
}

int FrameworkProcessor::filterTypeForName (const juce::String& name)
{
    return oversamplingFilterIndexForName (name).value_or (-1);
}

FrameworkProcessor::BusesProperties FrameworkProcessor::createBusesProperties()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

// The graph must be initialised before the bridge reads its parameters. The settings store must
// exist before applyStoredOversamplingSettings reads it, and both exclusions are in place before
// loadDefaultPreset runs.
FrameworkProcessor::FrameworkProcessor()
    : juce::AudioProcessor (createBusesProperties()),
      parameterBridge (*this)
{
    dspProcessor = std::make_unique<DSPGraphProcessor>();

    addOwnOversamplingParameters();

    dspProcessor->initialize();

    parameterBridge.createParameters (*dspProcessor);
    addAutoGainParameters();

    const auto dataFolder = PluginDataFolder::locate (ProductIdentity::makerName, ProductIdentity::pluginName);

    presetManager = std::make_unique<PresetManager> (*this, dataFolder.getChildFile ("Presets"),
                                                     ProductIdentity::pluginName, ProductIdentity::version);
    presetManager->excludedParameterIDs.insert ({ "lufsAutoGain_manualGain", "lufsAutoGain_autoGain", "lufsAutoGain_speed" });

    bindAutoGainSync();
    presetManager->onPresetLoaded = [this] { handlePresetLoaded(); };

    settingsStore = std::make_unique<GlobalSettingsStore> (dataFolder.getChildFile ("Settings"), ProductIdentity::pluginName);
    presetManager->excludedParameterIDs.insert ({ "oversampling", "oversamplingFilterType" });

    applyStoredOversamplingSettings();

    presetManager->loadDefaultPreset();
    presetManager->setUndoManager (&undoManager);
}

FrameworkProcessor::~FrameworkProcessor()
{
    // Members go in reverse order of declaration; the sync leaves its parameters first.
    autoGainParamSync.unbind();
}

void FrameworkProcessor::addOwnOversamplingParameters()
{
    oversamplingParameter = new juce::AudioParameterChoice (juce::ParameterID { "oversampling", 0 }, "Oversampling",
                                                            juce::StringArray { "None", "2x", "4x", "8x", "16x" }, 0);
    addParameter (oversamplingParameter);

    oversamplingFilterParameter = new juce::AudioParameterChoice (juce::ParameterID { "oversamplingFilterType", 0 },
                                                                  "Oversampling Filter", oversamplingFilterNames(),
                                                                  defaultFilterType);
    addParameter (oversamplingFilterParameter);
}

void FrameworkProcessor::addAutoGainParameters()
{
    const juce::NormalisableRange<float> gainRange (-20.0f, 20.0f, 0.0f, 1.0f);
    const auto dB = juce::AudioParameterFloatAttributes().withLabel ("dB");

    manualGainParameter = new juce::AudioParameterFloat (juce::ParameterID { "lufsAutoGain_manualGain", 0 },
                                                         "LUFS Manual Gain", gainRange, 0.0f, dB);
    addParameter (manualGainParameter);

    autoGainParameter = new juce::AudioParameterFloat (juce::ParameterID { "lufsAutoGain_autoGain", 0 },
                                                       "LUFS Auto Gain Correction", gainRange, 0.0f, dB);
    addParameter (autoGainParameter);

    autoGainSpeedParameter = new juce::AudioParameterChoice (juce::ParameterID { "lufsAutoGain_speed", 0 },
                                                             "LUFS Measurement Speed",
                                                             juce::StringArray { "Integrated", "Short-term", "Momentary" }, 1);
    addParameter (autoGainSpeedParameter);
}

void FrameworkProcessor::bindAutoGainSync()
{
    // The sync is bound only when the processor is a graph with an auto gain unit; otherwise the
    // three parameters stay unbound.
    auto* graph = dynamic_cast<DSPGraphProcessor*> (dspProcessor.get());
    if (graph == nullptr || graph->lufsAutoGainDSP == nullptr)
        return;

    autoGainParamSync.bind (&graph->lufsAutoGainDSP->engine, manualGainParameter, autoGainParameter, autoGainSpeedParameter);
}

void FrameworkProcessor::applyStoredOversamplingSettings()
{
    setChoiceNotifyingHost (*oversamplingParameter, oversamplingIndexForFactor (settingsStore->defaultFactor));

    // An empty stored name leaves the choice at Minimum Phase; an unrecognised name also falls
    // back to it.
    if (settingsStore->filterType.isNotEmpty())
    {
        const int type = filterTypeForName (settingsStore->filterType);
        setChoiceNotifyingHost (*oversamplingFilterParameter, type >= 0 ? type : defaultFilterType);
    }
}

void FrameworkProcessor::handlePresetLoaded()
{
    // Gains reset to 0 dB only when the setting asks for it, and a parameter already at 0 is left
    // alone to spare a host notification.
    if (settingsStore == nullptr || ! settingsStore->resetAutoGainOnPresetLoad)
        return;

    for (auto* parameter : { manualGainParameter, autoGainParameter })
        if (parameter->get() != 0.0f)
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (0.0f));
}

const juce::String FrameworkProcessor::getName() const
{
    return ProductIdentity::pluginName;
}

juce::AudioProcessorEditor* FrameworkProcessor::createEditor()
{
    return new FrameworkEditor (*this);
}

// Accepts exactly one input and one output bus in stereo to stereo, mono to mono or mono to
// stereo; stereo to mono is rejected.
bool FrameworkProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.size() != 1 || layouts.outputBuses.size() != 1)
        return false;

    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    return (in == stereo && out == stereo) || (in == mono && out == mono) || (in == mono && out == stereo);
}

int FrameworkProcessor::getOversamplingFactor() const
{
    if (oversamplingParameter == nullptr)
        return 1;

    switch (oversamplingParameter->getIndex())
    {
        case 1: return 2;
        case 2: return 4;
        case 3: return 8;
        case 4: return 16;
        default: return 1;
    }
}

int FrameworkProcessor::getOversamplingFilterType() const
{
    // While rendering offline, a non-negative offline index from the settings overrides the
    // choice; a negative one means no override.
    if (isNonRealtime() && settingsStore != nullptr)
    {
        const int offlineType = settingsStore->getOfflineRenderFilterIndex();
        if (offlineType >= 0)
            return offlineType;
    }

    return oversamplingFilterParameter != nullptr ? oversamplingFilterParameter->getIndex() : 0;
}

// The answer is the bridge's theme key for the id; ids the bridge never recorded, such as the
// oversampling and auto gain parameters, give nullopt.
std::optional<juce::String> FrameworkProcessor::findParameterMetadata (const juce::String& parameterID) const
{
    const auto& keys = parameterBridge.getParameterThemeKeys();
    if (const auto it = keys.find (parameterID); it != keys.end())
        return it->second;
    return std::nullopt;
}

// The answer is the bridge's recorded kind, such as "switch" or "slotGeneric"; unrecorded ids give
// nullopt.
std::optional<juce::String> FrameworkProcessor::findParameterStyle (const juce::String& parameterID) const
{
    const auto& kinds = parameterBridge.getParameterKinds();
    if (const auto it = kinds.find (parameterID); it != kinds.end())
        return it->second;
    return std::nullopt;
}

// The plug-in's entry point for the format wrappers.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new FrameworkProcessor();
}
