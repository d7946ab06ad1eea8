#include "EmbeddedFonts.h"

#include "EmbeddedResource.h"

#include <map>

#include <mutex>

namespace Theme
{
namespace
{
    /** The two faces, made once each and kept until JUCE shuts down: JUCE's leak detector
        counts a typeface (and its glyphs) still alive when a host unloads the plug-in or a
        program ends. Asked for again after that, they are made again. Any thread. */
    class EmbeddedTypefaces : private juce::DeletedAtShutdown
    {
    public:
        static juce::Typeface::Ptr get (const char* resourceName)
        {
            const std::lock_guard<std::mutex> lock (mutex());
            if (current == nullptr)
                current = new EmbeddedTypefaces();
            auto& slot = current->faces[resourceName];
            if (! slot.made)
            {
                slot.face = EmbeddedResource::find (resourceName).createTypeface();
                slot.made = true;
            }
            return slot.face;
        }

    private:
        EmbeddedTypefaces() = default;
        ~EmbeddedTypefaces() override
        {
            const std::lock_guard<std::mutex> lock (mutex());
            current = nullptr;
        }

        static std::mutex& mutex()
        {
            static std::mutex instance;
            return instance;
        }

        struct Slot
        {
            juce::Typeface::Ptr face;
            bool made = false;
        };

        std::map<juce::String, Slot> faces;
        static inline EmbeddedTypefaces* current = nullptr;
    };
} // namespace

juce::Typeface::Ptr EmbeddedFonts::interRegular()
{
    return EmbeddedTypefaces::get (interRegularResource);
}

juce::Typeface::Ptr EmbeddedFonts::interBold()
{
    return EmbeddedTypefaces::get (interBoldResource);
}

juce::String EmbeddedFonts::lastResortFamily()
{
    static const juce::String family = []
    {
        const juce::String wanted ("Comic Sans MS");
        return juce::Font::findAllTypefaceNames().contains (wanted) ? wanted
                                                                     : juce::Font::getDefaultSansSerifFontName();
    }();
    return family;
}

juce::Font EmbeddedFonts::lastResort (float height, int styleFlags)
{
    return juce::Font (lastResortFamily(), height, styleFlags);
}
} // namespace Theme
