#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace GUIComponents
{
    /** A display component's style: the entry named after the component ("default" when it has
        no name), else the entry "default", else a record with nothing set. */
    template <typename Style>
    Style findStyleEntry (const std::map<juce::String, Style>& section, const juce::String& componentName)
    {
        const auto name = componentName.isEmpty() ? juce::String ("default") : componentName;
        if (auto found = section.find (name); found != section.end())
            return found->second;
        if (auto found = section.find ("default"); found != section.end())
            return found->second;
        return {};
    }
}
