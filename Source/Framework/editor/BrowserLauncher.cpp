/*
 * Screens an address, then starts xdg-open on it with no shell in between.
 */
#include "BrowserLauncher.h"

#include "DetachedProcess.h"

bool BrowserLauncher::isSafeWebAddress (const juce::String& address)
{
    if (! address.startsWithIgnoreCase ("https://") || address.length() > 2048)
        return false;

    for (auto c : address)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>'
            || c == '$')
            return false;

    const auto host = address.substring (8).upToFirstOccurrenceOf ("/", false, false);
    return host.isNotEmpty() && ! host.startsWithChar ('-');
}

bool BrowserLauncher::open (const juce::String& address)
{
    if (! isSafeWebAddress (address))
        return false;

    return DetachedProcess::start ({ "xdg-open", address });
}
