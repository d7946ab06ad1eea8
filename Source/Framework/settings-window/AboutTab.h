#pragma once

#include "SafeLinkButton.h"
#include "SettingsTabBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** "About": the theme's product logo, the version, the build date, the maker's notice, the
    operating system with the plug-in format, and a link to the maker's web site. */
class AboutTab : public SettingsTabBase
{
public:
    AboutTab();

    juce::String getTabName() const override { return "About"; }

    void setAboutInfo (const juce::String& version, const juce::String& maker, const juce::String& webAddress,
                       const juce::String& buildDate);
    void setLogo (std::unique_ptr<juce::Drawable> newLogo);

    /** The names the system line uses; systems and formats it does not know read "Unknown OS"
        and "Unknown". */
    static juce::String getOperatingSystemName (juce::SystemStats::OperatingSystemType);
    static juce::String getFormatName (juce::AudioProcessor::WrapperType);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label versionLabel, buildLabel, noticeLabel, systemLabel;
    std::unique_ptr<SafeLinkButton> webLink;
    std::unique_ptr<juce::Drawable> logo;
    juce::Rectangle<int> logoBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutTab)
};
