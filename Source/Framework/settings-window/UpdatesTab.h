#pragma once

#include "GlobalSettingsButtonLookAndFeel.h"
#include "GlobalSettingsComboBoxLookAndFeel.h"
#include "SafeLinkButton.h"
#include "SettingsTabBase.h"
#include "UpdateChecker.h"

#include <memory>

/** "Updates": how often the plug-in looks for a newer version, a button that looks now, the
    outcome, and a "Download Update" link when a newer version names one. */
class UpdatesTab : public SettingsTabBase
{
public:
    UpdatesTab (GlobalSettingsLAF::ComboBoxLookAndFeel&, GlobalSettingsLAF::ButtonLookAndFeel&);
    ~UpdatesTab() override;

    juce::String getTabName() const override { return "Updates"; }

    /** Wires the tab to the editor's checker: shows the stored frequency, stores a chosen one
        at once and lets the button run a check. */
    void connectUpdateChecker (UpdateChecker* checker);

    void performUpdateCheck();
    /** Shows a check's outcome (message thread). */
    void showResult (Updates::CheckResult result, const Updates::UpdateInfo& info);

    void resized() override;

    juce::Label title, frequencyLabel;
    juce::ComboBox frequencyBox;
    juce::TextButton checkButton { "Check for Updates" };
    juce::Label status, privacyNote;
    std::unique_ptr<SafeLinkButton> downloadLink;
    UpdateChecker* updateChecker = nullptr;

private:
    void setupUpdateChecker();

    GlobalSettingsLAF::ComboBoxLookAndFeel* comboBoxLookAndFeel;
    GlobalSettingsLAF::ButtonLookAndFeel* buttonLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdatesTab)
};
