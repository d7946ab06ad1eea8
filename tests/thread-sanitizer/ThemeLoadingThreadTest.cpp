// Two editors opening at once, as a host restoring two instances does: each editor's loader
// reads the embedded theme and decodes its assets on its own task, while the message thread
// keeps painting the first editor from the committed theme and commits each finished load
// in its poll. Built with ThreadSanitizer, which fails the run on any data race; the checks
// at the end catch a load that failed or a listener told off the message thread.

#include "theme/AsyncThemeLoader.h"
#include "theme/ThemeAccessors.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeSource.h"
#include "TsanCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdio>

namespace
{
    using TsanCheck::check;
    using TsanCheck::failures;

    /** A stand-in for the first editor: paints only from the committed theme. */
    class ThemedView : public juce::Component, public Theme::ThemeManager::Listener
    {
    public:
        ThemedView()
        {
            setSize (320, 120);
            Theme::ThemeManager::getInstance().addListener (this);
        }

        ~ThemedView() override { Theme::ThemeManager::getInstance().removeListener (this); }

        void themeChanged() override
        {
            ++changes;
            if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
                offMessageThread = true;
            repaint();
        }

        void paint (juce::Graphics& g) override
        {
            auto& manager = Theme::ThemeManager::getInstance();
            g.fillAll (manager.resolveColour (manager.global.canvasBackground, juce::Colours::black));
            g.setColour (Theme::getLevelNormalColour());
            g.setFont (manager.getFont (manager.global.fontBody));
            g.drawText ("Vyr", getLocalBounds().removeFromTop (40), juce::Justification::centred);
            g.setFont (Theme::getPresetFont());
            g.drawText ("Default", getLocalBounds().removeFromBottom (40), juce::Justification::centred);
            if (auto* logo = manager.assets.findAsset ("SorbelLogo"))
                if (logo->drawable != nullptr)
                    logo->drawable->drawWithin (g, getLocalBounds().toFloat().reduced (40), juce::RectanglePlacement::centred, 1.0f);
        }

        int changes = 0;
        bool offMessageThread = false;
    };
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;

    // The first editor is open with the theme committed.
    check (Theme::initializeThemeSystem(), "the first theme load succeeds");
    ThemedView view;

    constexpr int rounds = 4;
    int commits = 0;
    for (int round = 0; round < rounds; ++round)
    {
        AsyncThemeLoader first, second;
        first.startLoading();
        second.startLoading();

        bool firstCommitted = false, secondCommitted = false;
        while (! (firstCommitted && secondCommitted))
        {
            // The editors' 16 ms polls, and a paint in between.
            std::pair<AsyncThemeLoader*, bool*> polls[] = { { &first, &firstCommitted }, { &second, &secondCommitted } };
            for (auto& [loader, committed] : polls)
            {
                if (! *committed && loader->isFinished())
                {
                    check (loader->succeeded(), "a loader succeeds");
                    check (loader->commitOnMessageThread(), "a finished load commits");
                    *committed = true;
                    ++commits;
                }
            }
            auto image = view.createComponentSnapshot (view.getLocalBounds());
            check (image.isValid(), "the view paints");
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
    }

    check (view.changes == commits, "every commit told the listener once");
    check (! view.offMessageThread, "listeners run on the message thread only");
    check (Theme::ThemeManager::getInstance().assets.findAsset ("SorbelLogo") != nullptr, "the committed theme has its assets");

    if (failures == 0)
        std::printf ("Theme loading threads: %d loads committed, no failure\n", commits);
    return failures == 0 ? 0 : 1;
}
