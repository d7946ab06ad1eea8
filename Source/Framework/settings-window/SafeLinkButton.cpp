/*
 * Keeps the address text beside JUCE's URL, so a click hands exactly that text to the launcher.
 */
#include "SafeLinkButton.h"

#include "editor/BrowserLauncher.h"

SafeLinkButton::SafeLinkButton (const juce::String& text, const juce::String& newAddress)
    : juce::HyperlinkButton (text, juce::URL (newAddress)), launch (&BrowserLauncher::open), address (newAddress)
{
}

void SafeLinkButton::setAddress (const juce::String& newAddress)
{
    address = newAddress;
    setURL (juce::URL (newAddress));
}

void SafeLinkButton::clicked()
{
    // With no launcher, or an address that fails the check, the click does nothing.
    if (launch && BrowserLauncher::isSafeWebAddress (address))
        launch (address);
}
