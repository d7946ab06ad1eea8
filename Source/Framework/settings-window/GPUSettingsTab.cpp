/*
 * Builds the Display tab: a renderer box with entries 1 (Software) and 2 (OpenGL), a status line
 * for the renderer in use, a note, and three driver rows hidden until driver text arrives. Picking
 * an entry reports the renderer's name through onRendererChanged. setActiveRenderer and
 * setDriverInfo only change text and row visibility. setDriverInfo calls resized, so the layout
 * adds or drops the driver rows.
 */
#include "GPUSettingsTab.h"

#include "GlobalSettingsStyles.h"
#include "SettingsTabLayout.h"

GPUSettingsTab::GPUSettingsTab (GlobalSettingsLAF::ComboBoxLookAndFeel& comboLaf) : comboBoxLookAndFeel (comboLaf)
{
    using namespace GlobalSettingsLAF;
    const auto left = juce::Justification::centredLeft;

    title.setText ("GPU Acceleration", juce::dontSendNotification);
    styleSectionTitle (title, left);
    addAndMakeVisible (title);

    statusLabel.setText ("Current Status:", juce::dontSendNotification);
    styleRowLabel (statusLabel, left);
    addAndMakeVisible (statusLabel);
    statusValue.setFont (getRowLabelFont().boldened());
    statusValue.setColour (juce::Label::textColourId, colorBody());
    statusValue.setJustificationType (left);
    statusValue.setText ("Unknown", juce::dontSendNotification);
    addAndMakeVisible (statusValue);

    rendererLabel.setText ("Renderer:", juce::dontSendNotification);
    styleRowLabel (rendererLabel, left);
    addAndMakeVisible (rendererLabel);
    rendererBox.addItem ("Software", 1);
    rendererBox.addItem ("OpenGL", 2);
    // Preselected without notification, so building the tab reports nothing.
    rendererBox.setSelectedId (1, juce::dontSendNotification);
    // The look and feel is held by reference and must outlive the box; the destructor detaches it.
    rendererBox.setLookAndFeel (&comboBoxLookAndFeel);
    rendererBox.onChange = [this]
    {
        const int id = rendererBox.getSelectedId();
        if (onRendererChanged)
            onRendererChanged (id == 2 ? "OpenGL" : id == 3 ? "Metal" : "Software");
    };
    addAndMakeVisible (rendererBox);

    note.setFont (getCaptionFont());
    // An alpha of 178 out of 255 is about 70 % opacity.
    note.setColour (juce::Label::textColourId, colorCaption().withAlpha ((juce::uint8) 178));
    note.setJustificationType (left);
    note.setText ("Changes take effect on next plugin load", juce::dontSendNotification);
    addAndMakeVisible (note);

    vendorCaption.setText ("Vendor:", juce::dontSendNotification);
    rendererCaption.setText ("Renderer:", juce::dontSendNotification);
    versionCaption.setText ("GL Version:", juce::dontSendNotification);
    for (auto* label : { &vendorCaption, &vendorValue, &rendererCaption, &rendererValue, &versionCaption, &versionValue })
    {
        styleCaption (*label, left);
        // Added hidden; showDriverRows decides when they appear.
        addChildComponent (label);
    }
}

GPUSettingsTab::~GPUSettingsTab()
{
    // Detached so the box never points at a look and feel that is destroyed before it.
    rendererBox.setLookAndFeel (nullptr);
}

int GPUSettingsTab::getRendererEntry (const juce::String& stored) const
{
    // The stored name is tried first, then fallbackRenderer: an unknown stored name with fallback
    // "OpenGL" gives 2, and if neither matches the result is 1.
    for (const auto& name : { stored, fallbackRenderer })
    {
        if (name == "Software")
            return 1;
        if (name == "OpenGL")
            return 2;
        if (name == "Metal")
            return 3;
    }
    return 1;
}

void GPUSettingsTab::setActiveRenderer (const juce::String& name)
{
    activeRenderer = name;
    // An unrecognised name shows "Unknown" but is still kept in activeRenderer.
    const auto text = name == "Software" ? "Software (CPU)"
                    : name == "OpenGL"   ? "OpenGL (Active)"
                    : name == "Metal"    ? "Metal (Active)"
                                         : "Unknown";
    statusValue.setText (text, juce::dontSendNotification);
}

void GPUSettingsTab::showDriverRows (bool vendorAndRenderer, bool version)
{
    for (auto* label : { &vendorCaption, &vendorValue, &rendererCaption, &rendererValue })
        label->setVisible (vendorAndRenderer);
    versionCaption.setVisible (version);
    versionValue.setVisible (version);
}

void GPUSettingsTab::setDriverInfo (const juce::String& info)
{
    if (info.isEmpty())
    {
        showDriverRows (false, false);
    }
    else if (info == "Apple Metal")
    {
        // This text carries no version, so only the vendor and renderer rows are shown.
        vendorValue.setText ("Apple", juce::dontSendNotification);
        rendererValue.setText ("Metal", juce::dontSendNotification);
        showDriverRows (true, false);
    }
    else
    {
        juce::StringArray pieces;
        // Split on '|', with each piece trimmed and missing pieces read as "Unknown": "Vendor |
        // Card" gives vendor "Vendor", renderer "Card" and version "Unknown".
        pieces.addTokens (info, "|", {});
        auto piece = [&pieces] (int i) { return i < pieces.size() ? pieces[i].trim() : juce::String ("Unknown"); };
        vendorValue.setText (piece (0), juce::dontSendNotification);
        rendererValue.setText (piece (1), juce::dontSendNotification);
        versionValue.setText (piece (2), juce::dontSendNotification);
        showDriverRows (true, true);
    }
    // Needed because row visibility changed and resized picks its rows by vendorCaption's
    // visibility.
    resized();
}

void GPUSettingsTab::resized()
{
    SettingsTabLayout rows (getLocalBounds());
    rows.fullWidth (title, 20);
    rows.gap (10);
    rows.labelled (rendererLabel, rendererBox, 28, 200);
    rows.gap (5);
    rows.fullWidth (note, 24);
    rows.gap (10);
    rows.labelled (statusLabel, statusValue, 28, 100000);

    // vendorCaption stands for all the driver rows; the version row is given bounds even when it
    // is hidden, as it is for "Apple Metal".
    if (vendorCaption.isVisible())
    {
        rows.gap (10);
        rows.labelled (vendorCaption, vendorValue, 24, 100000);
        rows.gap (2);
        rows.labelled (rendererCaption, rendererValue, 24, 100000);
        rows.gap (2);
        rows.labelled (versionCaption, versionValue, 24, 100000);
    }
}
