/*
 * Builds the fixed 500x400 settings window around a GlobalSettingsContent that it holds in a
 * unique_ptr and installs without ownership, so the destructor must detach it before that member
 * is freed. centreOverComponent positions the window over a target, clamped by placeOver into the
 * display's user area. The first paint posts a single deferred raise to the front. The close
 * button only calls onCloseRequested.
 */
#include "GlobalSettingsWindow.h"

std::unique_ptr<GlobalSettingsWindow> GlobalSettingsWindow::create()
{
    // The constructor is private, so make_unique cannot reach it; the class calls new itself.
    return std::unique_ptr<GlobalSettingsWindow> (new GlobalSettingsWindow());
}

GlobalSettingsWindow::GlobalSettingsWindow()
    : juce::DocumentWindow ("Global Settings", juce::Colour (0xff555555), juce::DocumentWindow::closeButton, false)
{
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    content = std::make_unique<GlobalSettingsContent>();
    // The unique_ptr keeps ownership; the true argument sizes the window to the content, which
    // setSize then overrides.
    setContentNonOwned (content.get(), true);
    setSize (500, 400);
}

GlobalSettingsWindow::~GlobalSettingsWindow()
{
    // Detaches the content before the unique_ptr member destroys it, so the window never points at
    // a deleted component.
    clearContentComponent();
}

juce::Rectangle<int> GlobalSettingsWindow::placeOver (juce::Rectangle<int> target, juce::Rectangle<int> user,
                                                      juce::Point<int> size)
{
    // Centres on the target, then clamps each axis into the user area. Example: target 0,0
    // 800x600, user area 0,0 1000x700 and size 500x400 give 150,100. A target at x = 900 gives
    // 1050, clamped to 500. The jmax pins a window larger than the area to the area's origin.
    const juce::Point<int> centre (target.getX() + target.getWidth() / 2, target.getY() + target.getHeight() / 2);
    const int x = juce::jlimit (user.getX(), juce::jmax (user.getX(), user.getRight() - size.x), centre.x - size.x / 2);
    const int y = juce::jlimit (user.getY(), juce::jmax (user.getY(), user.getBottom() - size.y), centre.y - size.y / 2);
    return { x, y, size.x, size.y };
}

void GlobalSettingsWindow::centreOverComponent (juce::Component* target)
{
    if (target == nullptr)
    {
        centreWithSize (getWidth(), getHeight());
        return;
    }

    const auto area = target->getScreenBounds();
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // The display under the target's centre is used, else the primary one.
    const auto* display = displays.getDisplayForPoint (area.getCentre());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
    {
        // No display known (headless): centred over the target as it stands.
        setBounds (area.getCentreX() - getWidth() / 2, area.getCentreY() - getHeight() / 2, getWidth(), getHeight());
        return;
    }
    setBounds (placeOver (area, display->userArea, { getWidth(), getHeight() }));
}

void GlobalSettingsWindow::paint (juce::Graphics& g)
{
    juce::DocumentWindow::paint (g);
    // The flag is never reset, so only the first paint posts the raise.
    if (bringToFrontPosted)
        return;
    bringToFrontPosted = true;
    // Runs after this paint returns; the captured pointer becomes null if the window is deleted
    // first, and the lambda then does nothing.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<GlobalSettingsWindow> (this)]
    {
        if (safeThis == nullptr)
            return;
        safeThis->setAlwaysOnTop (true);
        safeThis->toFront (true);
    });
}

void GlobalSettingsWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();
    // Latches: once true, losing activation does not clear it.
    wasActive = wasActive || isActiveWindow();
}

void GlobalSettingsWindow::closeButtonPressed()
{
    if (onCloseRequested)
        onCloseRequested();
}
