#include "EmbeddedFonts.h"

#include "EmbeddedResource.h"

#include <mutex>

namespace Theme
{
    namespace
    {
        /** The two faces, made on first use and released with JUCE's other shutdown objects: a
            typeface kept in a static past JUCE's shutdown (and past the glyphs drawn with it) is
            counted as leaked when a host unloads the plug-in. Made again if asked for later. */
        class EmbeddedTypefaces : private juce::DeletedAtShutdown
        {
        public:
            static juce::Typeface::Ptr get (bool bold)
            {
                const std::lock_guard<std::mutex> lock (mutex);
                // Typefaces are made on the message thread only; elsewhere only found.
                if (instance == nullptr && EmbeddedResource::isTypefaceThread())
                    instance = new EmbeddedTypefaces();
                if (instance == nullptr)
                    return {};
                return bold ? instance->bold : instance->regular;
            }

        private:
            EmbeddedTypefaces()
                : regular (EmbeddedResource::find (EmbeddedFonts::interRegularResource).createTypeface()),
                  bold (EmbeddedResource::find (EmbeddedFonts::interBoldResource).createTypeface())
            {
            }

            ~EmbeddedTypefaces() override
            {
                const std::lock_guard<std::mutex> lock (mutex);
                instance = nullptr;
            }

            const juce::Typeface::Ptr regular, bold;
            static inline std::mutex mutex;
            static inline EmbeddedTypefaces* instance = nullptr;
        };
    }

    juce::Typeface::Ptr EmbeddedFonts::interRegular() { return EmbeddedTypefaces::get (false); }
    juce::Typeface::Ptr EmbeddedFonts::interBold()    { return EmbeddedTypefaces::get (true); }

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
}
