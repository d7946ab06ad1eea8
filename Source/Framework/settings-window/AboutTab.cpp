/*
 * Builds the About tab from four styled labels, an optional logo drawn in paint, and a link button
 * made on the first setAboutInfo. setAboutInfo fills the labels from the version, maker, web
 * address and build date and adds the host system and plug-in format. setLogo replaces the
 * drawable. Both end by calling resized, which stacks everything top-down in fixed heights and
 * records logoBounds, the rectangle paint uses for the logo and the rule beneath it.
 */
#include "AboutTab.h"

#include "GlobalSettingsStyles.h"
#include "Product/ProductIdentity.h"

AboutTab::AboutTab()
{
    GlobalSettingsLAF::styleSectionTitle (versionLabel, juce::Justification::left);
    GlobalSettingsLAF::styleSectionTitle (noticeLabel, juce::Justification::left);
    GlobalSettingsLAF::styleCaption (buildLabel, juce::Justification::left);
    GlobalSettingsLAF::styleCaption (systemLabel, juce::Justification::left);
    // The link button is not added here; it exists only after setAboutInfo.
    for (auto* label : { &versionLabel, &buildLabel, &noticeLabel, &systemLabel })
        addAndMakeVisible (label);
}

juce::String AboutTab::getOperatingSystemName (juce::SystemStats::OperatingSystemType type)
{
    // Only Windows types are listed; any other system type reads "Unknown OS".
    switch (type)
    {
        case juce::SystemStats::Win2000:   return "Windows 2000";
        case juce::SystemStats::WinXP:     return "Windows XP";
        case juce::SystemStats::WinVista:  return "Windows Vista";
        case juce::SystemStats::Windows7:  return "Windows 7";
        case juce::SystemStats::Windows8_0: return "Windows 8.0";
        case juce::SystemStats::Windows8_1: return "Windows 8.1";
        case juce::SystemStats::Windows10: return "Windows 10";
        case juce::SystemStats::Windows11: return "Windows 11";
        default:                           return "Unknown OS";
    }
}

juce::String AboutTab::getFormatName (juce::AudioProcessor::WrapperType type)
{
    switch (type)
    {
        case juce::AudioProcessor::wrapperType_VST:        return "VST";
        case juce::AudioProcessor::wrapperType_VST3:       return "VST3";
        case juce::AudioProcessor::wrapperType_AudioUnit:  return "AU";
        case juce::AudioProcessor::wrapperType_AudioUnitv3: return "AUv3";
        case juce::AudioProcessor::wrapperType_AAX:        return "AAX";
        case juce::AudioProcessor::wrapperType_Standalone: return "Standalone";
        case juce::AudioProcessor::wrapperType_Unity:      return "Unity";
        case juce::AudioProcessor::wrapperType_LV2:        return "LV2";
        default:                                           return "Unknown";
    }
}

void AboutTab::setAboutInfo (const juce::String& version, const juce::String& maker, const juce::String& webAddress,
                             const juce::String& buildDate)
{
    versionLabel.setText ("Version " + version, juce::dontSendNotification);
    // An empty build date clears the line instead of showing "Built on " alone.
    buildLabel.setText (buildDate.isEmpty() ? juce::String() : "Built on " + buildDate, juce::dontSendNotification);

    // The year is the last space-separated word of the trimmed date; a date without spaces is
    // taken whole, and an empty date gives no year, so the notice goes straight from the sign to
    // the legal name.
    const auto year = buildDate.trim().fromLastOccurrenceOf (" ", false, false);
    const auto legalName = maker + " " + ProductIdentity::makerLegalSuffix;
    // The prefix is built from explicit UTF-8 bytes through CharPointer_UTF8, so it does not
    // depend on how the source file is encoded.
    noticeLabel.setText (juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + (year.isEmpty() ? "" : year + " ") + legalName
                             + ". All rights reserved.",
                         juce::dontSendNotification);

    // The architecture text is fixed; the format comes from the wrapper type this binary was built
    // as.
    systemLabel.setText (getOperatingSystemName (juce::SystemStats::getOperatingSystemType()) + " | x86_64 | "
                             + getFormatName (juce::PluginHostType::jucePlugInClientCurrentWrapperType),
                         juce::dontSendNotification);

    // Later calls reuse the button and only change its text and address, so repeated calls never
    // add a second link.
    if (webLink != nullptr)
    {
        webLink->setButtonText (webAddress);
        webLink->setAddress (webAddress);
    }
    else
    {
        webLink = std::make_unique<SafeLinkButton> (webAddress, webAddress);
        webLink->setFont (GlobalSettingsLAF::getSettingsFont (14.0f), false, juce::Justification::horizontallyCentred);
        webLink->setColour (juce::HyperlinkButton::textColourId, GlobalSettingsLAF::linkColour());
        addAndMakeVisible (*webLink);
    }
    // Needed so a newly created link gets bounds.
    resized();
}

void AboutTab::setLogo (std::unique_ptr<juce::Drawable> newLogo)
{
    logo = std::move (newLogo);
    resized();
    repaint();
}

void AboutTab::paint (juce::Graphics& g)
{
    // Nothing is drawn until there is a logo and resized has given it room.
    if (logo == nullptr || logoBounds.isEmpty())
        return;
    logo->drawWithin (g, logoBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colour (0xffffffff));
    // The one-pixel rule sits 20 px below the logo, across its width, on the first row of the 10
    // px gap that follows the 20 px gap in resized.
    const int y = logoBounds.getBottom() + 20;
    g.fillRect (logoBounds.getX(), y, logoBounds.getWidth(), 1);
}

void AboutTab::resized()
{
    auto area = getLocalBounds();
    // Each take is clamped to what remains, so on a short tab the last rows shrink to zero height.
    auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    take (20);
    if (logo != nullptr)
    {
        // With a logo, the version starts 20 + 80 + 20 + 10 = 130 px down; without one, 30 px
        // down.
        logoBounds = take (80);
        take (20);
    }
    else
    {
        // An empty rectangle makes paint skip the logo.
        logoBounds = {};
    }
    take (10);
    versionLabel.setBounds (take (30));
    take (5);
    buildLabel.setBounds (take (20));
    take (5);
    systemLabel.setBounds (take (20));
    take (25);
    noticeLabel.setBounds (take (25));
    take (10);
    // The link row is laid out only after setAboutInfo has created the button.
    if (webLink != nullptr)
        webLink->setBounds (take (25));
}
