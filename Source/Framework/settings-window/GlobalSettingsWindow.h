#pragma once

#include "GlobalSettingsButtonLookAndFeel.h"
#include "GlobalSettingsComboBoxLookAndFeel.h"
#include "GlobalSettingsSliderLookAndFeel.h"
#include "GlobalSettingsTabButtonLookAndFeel.h"
#include "SettingsTabBase.h"

#include <functional>
#include <memory>
#include <vector>

class GeneralSettingsTab;
class GPUSettingsTab;
class MeterSettingsTab;
class OversamplingSettingsTab;
class SorbelSettingsTab;

/** The "Global Settings" window: a small native-titled window with a tab sidebar, floating
    over the editor. It knows nothing of the settings: the controller fills its tabs, wires
    their callbacks and closes it (the close button only asks, through onCloseRequested). */
class GlobalSettingsWindow : public juce::DocumentWindow
{
public:
    class GlobalSettingsContent;

    static std::unique_ptr<GlobalSettingsWindow> create();
    ~GlobalSettingsWindow() override;

    /** Centres the window over the target, kept inside the user area of the target's display;
        with no target, centres it on the screen. */
    void centreOverComponent (juce::Component* target);

    /** The bounds centreOverComponent gives a window of the size over the target's screen
        area on a display with the user area. */
    static juce::Rectangle<int> placeOver (juce::Rectangle<int> targetScreenArea, juce::Rectangle<int> userArea,
                                           juce::Point<int> windowSize);

    GlobalSettingsContent* getContent() const noexcept { return content.get(); }

    void paint (juce::Graphics&) override;
    void closeButtonPressed() override;
    void activeWindowStatusChanged() override;

    /** Whether the window manager has made this the active window at least once. */
    bool hasBeenActive() const noexcept { return wasActive; }

    std::function<void()> onCloseRequested;

private:
    GlobalSettingsWindow();

    std::unique_ptr<GlobalSettingsContent> content;
    bool bringToFrontPosted = false;
    bool wasActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSettingsWindow)
};

/** The window's content: the sidebar of tab buttons, the active tab's title and the tab. */
class GlobalSettingsWindow::GlobalSettingsContent : public juce::Component
{
public:
    struct TabEntry
    {
        SettingsTabBase* tab = nullptr;
        juce::TextButton* button = nullptr;
        juce::String id;
        juce::String title;
    };

    GlobalSettingsContent();
    ~GlobalSettingsContent() override;

    /** Selects the tab with the id (case ignored; "gpu" is the Display tab), else the one whose
        name matches, else the first. An empty id selects "general". */
    void showTab (const juce::String& id);
    void selectTab (int index);
    void updateTabs();

    GeneralSettingsTab* getGeneralTab() const;
    GPUSettingsTab* getGPUTab() const;
    MeterSettingsTab* getMeterTab() const;
    OversamplingSettingsTab* getOversamplingTab() const;
    SorbelSettingsTab* getSorbelTab() const;

    /** The first tab of a class in sidebar order, or null. */
    template <typename Tab>
    Tab* findTab() const
    {
        for (const auto& entry : tabEntries)
            if (auto* tab = dynamic_cast<Tab*> (entry.tab))
                return tab;
        return nullptr;
    }

    const std::vector<TabEntry>& getTabEntries() const noexcept { return tabEntries; }
    int getActiveTabIndex() const noexcept { return activeTabIndex; }
    juce::String getTitleText() const { return titleLabel.getText(); }

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (const juce::String& title)> onTabChanged;

private:
    void registerTab (std::unique_ptr<SettingsTabBase> tab, const juce::String& buttonText, const juce::String& id,
                      const juce::String& title);

    GlobalSettingsLAF::TabButtonLookAndFeel tabButtonLookAndFeel;
    GlobalSettingsLAF::ComboBoxLookAndFeel comboBoxLookAndFeel;
    GlobalSettingsLAF::ButtonLookAndFeel buttonLookAndFeel;
    GlobalSettingsLAF::SliderLookAndFeel sliderLookAndFeel;
    std::vector<TabEntry> tabEntries;
    std::vector<std::unique_ptr<SettingsTabBase>> tabs;
    std::vector<std::unique_ptr<juce::TextButton>> tabButtons;
    int activeTabIndex = 0;
    juce::Label titleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSettingsContent)
};
