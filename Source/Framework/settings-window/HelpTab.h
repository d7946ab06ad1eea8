#pragma once

#include "SafeLinkButton.h"
#include "SettingsTabBase.h"

#include <memory>

/** "Help": links to the user manual, the signal-flow page and the bug-report page. */
class HelpTab : public SettingsTabBase
{
public:
    HelpTab();

    juce::String getTabName() const override { return "Help"; }

    /** Creates the three links, or changes the addresses of the existing ones. */
    void setLinks (const juce::String& manualUrl, const juce::String& signalFlowUrl, const juce::String& reportingUrl);

    void resized() override;

    juce::Label title;
    std::unique_ptr<SafeLinkButton> manualLink, signalFlowLink, bugReportLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpTab)
};
