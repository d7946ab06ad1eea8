#pragma once

#include <juce_core/juce_core.h>

namespace Actions
{
    class ActionManager;

    /** Loads the actions for the theme in use: "Actions.json" beside the theme file when the
        theme came from a file (and only from there: a theme folder without one has no actions),
        else the compiled-in "Actions_json". A file that is missing, not a regular file, too
        large, not valid JSON or not an object loads nothing, silently. */
    void loadActionsFile (ActionManager& manager, const juce::String& themeFilePath);
}
