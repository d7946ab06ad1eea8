/*
 * Declares the about box, with its labels and link public and a fixed 400 by 280 size.
 */
#pragma once

#include "BaseModal.h"

#include <memory>

/** Product, version, maker and the maker's web address. */
class AboutModal : public BaseModal
{
public:
    AboutModal (const juce::String& productName, const juce::String& version,
                const juce::String& companyName, const juce::String& websiteUrl);
    /* Defined out of line because the link's concrete type exists only in the source file. */
    ~AboutModal() override;

    juce::Label productLabel, versionLabel, companyLabel;
    std::unique_ptr<juce::HyperlinkButton> websiteLink;

protected:
    juce::Point<int> getModalSize() const override { return { 400, 280 }; }
    void layoutContent (juce::Rectangle<int> area) override;
};
