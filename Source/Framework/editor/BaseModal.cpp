/*
 * Paints an optional stretched snapshot, a black dimming layer and a centred rounded box, then
 * places a 100 by 30 closing button at the bottom of the box's inner area. Subclasses supply the
 * size and contents through getModalSize, paintContent and layoutContent.
 */
#include "BaseModal.h"

#include "ModalStyle.h"

BaseModal::BaseModal (const juce::String& buttonText)
    : panelColour (ModalStyle::panelColour()),
      typeface (ModalStyle::typeface())
{
    // Takes clicks on itself so that a press on the dimmed area reaches mouseDown.
    setInterceptsMouseClicks (true, true);

    closeButton.setButtonText (buttonText);
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    closeButton.setColour (juce::TextButton::buttonOnColourId, white (0.1f));
    closeButton.setColour (juce::TextButton::textColourOffId, white (0.6f));
    closeButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    closeButton.setColour (juce::ComboBox::outlineColourId, white (0.2f));
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);
}

BaseModal::~BaseModal() = default;

juce::Rectangle<float> BaseModal::getModalBounds() const
{
    const auto size = getModalSize();
    // Floored so the box starts on a whole pixel: a width of 801 with a 400-wide box gives x =
    // floor(200.5) = 200. A component narrower than the box gives a negative x.
    const auto x = std::floor ((float) (getWidth() - size.x) * 0.5f);
    const auto y = std::floor ((float) (getHeight() - size.y) * 0.5f);
    return { x, y, (float) size.x, (float) size.y };
}

void BaseModal::paint (juce::Graphics& g)
{
    if (backgroundSnapshot.isValid())
        g.drawImage (backgroundSnapshot, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    if (dimOpacity > 0.0f)
        g.fillAll (juce::Colours::black.withAlpha (juce::jmin (1.0f, dimOpacity)));

    const auto box = getModalBounds();
    g.setColour (panelColour);
    g.fillRoundedRectangle (box, 10.0f);

    // Inset by half a pixel, with the radius reduced to match, so the 1-pixel stroke stays inside
    // the filled box.
    const auto outline = box.reduced (0.5f);
    g.setColour (white (0.1f));
    g.drawRoundedRectangle (outline.withSize (juce::jmax (0.0f, outline.getWidth()), juce::jmax (0.0f, outline.getHeight())),
                            9.5f, 1.0f);

    paintContent (g, box);
}

void BaseModal::resized()
{
    // The inner area lies 20 pixels inside the box. A 400 by 280 box in an 800 by 600 component
    // gives an inner area of (220, 180, 360, 240), which puts the button at (350, 390).
    const auto inner = getModalBounds().reduced (20.0f).toNearestIntEdges();

    const int buttonX = inner.getX() + (inner.getWidth() - 100) / 2;
    // When the inner area is under 30 pixels tall, the button is centred on it vertically and
    // sticks out past it.
    const int buttonY = inner.getHeight() < 30 ? inner.getY() + (inner.getHeight() - 30) / 2
                                               : inner.getBottom() - 30;
    closeButton.setBounds (buttonX, buttonY, 100, 30);

    // Content gets the part of the inner area above the button, 210 pixels tall in the example
    // above.
    layoutContent (inner.withTrimmedBottom (juce::jmin (30, inner.getHeight())));
}

void BaseModal::mouseDown (const juce::MouseEvent& event)
{
    // Converted to this component's coordinates, since the event may come from a child.
    if (! getModalBounds().contains (event.getEventRelativeTo (this).position) && onClose)
        onClose();
}

juce::Font BaseModal::getModalFont (float height, bool bold) const
{
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (height);
    return ModalStyle::uiFont (height, bold);
}

void BaseModal::styleLabel (juce::Label& label, float height, juce::Colour colour, juce::Justification justification) const
{
    label.setFont (getModalFont (height));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
}

void BaseModal::styleActionButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, white (0.15f));
    button.setColour (juce::TextButton::buttonOnColourId, white (0.25f));
    button.setColour (juce::TextButton::textColourOffId, white (0.9f));
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}
