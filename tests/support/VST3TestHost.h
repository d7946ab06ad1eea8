#pragma once

// Loads the built Vyr.vst3 through JUCE's own VST3 hosting, as a host application would.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <memory>

namespace VST3TestHost
{
    /** While alive, lets through the one assertion JUCE's host raises when a JUCE plug-in on
        Linux asks for a restart (latency, parameters) from the plug-in's own message thread,
        which JUCE's host handles by deferring it to its message thread. Every other
        assertion still reaches the previous logger, which fails the test. */
    class ToleratePluginThreadRestarts : private juce::Logger
    {
    public:
        ToleratePluginThreadRestarts() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
        ~ToleratePluginThreadRestarts() override { juce::Logger::setCurrentLogger (previous); }

    private:
        void logMessage (const juce::String& message) override
        {
            if (message.startsWith ("JUCE Assertion failure in juce_VST3PluginFormat.cpp")
                && restartComponentAssertion().contains (message.fromLastOccurrenceOf (":", false, false).getIntValue()))
                return;
            if (previous != nullptr)
                previous->writeToLog (message);
        }

        // JUCE_ASSERT_MESSAGE_THREAD in VST3HostContext::restartComponent of Debian's JUCE 7.0.5.
        static juce::Array<int> restartComponentAssertion() { return { 3635 }; }

        juce::Logger* previous;
    };

    inline juce::File bundle()
    {
        return juce::File (VYR_VST3_BUNDLE);
    }

    /** The plug-in's description as a host scan reports it, or nullptr. */
    inline std::unique_ptr<juce::PluginDescription> describe()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle().getFullPathName());
        if (found.isEmpty())
            return nullptr;
        return std::make_unique<juce::PluginDescription> (*found.getFirst());
    }

    /** A new instance (message thread); fails the calling test when loading fails. */
    inline std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 44100.0, int blockSize = 512)
    {
        const auto description = describe();
        if (description == nullptr)
            return nullptr;

        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
        if (instance == nullptr)
            ADD_FAILURE() << "loading " << bundle().getFullPathName() << " failed: " << error;
        return instance;
    }

    /** Lets the plug-in's asynchronous host notifications (latency, parameters) arrive. */
    inline void pumpMessages (int milliseconds = 200)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* parameter : instance.getParameters())
            if (parameter->getName (256) == name)
                return parameter;
        return nullptr;
    }

    /** The program names the plug-in lists through the VST3 unit interface (JUCE's host shows
        a program list only when it holds more than one program). */
    inline juce::StringArray programNames (juce::AudioPluginInstance& instance)
    {
        struct ComponentFinder : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* component = nullptr;
        } finder;
        instance.getExtensions (finder);

        juce::StringArray names;
        Steinberg::Vst::IUnitInfo* units = nullptr;
        if (finder.component == nullptr
            || finder.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units) != Steinberg::kResultOk)
            return names;

        for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
        {
            Steinberg::Vst::ProgramListInfo info {};
            if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
                continue;
            for (Steinberg::int32 p = 0; p < info.programCount; ++p)
            {
                Steinberg::Vst::String128 name {};
                if (units->getProgramName (info.id, p, name) == Steinberg::kResultOk)
                    names.add (juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) name)));
            }
        }
        units->release();
        return names;
    }
}
