/*
 * Shows a help title with up to three links stacked below it. setLinks creates each link on its
 * first call and only changes the address on later calls, then lays the tab out.
 */
#include "HelpTab.h"

#include "GlobalSettingsStyles.h"

namespace
{
    void setOrCreateLink (juce::Component& parent, std::unique_ptr<SafeLinkButton>& link, const juce::String& text,
                          const juce::String& address)
    {
        // An existing link keeps its text, font and colour.
        if (link != nullptr)
        {
            link->setAddress (address);
            return;
        }
        link = std::make_unique<SafeLinkButton> (text, address);
        link->setFont (GlobalSettingsLAF::getSettingsFont (14.0f), false, juce::Justification::horizontallyCentred);
        link->setColour (juce::HyperlinkButton::textColourId, GlobalSettingsLAF::linkColour());
        parent.addAndMakeVisible (*link);
    }
}

HelpTab::HelpTab()
{
    title.setText ("Documentation & Support", juce::dontSendNotification);
    GlobalSettingsLAF::styleSectionTitle (title, juce::Justification::centredLeft);
    addAndMakeVisible (title);
}

void HelpTab::setLinks (const juce::String& manualUrl, const juce::String& signalFlowUrl, const juce::String& reportingUrl)
{
    setOrCreateLink (*this, manualLink, "User Manual", manualUrl);
    setOrCreateLink (*this, signalFlowLink, "Signal Flow & Technical Details", signalFlowUrl);
    setOrCreateLink (*this, bugReportLink, "Bug Reporting", reportingUrl);
    // Called directly so that links created after the tab was sized get bounds at once.
    resized();
}

void HelpTab::resized()
{
    title.setBounds (0, 20, getWidth(), 30);
    int y = 70;
    for (auto* link : { manualLink.get(), signalFlowLink.get(), bugReportLink.get() })
    {
        if (link != nullptr)
            link->setBounds (0, y, getWidth(), 30);
        // y advances even for a missing link, so each link keeps its own 40-pixel slot at 70, 110
        // or 150.
        y += 40;
    }
}
