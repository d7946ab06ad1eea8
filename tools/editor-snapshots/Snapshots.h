#pragma once

// The editor's pictures, rendered without a display: each shot paints a piece of the editor
// into an image the way the screen would show it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

struct Snapshot
{
    juce::String fileName;                 // PNG file in the output folder
    std::function<juce::Image()> render;
};

/** The editor window's shots: the whole editor at zoom 0.5, 1.0, 1.5 and 3.0, the loading
    screen, the theme-error screen and each modal over the built editor (update, GPU disabled,
    about). */
std::vector<Snapshot> editorSnapshots();

/** The global settings window, one shot per tab, filled from the default settings. */
std::vector<Snapshot> settingsSnapshots();

/** The top bar's loudness and A/B popups, at zoom 1.0 (and the loudness one at 1.5). */
std::vector<Snapshot> popupSnapshots();

/** What the default actions add: the about box and the panel links as hovered. */
std::vector<Snapshot> actionSnapshots();

/** A picture shows something: it is valid and has more than a handful of colours. */
bool isBlank (const juce::Image& image);
