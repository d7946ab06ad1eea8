/*
 * Offers combo boxes for meter ballistics, dB range and peak behaviour, and converts between their
 * item ids and the names the settings store keeps. Ballistics come from a fixed table, dB ranges
 * from the store's presets read once at construction, and peak behaviour from two fixed names.
 * Item 1 of each box is Default and maps to an empty name. Selection changes report names through
 * the on*Changed callbacks, while the static and const get*Entry helpers turn stored names back
 * into ids for setSelectedId.
 */
#include "MeterSettingsTab.h"

#include "GlobalSettingsStyles.h"
#include "SettingsTabLayout.h"
#include "processor/GlobalSettingsStore.h"

namespace
{
    // Pairs each box text with its stored name; the Default entry's name is empty, so selecting
    // Default reports no preset.
    struct BallisticsEntry
    {
        const char* text;
        const char* name;
    };

    // Entry ids are positions + 1; separators follow entries 1 and 6.
    const BallisticsEntry ballisticsEntries[] = {
        { "Default", "" },
        { "Digital Peak", "DigitalPeak" },
        { "Fast", "Fast" },
        { "Ultra Fast", "UltraFast" },
        { "Slow", "Slow" },
        { "K-System", "KSystem" },
        { "Broadcast IEC", "IEC_Digital" },
        { "DIN PPM (Type I)", "DIN_PPM" },
        { "BBC/EBU PPM (Type II)", "BBC_PPM" },
        { "VU Meter", "VU" },
        { "Swiss Field PPM", "Nagra" },
    };
    // The table has 11 entries, so ballistics ids run 1 to 11.
    constexpr int ballisticsCount = (int) (sizeof (ballisticsEntries) / sizeof (ballisticsEntries[0]));

    // Truncates toward zero and adds a plus for non-negative values: 6.7 gives +6, -12.3 gives
    // -12, and -0.5 gives 0 with no sign.
    juce::String signedWhole (float db)
    {
        const int whole = (int) db; // truncated toward zero
        return (db >= 0.0f ? "+" : "") + juce::String (whole);
    }
}

MeterSettingsTab::MeterSettingsTab (GlobalSettingsLAF::ComboBoxLookAndFeel& comboLaf) : comboBoxLookAndFeel (comboLaf)
{
    const auto left = juce::Justification::centredLeft;
    ballisticsLabel.setText ("Ballistics Preset:", juce::dontSendNotification);
    dbRangeLabel.setText ("dB Range:", juce::dontSendNotification);
    peakBehaviorLabel.setText ("Peak Behavior:", juce::dontSendNotification);

    for (int i = 0; i < ballisticsCount; ++i)
    {
        ballisticsBox.addItem (ballisticsEntries[i].text, i + 1);
        // Separators follow Default (i = 0) and K-System (i = 5); they take no id, so each id
        // stays position + 1.
        if (i == 0 || i == 5)
            ballisticsBox.addSeparator();
    }

    dbRangeBox.addItem ("Default", 1);
    dbRangeBox.addSeparator();
    // Preset ids start at 2; both the onChange lookup and getDbRangeEntry depend on this offset.
    int id = 2;
    for (const auto& preset : GlobalSettingsStore::getMeterRangePresets())
    {
        rangePresetNames.push_back (preset.name);
        // The minimum is cast to int and the maximum is signed, so a preset with minDb -60 and
        // maxDb 6 reads as its name followed by (-60 to +6).
        dbRangeBox.addItem (juce::String (preset.name) + " (" + juce::String ((int) preset.minDb) + " to "
                                + signedWhole (preset.maxDb) + ")",
                            id++);
    }

    peakBehaviorBox.addItem ("Default", 1);
    peakBehaviorBox.addSeparator();
    peakBehaviorBox.addItem ("Follow Ballistics", 2);
    peakBehaviorBox.addItem ("Hold", 3);

    for (auto* label : { &ballisticsLabel, &dbRangeLabel, &peakBehaviorLabel })
    {
        GlobalSettingsLAF::styleRowLabel (*label, left);
        addAndMakeVisible (label);
    }
    for (auto* box : { &ballisticsBox, &dbRangeBox, &peakBehaviorBox })
    {
        // Default is selected silently so that no callback fires during setup.
        box->setSelectedId (1, juce::dontSendNotification);
        box->setLookAndFeel (&comboBoxLookAndFeel);
        addAndMakeVisible (box);
    }

    ballisticsBox.onChange = [this]
    {
        if (onBallisticsPresetChanged)
            onBallisticsPresetChanged (getBallisticsName (ballisticsBox.getSelectedId()));
    };
    dbRangeBox.onChange = [this]
    {
        // Default (id 1) or no selection (id 0) gives a negative index and so an empty name.
        const int index = dbRangeBox.getSelectedId() - 2;
        const auto name = index >= 0 && index < (int) rangePresetNames.size() ? juce::String (rangePresetNames[(size_t) index])
                                                                              : juce::String();
        if (onDbRangeChanged)
            onDbRangeChanged (name);
    };
    peakBehaviorBox.onChange = [this]
    {
        const int selected = peakBehaviorBox.getSelectedId();
        if (onPeakBehaviorChanged)
            onPeakBehaviorChanged (selected == 2 ? "FollowBallistics" : selected == 3 ? "Hold" : "");
    };
}

MeterSettingsTab::~MeterSettingsTab()
{
    // Detaches the boxes from the borrowed look-and-feel before they are destroyed.
    for (auto* box : { &ballisticsBox, &dbRangeBox, &peakBehaviorBox })
        box->setLookAndFeel (nullptr);
}

juce::String MeterSettingsTab::getBallisticsName (int id)
{
    // Id 1 yields the Default entry's empty name; out-of-range ids also give empty.
    return id >= 1 && id <= ballisticsCount ? juce::String (ballisticsEntries[id - 1].name) : juce::String();
}

int MeterSettingsTab::getBallisticsEntry (const juce::String& name)
{
    // Starts at index 1 so the empty Default name is never matched; empty or unknown names fall
    // through to 1.
    for (int i = 1; i < ballisticsCount; ++i)
        if (name == ballisticsEntries[i].name)
            return i + 1;
    return 1;
}

int MeterSettingsTab::getPeakBehaviorEntry (const juce::String& name)
{
    if (name == "FollowBallistics")
        return 2;
    if (name == "Hold")
        return 3;
    return 1;
}

int MeterSettingsTab::getDbRangeEntry (const juce::String& name) const
{
    // Matches against the presets read at construction; the position plus 2 is the item id.
    for (size_t i = 0; i < rangePresetNames.size(); ++i)
        if (name == juce::String (rangePresetNames[i]))
            return (int) i + 2;
    return 1;
}

void MeterSettingsTab::resized()
{
    SettingsTabLayout rows (getLocalBounds());
    rows.labelled (ballisticsLabel, ballisticsBox, 28, 150);
    rows.gap (10);
    rows.labelled (dbRangeLabel, dbRangeBox, 28, 150);
    rows.gap (10);
    rows.labelled (peakBehaviorLabel, peakBehaviorBox, 28, 150);
}
