#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor zoom seen from a component: the "currentZoom" property of the component or of
    its nearest ancestor that has one; 1.0 when none has it (and for null). */
float getParentZoom (const juce::Component* component);

/** Whether the zoom corner is being dragged: the "isDraggingZoom" property of the nearest
    component up the chain that has one (a false value hides a true one further up). */
bool isParentZoomDragging (const juce::Component* component);
