#pragma once

#include <juce_core/juce_core.h>

/** Opens web addresses in the user's browser without a shell: JUCE's own launcher runs
    "xdg-open <address>" through /bin/sh, where a quote in an address becomes a command. */
namespace BrowserLauncher
{
    /** True for an absolute https address with a host and no spaces, quotes, backticks, "$" or
        control characters: the only kind the editor opens. */
    bool isSafeWebAddress (const juce::String& address);

    /** Starts xdg-open with the address as its one argument, detached from the host (see
        DetachedProcess); false when the address is not safe or xdg-open could not start. */
    bool open (const juce::String& address);
}
