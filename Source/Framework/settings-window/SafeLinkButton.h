#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A hyperlink that opens its address without a shell, and only a checked https address
    (JUCE's own hyperlink runs xdg-open through /bin/sh). */
class SafeLinkButton : public juce::HyperlinkButton
{
public:
    SafeLinkButton (const juce::String& text, const juce::String& address);

    /** Opens an address in the browser; BrowserLauncher::open unless replaced (tests spy on it). */
    std::function<bool (const juce::String&)> launch;

    /** The address this link would open, exactly as it was given. */
    juce::String getAddress() const { return address; }
    void setAddress (const juce::String& newAddress);

protected:
    void clicked() override;

private:
    juce::String address;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SafeLinkButton)
};
