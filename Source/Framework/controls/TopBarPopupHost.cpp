/*
 * Static helpers for top-bar popups. They place a popup as a separate desktop window under its
 * button, tell whether a screen click belongs to that popup or its button, and flag the button's
 * open state for painting.
 */
#include "TopBarPopupHost.h"

#include "look-and-feels/ParentZoom.h"

float TopBarPopupHost::zoomOf (const juce::Component& component)
{
    return getParentZoom (component.getParentComponent());
}

void TopBarPopupHost::openBelow (juce::Component& popup, const juce::Component& button, int width, int height)
{
    popup.addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowHasDropShadow);
    const auto buttonOnScreen = button.getScreenBounds();
    popup.setBounds (buttonOnScreen.getX(), buttonOnScreen.getBottom(), width, height);
    popup.setVisible (true);
    popup.setAlwaysOnTop (true);
    popup.toFront (true);
    popup.grabKeyboardFocus();
    // The constrainer is cleared only after addToDesktop has created the peer, so the window's
    // size is not limited by one.
    if (auto* peer = popup.getPeer())
        peer->setConstrainer (nullptr);
}

bool TopBarPopupHost::isInside (juce::Point<int> screenPosition, const juce::Component& popup, const juce::Component& button)
{
    return popup.getScreenBounds().contains (screenPosition) || button.getScreenBounds().contains (screenPosition);
}

void TopBarPopupHost::setMenuOpen (juce::Component& button, bool open)
{
    // The flag lives in the button's property set; the repaint makes the new state show at once.
    button.getProperties().set ("menuOpen", open);
    button.repaint();
}
