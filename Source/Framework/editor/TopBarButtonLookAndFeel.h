#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <set>

/** The look of the top bar's icon buttons and of every popup menu of the editor. Icons are
    kept per button; the colours come from the theme's "topBar" section at every draw. Button
    properties read: "menuOpen", "presetNavButton", "rotateIcon". */
class TopBarButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Stores a copy of the icon for the button (replacing an earlier one); null is ignored. */
    void setButtonIcon (juce::Component* button, const juce::Path& icon);
    /** Forgets a button's icon (the button is going). */
    void removeButtonIcon (juce::Component* button);

    void clearUntickedSubmenuNames() { untickedSubmenuNames.clear(); }
    void clearKeptTickColumnNames() { keptTickColumnNames.clear(); }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& name) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void preparePopupMenuWindow (juce::Component& window) override;
    int getPopupMenuBorderSize() override;

    std::map<juce::Component*, juce::Path> buttonIcons;
    /** Every item drawn with the narrow 10-pixel inset instead of the tick column. */
    bool compactPopupItems = false;
    /** Submenus whose items show no ticks, so their names need no tick column either. */
    std::set<juce::String> untickedSubmenuNames;
    /** Item texts that keep the tick column although they contain a "." (e.g. "1.5x"). */
    std::set<juce::String> keptTickColumnNames;
};
