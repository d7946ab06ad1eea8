#include "TopBarPopupHost.h"

float TopBarPopupHost::zoomOf (const juce::Component& component)
{
    for (auto* c = component.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (const auto* value = c->getProperties().getVarPointer ("currentZoom"))
            return (float) static_cast<double> (*value);
    return 1.0f;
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
    if (auto* peer = popup.getPeer())
        peer->setConstrainer (nullptr);
}

bool TopBarPopupHost::isInside (juce::Point<int> screenPosition, const juce::Component& popup, const juce::Component& button)
{
    return popup.getScreenBounds().contains (screenPosition) || button.getScreenBounds().contains (screenPosition);
}

void TopBarPopupHost::setMenuOpen (juce::Component& button, bool open)
{
    button.getProperties().set ("menuOpen", open);
    button.repaint();
}
