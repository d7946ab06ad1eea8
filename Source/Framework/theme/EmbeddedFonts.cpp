#include "EmbeddedFonts.h"

#include "EmbeddedResource.h"

namespace Theme
{
namespace
{
    /** The two faces, released when JUCE's GUI shuts down rather than by a static destructor
        at exit: by then JUCE's leak counters of the glyphs they cached may already be gone
        and would report them. Made again if used after a shutdown. Thread-safe. */
    class EmbeddedTypefaces : private juce::DeletedAtShutdown
    {
    public:
        ~EmbeddedTypefaces() override { clearSingletonInstance(); }

        juce::Typeface::Ptr get (bool bold)
        {
            const juce::ScopedLock lock (mutex);
            auto& typeface = bold ? interBold : interRegular;
            if (! made[bold ? 1 : 0])
            {
                typeface = EmbeddedResource::find (bold ? EmbeddedFonts::interBoldResource
                                                        : EmbeddedFonts::interRegularResource).createTypeface();
                made[bold ? 1 : 0] = true;
            }
            return typeface;
        }

        JUCE_DECLARE_SINGLETON (EmbeddedTypefaces, false)

    private:
        juce::CriticalSection mutex;
        juce::Typeface::Ptr interRegular, interBold;
        bool made[2] = { false, false };
    };

    JUCE_IMPLEMENT_SINGLETON (EmbeddedTypefaces)
} // namespace

juce::Typeface::Ptr EmbeddedFonts::interRegular()
{
    return EmbeddedTypefaces::getInstance()->get (false);
}

juce::Typeface::Ptr EmbeddedFonts::interBold()
{
    return EmbeddedTypefaces::getInstance()->get (true);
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
