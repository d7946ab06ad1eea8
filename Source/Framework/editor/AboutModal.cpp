/*
 * Shows a fixed-size about box: three centred labels and a web link. The constructor styles each
 * item and adds it. layoutContent stacks the items from the top, with empty rows as gaps between
 * them.
 */
#include "AboutModal.h"

#include "BrowserLauncher.h"

namespace
{
    /** A link that opens its address without a shell (see BrowserLauncher). */
    struct WebLink : juce::HyperlinkButton
    {
        // The address is kept so that clicked can pass it to BrowserLauncher in place of the
        // button's own URL handling.
        WebLink (const juce::String& address) : juce::HyperlinkButton (address, juce::URL (address)), address (address) {}
        void clicked() override { BrowserLauncher::open (address); }
        juce::String address;
    };
}

AboutModal::AboutModal (const juce::String& productName, const juce::String& version,
                        const juce::String& companyName, const juce::String& websiteUrl)
    : BaseModal ("OK")
{
    productLabel.setText (productName, juce::dontSendNotification);
    styleLabel (productLabel, 24.0f, white (1.0f), juce::Justification::centred);
    // The bold face is applied only when the modal's typeface is loaded; otherwise the font set by
    // styleLabel stays.
    if (typeface != nullptr)
        productLabel.setFont (juce::Font (typeface).withHeight (24.0f).withTypefaceStyle ("Bold"));
    addAndMakeVisible (productLabel);

    versionLabel.setText ("Version " + version, juce::dontSendNotification);
    styleLabel (versionLabel, 16.0f, white (0.8f), juce::Justification::centred);
    addAndMakeVisible (versionLabel);

    companyLabel.setText (companyName, juce::dontSendNotification);
    styleLabel (companyLabel, 14.0f, white (0.7f), juce::Justification::centred);
    addAndMakeVisible (companyLabel);

    websiteLink = std::make_unique<WebLink> (websiteUrl);
    websiteLink->setFont (getModalFont (14.0f), false, juce::Justification::centred);
    websiteLink->setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xff6cb4ee));
    addAndMakeVisible (*websiteLink);
}

// Defined here, where WebLink is complete, so the unique_ptr can delete the link.
AboutModal::~AboutModal() = default;

// The rows take 50+10+30+30+25+10+25 = 180 pixels of the area in order; unused results are
// spacing.
void AboutModal::layoutContent (juce::Rectangle<int> area)
{
    productLabel.setBounds (takeRow (area, 50));
    takeRow (area, 10);
    versionLabel.setBounds (takeRow (area, 30));
    takeRow (area, 30);
    companyLabel.setBounds (takeRow (area, 25));
    takeRow (area, 10);
    websiteLink->setBounds (takeRow (area, 25));
}
