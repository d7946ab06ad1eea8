#include "BuiltInStrips.h"

#include "theme/EmbeddedResource.h"

#include <juce_events/juce_events.h>

namespace
{
    /** The decoded strips, made on first use and kept until JUCE shuts down. JUCE's image
        cache is not used for them: it keeps a release timer running for as long as anything
        holds a cached image (the looks always do), and that timer then asserts when JUCE is
        shut down from a plug-in host's thread other than the message thread. */
    class StripStore : private juce::DeletedAtShutdown
    {
    public:
        ~StripStore() override  { clearSingletonInstance(); }

        JUCE_DECLARE_SINGLETON (StripStore, false)

        const juce::Image knob = decode ("VyrKnob_png");
        const juce::Image button = decode ("VyrButton_png");

    private:
        StripStore() = default;

        static juce::Image decode (const char* name)
        {
            const auto resource = Theme::EmbeddedResource::find (name);
            return resource.exists() ? juce::ImageFileFormat::loadFrom (resource.data, (size_t) resource.size) : juce::Image();
        }
    };

    JUCE_IMPLEMENT_SINGLETON (StripStore)
}

namespace BuiltInStrips
{
    juce::Image knob()    { return StripStore::getInstance()->knob; }
    juce::Image button()  { return StripStore::getInstance()->button; }
}
