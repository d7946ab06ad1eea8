#include "FrameworkProcessor.h"

#include "CustomDSPStateTree.h"
#include "StateBlob.h"
#include "UntrustedXml.h"
#include "dsp-engine/LUFSAutoGainAdvancedDSP.h"

namespace
{
    /** True when a piece of the path is "." or "..". We store full, resolved paths only; JUCE
        resolves such pieces itself, and "/../x" climbs above the root into a relative path
        that JUCE asserts on and then takes from the working folder. */
    bool hasDotPieces (const juce::String& path)
    {
        juce::StringArray pieces;
        pieces.addTokens (path, "/\\", {});
        return pieces.contains (".") || pieces.contains ("..");
    }

    /** A stored path that is safe to rebuild a juce::File from on this system. */
    bool isPlainAbsolutePath (const juce::String& path)
    {
        if (hasDotPieces (path))
            return false;
       #if JUCE_WINDOWS
        return (path.length() >= 3 && juce::CharacterFunctions::isLetter (path[0]) && path[1] == ':'
                && (path[2] == '\\' || path[2] == '/'))
               || path.startsWith ("\\\\");
       #else
        return path.startsWithChar ('/');
       #endif
    }

    /** The preset file a restored path may name. Only an existing ".preset" file is taken,
        since the user's next "Save" overwrites the current file: a damaged or crafted blob
        must not point that at some other file. */
    juce::File restorablePresetFile (const juce::String& path)
    {
        if (! isPlainAbsolutePath (path))
            return {};
        const juce::File file (path);
        return file.existsAsFile() && file.hasFileExtension (".preset") ? file : juce::File();
    }
}

void FrameworkProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    StateBlobExtras extras;

    juce::ValueTree customState ("CustomDSPState");
    saveCustomState (customState);
    if (customState.getNumChildren() > 0)
        if (const auto xml = customState.createXml())
            extras.customStateXml = xml->toString();

    extras.presetName = presetManager != nullptr ? presetManager->getCurrentPresetName() : juce::String ("Default");
    if (presetManager != nullptr)
    {
        const auto file = presetManager->getCurrentPresetFile();
        if (file != juce::File() && file.existsAsFile())
            extras.presetPath = file.getFullPathName();
    }

    extras.zoom = zoomToSave();

    StateBlobWriter::write (getParameters(), extras, destData);
}

void FrameworkProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    beginStateRestore();
    const juce::ScopeGuard endRestore { [this] { endStateRestore(); } };

    const auto restored = StateBlobReader::restore (getParameters(), data, sizeInBytes);

    if (restored.customStateXml.has_value())
        restoreCustomStateFromXml (*restored.customStateXml);
    if (restored.presetName.has_value())
        restorePreset (*restored.presetName, restored.presetPath);
    if (restored.zoom.has_value())
        editorZoom.store (*restored.zoom);

    // The restored auto-gain applies at the next block, without a ramp from the old one.
    if (restored.version == 5 || restored.version == 6)
        requestAutoGainSnap();
}

float FrameworkProcessor::zoomToSave() const
{
    const auto zoom = editorZoom.load();
    if (zoom > 0.0f)
        return zoom;
    return settingsStore != nullptr ? settingsStore->defaultZoom : 1.0f;
}

void FrameworkProcessor::restoreCustomStateFromXml (const juce::String& xmlText)
{
    const auto tree = UntrustedXml::parseTree (xmlText);
    if (tree.isValid())
        restoreCustomState (tree);
}

void FrameworkProcessor::restorePreset (const juce::String& name, const juce::String& path)
{
    if (name.isNotEmpty() && presetManager != nullptr)
        presetManager->setCurrentPreset (name, restorablePresetFile (path));
}

void FrameworkProcessor::requestAutoGainSnap()
{
    if (auto* graph = dynamic_cast<DSPGraphProcessor*> (dspProcessor.get()))
        if (graph->lufsAutoGainDSP != nullptr)
            graph->lufsAutoGainDSP->engine.snapGainRequested.store (true);
}

juce::ValueTree FrameworkProcessor::getNodeLayout() const
{
    const std::lock_guard<std::mutex> lock (nodeLayoutLock);
    return nodeLayout.createCopy();
}

void FrameworkProcessor::setNodeLayout (const juce::ValueTree& layout)
{
    auto copy = layout.createCopy();
    const std::lock_guard<std::mutex> lock (nodeLayoutLock);
    nodeLayout = std::move (copy);
}

void FrameworkProcessor::saveCustomState (juce::ValueTree& parent)
{
    CustomDSPStateTree::save (getNodeLayout(), dspProcessor != nullptr ? &dspProcessor->getDSPMap() : nullptr, parent);
}

void FrameworkProcessor::restoreCustomState (const juce::ValueTree& parent)
{
    juce::ValueTree restoredLayout; // stays invalid when the state holds no layout
    CustomDSPStateTree::restore (restoredLayout, dspProcessor != nullptr ? &dspProcessor->getDSPMap() : nullptr, parent);
    if (restoredLayout.isValid())
    {
        const std::lock_guard<std::mutex> lock (nodeLayoutLock);
        nodeLayout = std::move (restoredLayout);
    }
}

void FrameworkProcessor::beginStateRestore()
{
    restoreBracket.begin();
}

void FrameworkProcessor::endStateRestore()
{
    restoreBracket.end();
}
