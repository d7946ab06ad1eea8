#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

namespace Theme
{
    /** The process-wide table of shared look-and-feels by name (exact, case-sensitive).
        Created with the built-in set on first use; components only point at its instances,
        so per-component state lives in the looks' own caches. It lives until JUCE's GUI
        shuts down (when no editor can remain), so no look outlives JUCE or shows up as a
        leak; a later use builds it afresh. Message thread. */
    class LookAndFeelRegistry : private juce::DeletedAtShutdown
    {
    public:
        using Registration = std::function<void (const juce::String&, std::unique_ptr<juce::LookAndFeel>)>;

        ~LookAndFeelRegistry() override;

        /** The registry, built with the built-in looks on the first call (thread-safe). */
        JUCE_DECLARE_SINGLETON (LookAndFeelRegistry, false)

        /** Gives the component the look registered under the name and, for a slider, the
            interaction mode the name implies. False for a null component or an empty or
            unregistered name, which leaves the component as it was. */
        static bool applyLookAndFeel (juce::Component* component, const juce::String& lookAndFeelName);

        /** Inserts, or replaces (and then deletes) the instance under the name. */
        void registerLookAndFeel (const juce::String& name, std::unique_ptr<juce::LookAndFeel> lookAndFeel);

        juce::LookAndFeel* find (const juce::String& name) const;

        /** Registered names in the table's order. */
        juce::StringArray getNames() const;

    private:
        LookAndFeelRegistry();

        static void applySliderMode (juce::Slider& slider, const juce::String& name);

        std::map<juce::String, std::unique_ptr<juce::LookAndFeel>> lookAndFeels;

        JUCE_DECLARE_NON_COPYABLE (LookAndFeelRegistry)
    };

    /** Creates the built-in looks in their fixed order and hands each with its name on. */
    void registerBuiltInLookAndFeels (LookAndFeelRegistry::Registration registration);
}

/** Drops the per-component state the shared looks keep (style caches, hover listeners);
    called when an editor closes. Listeners are dropped only for the editor root and the
    components inside it (for every component when the root is null), so other open editors
    keep theirs. The looks and their palette colours stay. */
void clearLookAndFeelCaches (const juce::Component* editorRoot = nullptr);
