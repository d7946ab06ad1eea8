// GlobalSettingsWindow::GlobalSettingsContent: the sidebar, the title and the tabs.

#include "GlobalSettingsWindow.h"

#include "AboutTab.h"
#include "GPUSettingsTab.h"
#include "GeneralSettingsTab.h"
#include "GlobalSettingsStyles.h"
#include "HelpTab.h"
#include "MeterSettingsTab.h"
#include "OversamplingSettingsTab.h"
#include "SettingsTheme.h"
#include "SorbelSettingsTab.h"
#include "UpdatesTab.h"

using Content = GlobalSettingsWindow::GlobalSettingsContent;

// Registration order fixes each tab's index and its place in the sidebar: General is index 0, then
// the palette tabs, Meters, Oversampling, Display, Updates, Help and About. The palette tabs are
// built first so their own getTabName can supply their button text, id and title.
Content::GlobalSettingsContent()
{
    std::vector<std::unique_ptr<SettingsTabBase>> paletteTabs;
    paletteTabs.push_back (std::make_unique<SorbelSettingsTab> (
        comboBoxLookAndFeel, buttonLookAndFeel, SorbelSettingsTab::DefaultPalette { 0xffd74949, 0xff3fbad8, 0xff5d6668, 0xff110808 }));

    registerTab (std::make_unique<GeneralSettingsTab> (comboBoxLookAndFeel, buttonLookAndFeel), "General", "general",
                 "General Settings");
    for (auto& tab : paletteTabs)
    {
        const auto name = tab->getTabName();
        // The id is the lower-cased tab name, which showTab matches without regard to case.
        registerTab (std::move (tab), name, name.toLowerCase(), name);
    }
    registerTab (std::make_unique<MeterSettingsTab> (comboBoxLookAndFeel), "Meters", "meters", "Meter Settings");
    registerTab (std::make_unique<OversamplingSettingsTab> (comboBoxLookAndFeel, sliderLookAndFeel, buttonLookAndFeel),
                 "Oversampling", "oversampling", "Oversampling Settings");
    registerTab (std::make_unique<GPUSettingsTab> (comboBoxLookAndFeel), "Display", "display", "Display Settings");
    registerTab (std::make_unique<UpdatesTab> (comboBoxLookAndFeel, buttonLookAndFeel), "Updates", "updates", "Updates");
    registerTab (std::make_unique<HelpTab>(), "Help", "help", "Help");
    registerTab (std::make_unique<AboutTab>(), "About", "about", "About");

    // The first button is toggled without notification, so its onClick does not run; the
    // updateTabs call below shows index 0 instead.
    activeTabIndex = 0;
    if (! tabButtons.empty())
        tabButtons.front()->setToggleState (true, juce::dontSendNotification);

    // Uses the theme's H1 font when the theme defines one, else a 16-point UI font.
    if (auto h1 = SettingsTheme::font (&Theme::GlobalSettingsTheme::fontH1))
        titleLabel.setFont (*h1);
    else
        titleLabel.setFont (SettingsTheme::uiFont (16.0f));
    titleLabel.setColour (juce::Label::textColourId, GlobalSettingsLAF::colorH1());
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    updateTabs();
    setSize (500, 400); // the window's client size, so a window can fit itself to it
}

// Each button is detached from tabButtonLookAndFeel, and all children are removed, before buttons
// and tabs are destroyed. This way no component is deleted while it is still a child or still
// using that look-and-feel.
Content::~GlobalSettingsContent()
{
    for (auto& button : tabButtons)
        button->setLookAndFeel (nullptr);
    removeAllChildren();
    tabButtons.clear();
    tabs.clear();
    tabEntries.clear();
}

// tabEntries, tabs and tabButtons grow together in this one call, so index i refers to the same
// tab in all three. A null tab still gets a button and an entry.
void Content::registerTab (std::unique_ptr<SettingsTabBase> tab, const juce::String& buttonText, const juce::String& id,
                           const juce::String& title)
{
    auto button = std::make_unique<juce::TextButton> (buttonText);
    button->setClickingTogglesState (true);
    // All tab buttons share radio group 1, so turning one on turns the previous one off.
    button->setRadioGroupId (1);
    button->setLookAndFeel (&tabButtonLookAndFeel);
    const int index = (int) tabEntries.size();
    // The radio group also "clicks" the button it turns off: only the one turned on switches.
    button->onClick = [this, index, b = button.get()]
    {
        if (! b->getToggleState())
            return;
        activeTabIndex = index;
        updateTabs();
    };
    addAndMakeVisible (*button);
    if (tab != nullptr)
        addAndMakeVisible (*tab);

    // The entry keeps raw pointers taken before ownership moves into tabs and tabButtons.
    tabEntries.push_back ({ tab.get(), button.get(), id, title });
    tabs.push_back (std::move (tab));
    tabButtons.push_back (std::move (button));
}

void Content::updateTabs()
{
    // With an index out of range, the title keeps its text and every tab is hidden, since no i
    // matches.
    if (activeTabIndex >= 0 && activeTabIndex < (int) tabEntries.size())
        titleLabel.setText (tabEntries[(size_t) activeTabIndex].title, juce::dontSendNotification);
    for (size_t i = 0; i < tabEntries.size(); ++i)
        if (tabEntries[i].tab != nullptr)
            tabEntries[i].tab->setVisible ((int) i == activeTabIndex);
    // onTabChanged receives the title text, not the index.
    if (onTabChanged)
        onTabChanged (titleLabel.getText());
    repaint();
}

void Content::selectTab (int index)
{
    // Toggle states are set without notification, so the buttons' onClick handlers don't run and
    // updateTabs is called only once, here.
    activeTabIndex = index;
    for (size_t i = 0; i < tabButtons.size(); ++i)
        tabButtons[i]->setToggleState ((int) i == index, juce::dontSendNotification);
    updateTabs();
}

void Content::showTab (const juce::String& id)
{
    // An empty id opens General, and gpu is accepted as an alias of display.
    auto name = id.isEmpty() ? juce::String ("general") : id;
    if (name.equalsIgnoreCase ("gpu"))
        name = "display";

    // Ids are searched first and tab names second, both case-insensitively; Meters, for example,
    // matches the id meters in the first pass. When nothing matches, index stays -1 and jmax
    // selects 0, the General tab.
    int index = -1;
    for (size_t i = 0; i < tabEntries.size() && index < 0; ++i)
        if (tabEntries[i].id.equalsIgnoreCase (name))
            index = (int) i;
    for (size_t i = 0; i < tabEntries.size() && index < 0; ++i)
        if (tabEntries[i].tab != nullptr && tabEntries[i].tab->getTabName().equalsIgnoreCase (name))
            index = (int) i;

    selectTab (juce::jmax (0, index));
}

GeneralSettingsTab* Content::getGeneralTab() const           { return findTab<GeneralSettingsTab>(); }
GPUSettingsTab* Content::getGPUTab() const                   { return findTab<GPUSettingsTab>(); }
MeterSettingsTab* Content::getMeterTab() const               { return findTab<MeterSettingsTab>(); }
OversamplingSettingsTab* Content::getOversamplingTab() const { return findTab<OversamplingSettingsTab>(); }
SorbelSettingsTab* Content::getSorbelTab() const             { return findTab<SorbelSettingsTab>(); }

void Content::paint (juce::Graphics& g)
{
    g.fillAll (GlobalSettingsLAF::windowBackground());
    g.setColour (GlobalSettingsLAF::sidebarBackground());
    // The sidebar strip is 150 px wide, the same width resized gives the tab buttons, clamped to
    // the component width.
    g.fillRect (0, 0, juce::jmin (getWidth(), 150), getHeight());
}

void Content::resized()
{
    // At the default 500 by 400 size, the buttons sit below a 20 px gap, 36 px each, in the left
    // 150 px. The rest loses 10 px on the left and 20 px all round, leaving 300 by 360 at (180,
    // 20). The title takes 24 px and a 20 px gap follows, so every tab gets 300 by 316 at (180,
    // 64).
    auto bounds = getLocalBounds();
    auto sidebar = bounds.removeFromLeft (juce::jmin (bounds.getWidth(), 150));
    sidebar.removeFromTop (juce::jmin (sidebar.getHeight(), 20));
    for (auto& button : tabButtons)
        button->setBounds (sidebar.removeFromTop (juce::jmin (sidebar.getHeight(), 36)));

    bounds.removeFromLeft (juce::jmin (bounds.getWidth(), 10));
    bounds.reduce (20, 20); // never below zero
    titleLabel.setBounds (bounds.removeFromTop (juce::jmin (bounds.getHeight(), 24)));
    bounds.removeFromTop (juce::jmin (bounds.getHeight(), 20));
    // All tabs share one area; updateTabs decides which one is visible.
    for (auto& tab : tabs)
        if (tab != nullptr)
            tab->setBounds (bounds);
}
