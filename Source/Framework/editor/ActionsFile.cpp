#include "ActionsFile.h"

#include "ActionManager.h"
#include "theme/EmbeddedResource.h"
#include "theme/ThemeText.h"

namespace Actions
{
    void loadActionsFile (ActionManager& manager, const juce::String& themeFilePath)
    {
        juce::String text;
        const juce::File themeFile (juce::File::isAbsolutePath (themeFilePath) ? juce::File (themeFilePath) : juce::File());
        if (themeFilePath.isNotEmpty() && themeFile.existsAsFile())
        {
            // Only regular files of a bounded size, as for the theme itself.
            if (! Theme::ThemeText::loadRegularFile (themeFile.getSiblingFile ("Actions.json"), text))
                text.clear();
        }
        else
        {
            const auto resource = Theme::EmbeddedResource::find ("Actions_json");
            if (resource.exists())
                text = resource.asUTF8Text();
        }

        if (text.isEmpty())
            return;

        // Screened for nesting depth before JUCE's recursive parser sees it.
        const auto parsed = Theme::ThemeText::parseJson (text);
        if (parsed.isObject())
            manager.loadActions (parsed);
    }
}
