#pragma once

#include "ABCompareMenuContent.h"
#include "ScaledMenuWrapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ABCompareManager;

/** The top bar's camera button and the A/B popup it opens below itself. While the popup is
    open the control listens to every mouse click on the desktop and closes the popup on a
    click outside it and its button. Message thread. */
class ABCompareControl : public juce::Component
{
public:
    /** The top-bar look draws the button with the camera icon registered for it; the preset
        look is not used. */
    template <typename PresetButtonLook, typename TopBarButtonLook>
    ABCompareControl (ABCompareManager& compareManager, PresetButtonLook&, TopBarButtonLook& topBarLookAndFeel)
        : manager (compareManager), topBarButtonLookAndFeel (&topBarLookAndFeel), icon (makeCameraIcon())
    {
        createButton();
        topBarLookAndFeel.setButtonIcon (button.get(), icon);
        forgetIcon = [&topBarLookAndFeel, b = button.get()] { topBarLookAndFeel.removeButtonIcon (b); };
    }

    ~ABCompareControl() override;

    void showABCompareMenu();
    void closeABCompareMenu();

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

    juce::TextButton* getButton() const noexcept { return button.get(); }
    ScaledMenuWrapper<ABCompareMenuContent>* getPopup() const noexcept { return popup.get(); }
    const juce::Path& getIcon() const noexcept { return icon; }

    /** The camera outline on its 21 × 19 unit box. */
    static juce::Path makeCameraIcon();

    static constexpr int popupWidth = 250;
    static constexpr int popupHeight = 150;

    ABCompareManager& manager;

private:
    void createButton();

    juce::LookAndFeel* topBarButtonLookAndFeel;
    std::unique_ptr<juce::TextButton> button;
    std::unique_ptr<ScaledMenuWrapper<ABCompareMenuContent>> popup;
    juce::Path icon;
    std::function<void()> forgetIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ABCompareControl)
};
