/*
 * Builds the Updates settings tab: a frequency combo box, a check button, a status label, a
 * privacy note, and a download link that is created only when a result first needs it. Nothing
 * reaches the settings or the network until connectUpdateChecker supplies a checker. Combo item
 * IDs are the stored frequency plus one. A check disables the button and hands the checker a
 * callback guarded by a SafePointer. showResult then re-enables the button and fills in the
 * status. resized stacks every control top to bottom at fixed heights.
 */
#include "UpdatesTab.h"

#include "GlobalSettingsStyles.h"

namespace
{
    juce::Colour statusColour()  { return GlobalSettingsLAF::colorH2(); }
    juce::Colour privacyColour() { return GlobalSettingsLAF::colorCaption(); }
}

// The look-and-feels are borrowed, not owned; the destructor takes them off the controls before
// those controls are destroyed.
UpdatesTab::UpdatesTab (GlobalSettingsLAF::ComboBoxLookAndFeel& comboLaf, GlobalSettingsLAF::ButtonLookAndFeel& buttonLaf)
    : comboBoxLookAndFeel (&comboLaf), buttonLookAndFeel (&buttonLaf)
{
    const auto left = juce::Justification::centredLeft;
    title.setText ("Check for Updates", juce::dontSendNotification);
    GlobalSettingsLAF::styleSectionTitle (title, left);
    frequencyLabel.setText ("Check Frequency:", juce::dontSendNotification);
    GlobalSettingsLAF::styleRowLabel (frequencyLabel, left);

    // IDs 1 to 3 stand for frequencies 0 to 2 plus one, because a JUCE ComboBox keeps ID 0 to mean
    // no selection.
    frequencyBox.addItem ("Never", 1);
    frequencyBox.addItem ("Weekly", 2);
    frequencyBox.addItem ("Monthly", 3);
    // "Never" stays selected until a connected checker's stored frequency replaces it.
    frequencyBox.setSelectedId (1, juce::dontSendNotification);
    frequencyBox.setLookAndFeel (comboBoxLookAndFeel);
    checkButton.setLookAndFeel (buttonLookAndFeel);

    GlobalSettingsLAF::styleLabel (status, 12.0f, statusColour(), left);
    privacyNote.setText ("Privacy Note:\nNo personal information or telemetry\nis transmitted when checking for updates.",
                         juce::dontSendNotification);
    GlobalSettingsLAF::styleLabel (privacyNote, 11.0f, privacyColour(), left);

    for (auto* c : std::initializer_list<juce::Component*> { &title, &frequencyLabel, &frequencyBox, &checkButton, &status,
                                                             &privacyNote })
        addAndMakeVisible (c);
}

UpdatesTab::~UpdatesTab()
{
    frequencyBox.setLookAndFeel (nullptr);
    checkButton.setLookAndFeel (nullptr);
}

void UpdatesTab::connectUpdateChecker (UpdateChecker* checker)
{
    updateChecker = checker;
    setupUpdateChecker();
}

void UpdatesTab::setupUpdateChecker()
{
    // A stored 2 (monthly) selects ID 3; dontSendNotification keeps this from running onChange and
    // writing the value straight back.
    if (updateChecker != nullptr)
        frequencyBox.setSelectedId (updateChecker->getSettings().getCheckFrequency() + 1, juce::dontSendNotification);

    // The selected ID minus one returns to the stored scale. On success the status is left as it
    // was.
    frequencyBox.onChange = [this]
    {
        // The choice holds for this instance either way; one that did not reach the file says so.
        if (updateChecker != nullptr && ! updateChecker->getSettings().setCheckFrequency (frequencyBox.getSelectedId() - 1))
            status.setText ("Could not save the check frequency.", juce::dontSendNotification);
    };
    checkButton.onClick = [this] { performUpdateCheck(); };
}

void UpdatesTab::performUpdateCheck()
{
    // Without a checker the button does nothing, and the status and button keep their state.
    if (updateChecker == nullptr)
        return;

    status.setText ("Checking for updates...", juce::dontSendNotification);
    status.setColour (juce::Label::textColourId, statusColour());
    // An earlier link is hidden rather than destroyed, so a later result can reuse it.
    if (downloadLink != nullptr)
        downloadLink->setVisible (false);
    // The button stays disabled until showResult runs, so this tab starts one check at a time.
    checkButton.setEnabled (false);

    // The lambda captures a SafePointer instead of this; the checker reports on the message
    // thread, where the pointer is tested.
    updateChecker->performCheck ([safeThis = juce::Component::SafePointer<UpdatesTab> (this)] (Updates::CheckResult result,
                                                                                             Updates::UpdateInfo info)
    {
        // The window (and this tab) may have closed while the check ran.
        if (safeThis != nullptr)
            safeThis->showResult (result, info);
    });
}

void UpdatesTab::showResult (Updates::CheckResult result, const Updates::UpdateInfo& info)
{
    // Every outcome, including Error and Checking, re-enables the button.
    checkButton.setEnabled (true);

    switch (result)
    {
        case Updates::CheckResult::UpdateAvailable:
            status.setText ("New version available: " + info.latestVersion, juce::dontSendNotification);
            // An update with no download address shows only the text; the link stays hidden from
            // performUpdateCheck.
            if (info.downloadUrl.isNotEmpty())
            {
                if (downloadLink != nullptr)
                {
                    downloadLink->setButtonText ("Download Update");
                    downloadLink->setAddress (info.downloadUrl);
                }
                else
                {
                    // The link is created on the first result that carries an address, after the
                    // tab may already have been laid out.
                    downloadLink = std::make_unique<SafeLinkButton> ("Download Update", info.downloadUrl);
                    downloadLink->setFont (GlobalSettingsLAF::getSettingsFont (14.0f), false,
                                           juce::Justification::horizontallyCentred);
                    downloadLink->setColour (juce::HyperlinkButton::textColourId, GlobalSettingsLAF::linkColour());
                    addAndMakeVisible (*downloadLink);
                }
                downloadLink->setVisible (true);
                // The layout reserves space for the link only once it exists, so it is laid out
                // again to place the new link.
                resized();
            }
            break;
        case Updates::CheckResult::UpToDate:
            status.setText ("You have the latest version.", juce::dontSendNotification);
            break;
        case Updates::CheckResult::Error:
            status.setText ("Connection error. Unable to check for updates.", juce::dontSendNotification);
            break;
        // Checking leaves "Checking for updates..." as the status.
        case Updates::CheckResult::Checking:
            break;
    }
}

void UpdatesTab::resized()
{
    auto area = getLocalBounds();
    // take clamps each height to what is left. In a 100 px tab, 20+25+15+28 uses 88, the next
    // take(15) gets 12, and everything after gets 0.
    auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    take (20);
    title.setBounds (take (25));
    take (15);
    auto row = take (28);
    // The label gets up to 120 px, a gap of up to 10 follows, and the box gets up to 150; in a
    // narrow row each shrinks in turn.
    frequencyLabel.setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), 120)));
    row.removeFromLeft (juce::jmin (row.getWidth(), 10));
    frequencyBox.setBounds (row.withWidth (juce::jmin (row.getWidth(), 150)));
    take (15);
    checkButton.setBounds (take (30).reduced (0, 2));
    take (15);
    status.setBounds (take (40));
    // Once the link exists, its 35 px are reserved even while it is hidden.
    if (downloadLink != nullptr)
    {
        downloadLink->setBounds (take (25));
        take (10);
    }
    take (20);
    privacyNote.setBounds (take (70));
}
