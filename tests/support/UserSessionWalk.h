#pragma once

// A user's session with the plug-in's editor on the test display: the zoom keys down to the
// smallest zoom, up to the largest and back; the global settings window opened from the gear's
// menu ("Global Settings..."), a click on each tab of its sidebar, a click on the dimmed editor
// behind it to close it. Positions are the default theme's and the window's own layout; what
// each step shows is read back from X.

#include "ScreenUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace UserSessionWalk
{
    inline const std::vector<std::string>& tabNames()
    {
        static const std::vector<std::string> names { "General", "Color Palette", "Meters", "Oversampling",
                                                      "Display",  "Updates",       "Help",   "About" };
        return names;
    }

    constexpr int windowWidth = 500, windowHeight = 400;

    /** Where a click changes nothing in the 836 x 450 editor: the gap between the left-hand
        groups and the degradation group. On screen up to zoom 3.0 with the editor near the
        screen's top-left corner. */
    constexpr ScreenUser::Point neutralPoint { 306, 130 };

    /** The gear: the top bar's right-most button in the default theme (36 px square, 10 px
        from the right edge, centred in the 62 px bar). */
    constexpr ScreenUser::Point gearButton { 808, 31 };

    inline ScreenUser::Point onScreen (ScreenUser::Point editorOrigin, ScreenUser::Point inEditor, float zoom = 1.0f)
    {
        return { editorOrigin.x + (int) ((float) inEditor.x * zoom), editorOrigin.y + (int) ((float) inEditor.y * zoom) };
    }

    /** Copies of a key, for zooming to a limit in one go. */
    inline std::vector<std::string> repeated (const std::string& key, int count)
    {
        return std::vector<std::string> ((size_t) count, key);
    }

    /** From zoom 1.0 with the zoom keys: 50 % (418 x 225), 300 % (2508 x 1350) and back to 100 %,
        each checked with hasSize (width, height) of the editor and of the host's window. */
    inline void zoomToBothLimitsAndBack (ScreenUser& user, const std::function<ScreenUser::Point()>& editorOrigin,
                                         const std::function<bool (int, int)>& hasSize, const std::function<int()>& width)
    {
        // Each step's keys are pressed once the editor has the keyboard focus, which the window
        // manager and the plug-in hand over in their own time after a click (pressed again if
        // they were lost: an extra step stops at the limit all the same).
        constexpr int retryMs = 500;
        EXPECT_TRUE (user.pressUntil (onScreen (editorOrigin(), neutralPoint), { "ctrl+minus" }, [&] { return width() < 836; }, retryMs));
        EXPECT_TRUE (user.pressUntil (onScreen (editorOrigin(), neutralPoint, 0.9f), repeated ("ctrl+minus", 4),
                                      [&] { return hasSize (418, 225); }, retryMs))
            << "at 50 %: " << width();
        EXPECT_TRUE (user.pressUntil (onScreen (editorOrigin(), neutralPoint, 0.5f), repeated ("ctrl+equal", 25),
                                      [&] { return hasSize (2508, 1350); }, retryMs))
            << "at 300 %: " << width();
        EXPECT_TRUE (user.pressUntil (onScreen (editorOrigin(), neutralPoint, 3.0f), { "ctrl+0" }, [&] { return hasSize (836, 450); }, retryMs))
            << "at 100 %: " << width();
    }

    /** The sidebar button the window shows selected: the one whose background (left of its
        text) differs from all the others', which are alike; -1 while none is. */
    inline int selectedTabOnScreen (const ScreenUser& user, Window window)
    {
        std::vector<std::uint32_t> backgrounds;
        for (size_t tab = 0; tab < tabNames().size(); ++tab)
            backgrounds.push_back (user.pixelColour (window, { 8, 20 + 36 * (int) tab + 18 }));
        for (size_t tab = 0; tab < backgrounds.size(); ++tab)
        {
            const auto others = backgrounds[tab == 0 ? 1 : 0];
            bool alone = backgrounds[tab] != others;
            for (size_t i = 0; i < backgrounds.size() && alone; ++i)
                alone = i == tab || backgrounds[i] == others;
            if (alone)
                return (int) tab;
        }
        return -1;
    }

    /** A digest of what the window shows right of its sidebar: the tab's title and content. */
    inline std::uint64_t tabDigest (const ScreenUser& user, Window window)
    {
        constexpr int sidebarWidth = 150;
        return user.pixelDigest (window, windowWidth - sidebarWidth, windowHeight, sidebarWidth, 0);
    }

    /** With the editor at zoom 1.0 at editorOrigin on screen and the keyboard focus in it:
        opens the window from the gear's menu, shows every tab (each must select its sidebar
        button and show a title and content of its own) and closes it again. */
    inline void openShowEveryTabAndClose (ScreenUser& user, ScreenUser::Point editorOrigin)
    {
        Window window = 0;
        const auto shown = [&]
        {
            window = user.findWindow ("Global Settings", windowWidth, windowHeight);
            return window != 0;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (2);
        while (! shown() && std::chrono::steady_clock::now() < deadline)
        {
            // The menu, a window of its own once it shows, takes the keys the editor gets: the
            // second item is "Global Settings...".
            const auto windowsBefore = user.shownTopLevelWindows();
            ScreenUser::click (onScreen (editorOrigin, gearButton));
            user.waitFor ([&] { return user.shownTopLevelWindows().size() > windowsBefore.size(); }, 10000);
            ScreenUser::press ({ "Down", "Down", "Return" });
            if (user.waitFor (shown, 10000))
                break;
            // The keys went elsewhere: a click into the editor closes the menu and focuses it.
            ScreenUser::click (onScreen (editorOrigin, neutralPoint));
            user.idle (300);
        }
        ASSERT_NE (window, 0u) << "the settings window did not open from the gear's menu";

        // It opens on the first tab: what that shows once its picture holds still.
        ASSERT_TRUE (user.waitFor ([&] { return selectedTabOnScreen (user, window) == 0; }))
            << "the settings window shows no " << tabNames()[0] << " tab selected";
        auto previous = user.settledDigest ([&] { return tabDigest (user, window); });
        ASSERT_NE (previous, 0u) << "the settings window shows nothing";

        // Every tab in sidebar order, then back to the first one the window opened on. A tab
        // has shown once its button shows selected and the picture beside the sidebar has
        // changed and holds still.
        std::map<std::uint64_t, std::string> pictures;
        const auto& names = tabNames();
        for (size_t step = 1; step <= names.size(); ++step)
        {
            const auto tab = (int) (step % names.size());
            const auto& name = names[(size_t) tab];
            // Clicked where the window is now (a window manager on a loaded machine may still
            // move it), and again when a click was lost; a second click selects nothing else.
            bool selected = false;
            const auto clickDeadline = std::chrono::steady_clock::now() + std::chrono::minutes (1);
            for (int clicks = 0; ! selected && std::chrono::steady_clock::now() < clickDeadline; ++clicks)
            {
                if (clicks > 0)
                    std::cerr << "a click on " << name << " was lost (" << clicks << ")\n";
                const auto now = user.screenPositionOf (window);
                ScreenUser::click ({ now.x + 75, now.y + 20 + 36 * tab + 18 });
                selected = user.waitFor ([&] { return selectedTabOnScreen (user, window) == tab; }, 10000);
            }
            EXPECT_TRUE (selected) << "a click on " << name << " did not select it";
            const bool changed = user.waitFor ([&] { const auto now = tabDigest (user, window); return now != 0 && now != previous; });
            EXPECT_TRUE (changed) << "the " << name << " tab showed what the tab before it showed";
            if (! selected || ! changed)
                continue;
            const auto picture = user.settledDigest ([&] { return tabDigest (user, window); });
            const auto [same, fresh] = pictures.emplace (picture, name);
            EXPECT_TRUE (fresh) << "the " << name << " tab showed what the " << same->second << " tab showed";
            previous = picture;
        }
        EXPECT_EQ (pictures.size(), names.size()) << "not every tab showed a picture of its own";

        // A click on the dimmed editor, beside where the window is now; again when the click
        // was lost (the window closes once all the same).
        const auto closed = [&] { return user.findWindow ("Global Settings", windowWidth, windowHeight) == 0; };
        const auto closeDeadline = std::chrono::steady_clock::now() + std::chrono::minutes (1);
        for (int clicks = 0; ! closed() && std::chrono::steady_clock::now() < closeDeadline; ++clicks)
        {
            if (clicks > 0)
                std::cerr << "a click on the editor behind the settings window was lost (" << clicks << ")\n";
            const auto now = user.screenPositionOf (window);
            const ScreenUser::Point candidates[] = { { 40, 300 }, { 790, 300 }, { 40, 440 }, { 790, 440 }, { 418, 440 } };
            for (const auto candidate : candidates)
            {
                const auto point = onScreen (editorOrigin, candidate);
                const int frame = 40; // the window manager's decoration around the window
                if (point.x >= now.x - frame && point.x < now.x + windowWidth + frame && point.y >= now.y - frame
                    && point.y < now.y + windowHeight + frame)
                    continue;
                ScreenUser::click (point);
                break;
            }
            user.waitFor (closed, 10000);
        }
        EXPECT_TRUE (closed())
            << "a click on the editor behind did not close the settings window";
    }
}
