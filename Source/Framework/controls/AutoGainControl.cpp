/*
 * Follows the same open/close pattern as the A/B control, for the loudness popup. The button
 * toggles the popup. showAutoGainAdvancedMenu builds a ScaledMenuWrapper<AutoGainMenuContent> from
 * the graph's auto-gain unit and three parameters and hands it to placePopup. A global mouse
 * listener, active while the popup is open, closes it on outside clicks. The button is always
 * shown, but it gets a click handler only if the unit existed when the button was created.
 */
#include "AutoGainControl.h"

#include "dsp-engine/DSPGraphProcessor.h"

void AutoGainControl::createButton()
{
    button = std::make_unique<juce::TextButton> ("AUTO GAIN");
    button->setLookAndFeel (presetNameLookAndFeel);
    // Checked once here; without a unit the button has no onClick.
    if (hasAutoGainUnit())
        button->onClick = [this]
        {
            if (popup != nullptr && popup->isVisible())
                closeAdvancedMenu();
            else
                showAutoGainAdvancedMenu();
        };
    addAndMakeVisible (*button);
}

AutoGainControl::~AutoGainControl()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    // closeAdvancedMenu destroys only a visible popup, so the reset that follows also drops a
    // hidden one.
    closeAdvancedMenu();
    popup.reset();
    button->setLookAndFeel (nullptr);
    button.reset();
}

bool AutoGainControl::hasAutoGainUnit() const
{
    return graph != nullptr && graph->lufsAutoGainDSP != nullptr;
}

void AutoGainControl::showAutoGainAdvancedMenu()
{
    // Checked again because this method is public and can be called without the button.
    if (button == nullptr || ! hasAutoGainUnit())
        return;
    const float zoom = TopBarPopupHost::zoomOf (*this);
    TopBarPopupHost::setMenuOpen (*button, true);

    // The content's close request arrives from inside its own mouse handler, so the window
    // goes once that handler has returned.
    auto closeLater = [safeThis = juce::Component::SafePointer<AutoGainControl> (this)]
    {
        juce::MessageManager::callAsync ([safeThis]
        {
            if (safeThis != nullptr)
                safeThis->closeAdvancedMenu();
        });
    };
    popup = std::make_unique<ScaledMenuWrapper<AutoGainMenuContent>> (zoom, popupWidth, graph->lufsAutoGainDSP, graph,
                                                                      manualGainParameter, correctionParameter, speedParameter,
                                                                      topBarButtonLookAndFeel, closeLater);
    // The default placePopup opens a window below the button, 250 × 250 at zoom 1.
    placePopup (*popup, *button, (int) ((float) popupWidth * zoom), (int) ((float) popupHeight * zoom));
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

void AutoGainControl::closeAdvancedMenu()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    if (button != nullptr)
        TopBarPopupHost::setMenuOpen (*button, false);
    // A popup that exists but is hidden stays allocated here until the next show replaces it.
    if (popup != nullptr && popup->isVisible())
        popup.reset();
}

void AutoGainControl::mouseDown (const juce::MouseEvent& e)
{
    if (popup == nullptr || ! popup->isVisible() || button == nullptr)
        return;
    if (TopBarPopupHost::isInside (e.getScreenPosition(), *popup, *button))
        return;
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    closeAdvancedMenu();
}

void AutoGainControl::paint (juce::Graphics& g)
{
    // A 20% white outline inset by half a pixel, so the 1-pixel stroke stays inside the bounds.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 51));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 8.0f, 1.0f);
}

void AutoGainControl::resized()
{
    button->setBounds (getLocalBounds());
}
