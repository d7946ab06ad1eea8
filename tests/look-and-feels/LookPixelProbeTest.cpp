// Each look painted into an image at zoom 1.0 and 2.0 and probed where its geometry says
// the bar ends, the text lies and the colours go. Set VYR_LOOK_PROBES to a folder to keep
// the pictures.

#include "look-and-feels/CustomSlider.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/PanelLinkButtonLookAndFeel.h"
#include "look-and-feels/ThemedComboBoxLookAndFeel.h"
#include "look-and-feels/VyrDropdownLookAndFeel.h"
#include "look-and-feels/VyrTextToggleLookAndFeel.h"

#include "look-and-feels/LookTestSupport.h"
#include "support/JuceAssertions.h"

#include <gtest/gtest.h>

using LookTestSupport::countNear;
using LookTestSupport::near;
using LookTestSupport::paintAtZoom;

namespace
{
    // The dark canvas every probe is painted over. The gap check below compares pixels to it with
    // zero tolerance, so any stray drawing between bar and text fails, even a faint antialiased
    // edge.
    const juce::Colour canvas { 0xff101010 };

    struct Colours
    {
        juce::Colour track, fill, text;
    };

    /** What the theme gives a slider of this id, with the looks' own fallbacks. */
    Colours barColours (const juce::String& lookupID, juce::Colour textFallback)
    {
        // The track and fill fall back to fixed colours, and the caller chooses the text fallback.
        // The id must be the one ThemedSlider sets ("probe" plus the look's name), so the expected
        // colours come from the same definition the look is given.
        const auto definition = Theme::Lookups::sliderDefinition (lookupID);
        return { Theme::Lookups::resolveColour (definition.trackColor, juce::Colour (0xff2a2a2a)),
                 Theme::Lookups::resolveColour (definition.fillColor, juce::Colour (0xff45ddff)),
                 Theme::Lookups::resolveColour (definition.textColor, textFallback) };
    }

    // A CustomSlider with a named look and a 50-pixel text box on the right. The destructor clears
    // the look first; its body runs before the owned slider is destroyed.
    struct ThemedSlider
    {
        ThemedSlider (const juce::String& look, double minimum, double maximum, double value, int width = 200, int height = 20)
        {
            // The lookup id is set before the look is applied, with the same "probe" prefix that
            // barColours and the tests' sliderDefinition calls use.
            slider->getProperties().set ("themeLookupID", "probe" + look);
            slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 50, height);
            EXPECT_TRUE (Theme::LookAndFeelRegistry::applyLookAndFeel (slider.get(), look));
            // The range is set before the value, so the value is clamped and snapped to 0.01 steps
            // within this range rather than the slider's previous one.
            slider->setRange (minimum, maximum, 0.01);
            slider->setValue (value, juce::dontSendNotification);
            slider->setBounds (0, 0, width, height);
        }
        ~ThemedSlider() { slider->setLookAndFeel (nullptr); }

        // Member initialisers run before the constructor body, so the slider already exists when
        // the body configures it.
        std::unique_ptr<CustomSlider> slider = CustomSlider::makeCustomSlider();
    };

    /** The x (in unzoomed pixels) where a row of the bar stops having the fill colour. */
    float fillEnd (const juce::Image& image, float zoom, juce::Colour fill)
    {
        // Scans only the middle row and keeps the last pixel within 8 of the fill. It returns that
        // pixel's right edge in unzoomed units: at zoom 2 a last fill pixel at x = 147 gives 148 /
        // 2 = 74. With no fill pixel it returns 0.
        const int row = image.getHeight() / 2;
        int last = -1;
        for (int x = 0; x < image.getWidth(); ++x)
            if (near (image.getPixelAt (x, row), fill, 8))
                last = x;
        return (float) (last + 1) / zoom;
    }

    float fillStart (const juce::Image& image, float zoom, juce::Colour fill)
    {
        // Returns the left edge of the first fill pixel in the middle row, in unzoomed units (x =
        // 134 at zoom 2 gives 67), or -1 when the row has no fill.
        const int row = image.getHeight() / 2;
        for (int x = 0; x < image.getWidth(); ++x)
            if (near (image.getPixelAt (x, row), fill, 8))
                return (float) x / zoom;
        return -1.0f;
    }

    juce::Rectangle<int> zoomed (juce::Rectangle<int> r, float zoom)
    {
        // Scales the rectangle and rounds outward to whole pixels, so at zoom 2 { 142, 0, 2, 20 }
        // becomes { 284, 0, 4, 40 }.
        return (r.toFloat() * zoom).getSmallestIntegerContainer();
    }
}

TEST (LookPixelProbes, BarFillEndsWhereTheValueSaysAndTheValueSitsRightOfTheBar)
{
    struct Case { const char* look; double minimum, maximum, value; float start, end; };
    // Start and end are in unzoomed pixels. The bar is 141 pixels wide, or 121 for the narrow
    // look. Across -1..1 a value of 0 sits halfway, like 0.5 across 0..1, so the fill ends at 74
    // and starts 7 pixels earlier at 67.
    const Case cases[] = {
        { "VyrHorizontalSlider", 0, 1, 0.5, 0, 74 },          // (141 - 7) x 0.5 + 7
        { "VyrHorizontalSlider", 0, 1, 0.0, 0, 7 },           // an empty slider still shows 7 pixels
        { "VyrHorizontalSlider", 0, 1, 1.0, 0, 141 },
        { "VyrHorizontalSlider", -1, 1, 0.0, 67, 74 },        // straddling zero: a 7-pixel block in the middle
        { "VyrHorizontalSliderNarrow", 0, 1, 1.0, 0, 121 },
        { "VyrWidthSlider", 0, 1, 0.5, 33.5f, 107.5f },       // grows from the centre both ways
        { "VyrWidthSlider", 0, 1, 0.0, 67, 74 },
    };

    // Every case is checked at zoom 1 and zoom 2. A fresh slider is built for each case, so no
    // value or look carries over between cases.
    for (const auto zoom : { 1.0f, 2.0f })
    {
        for (const auto& c : cases)
        {
            ThemedSlider themed (c.look, c.minimum, c.maximum, c.value);
            const auto colours = barColours ("probe" + juce::String (c.look), juce::Colours::white);
            // The name labels failures and the saved picture when VYR_LOOK_PROBES is set.
            const auto name = juce::String (c.look) + "-" + juce::String (c.value);
            const auto image = paintAtZoom (*themed.slider, zoom, canvas, name);
            // The tolerance is one device pixel in unzoomed units: 1 at zoom 1 and 0.5 at zoom 2.
            // Double zoom therefore demands the edge to within half a pixel.
            const auto tolerance = 1.0f / zoom;

            EXPECT_NEAR (fillStart (image, zoom, colours.fill), c.start, tolerance) << name << " @" << zoom;
            EXPECT_NEAR (fillEnd (image, zoom, colours.fill), c.end, tolerance) << name << " @" << zoom;

            // The track fills the rest of the bar and nothing lies between the bar and the text.
            const auto barWidth = juce::String (c.look) == "VyrHorizontalSliderNarrow" ? 121 : 141;
            // The track is probed only when the fill stops at least two pixels short of the bar's
            // end. For a full bar (end 141) the last column is fill. The probe sits at x = 140 at
            // zoom 1 and 280 at zoom 2, with the default tolerance of 3.
            if (c.end < (float) barWidth - 2.0f)
            {
                EXPECT_TRUE (near (image.getPixelAt ((int) ((float) (barWidth - 1) * zoom), image.getHeight() / 2), colours.track))
                    << name << " @" << zoom;
            }
            // The two columns just right of the bar (142 and 143 for the wide bar) must all be
            // exactly canvas. That is 2 × 20 = 40 pixels at zoom 1 and 4 × 40 = 160 at zoom 2.
            EXPECT_EQ (countNear (image, zoomed ({ barWidth + 1, 0, 2, 20 }, zoom), canvas, 0),
                       zoomed ({ barWidth + 1, 0, 2, 20 }, zoom).getWidth() * zoomed ({ 0, 0, 2, 20 }, zoom).getHeight())
                << name << " @" << zoom;

            // The value text, right-aligned in the text area, in the theme's text colour.
            const auto textArea = zoomed ({ barWidth + 4, 0, 200 - barWidth - 8, 20 }, zoom);
            // The text area runs from four pixels past the bar up to x = 196. The value must leave
            // more than 3 pixels within 40 of the text colour there.
            EXPECT_GT (countNear (image, textArea, colours.text, 40), 3) << name << " @" << zoom;
            // The last 4 columns must hold no text, so right-aligned text keeps a margin from the
            // slider's edge.
            EXPECT_EQ (countNear (image, zoomed ({ 196, 0, 4, 20 }, zoom), colours.text, 40), 0) << name << " @" << zoom;
        }
    }
}

TEST (LookPixelProbes, EditableValueLabelIsInvisibleUntilItsEditorOpens)
{
    ThemedSlider themed ("VyrHorizontalSlider", 0, 1, 0.5);
    juce::Label* valueBox = nullptr;
    // Keeps the last Label child, which the expectations below take to be the slider's value box.
    for (auto* child : themed.slider->getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            valueBox = label;

    ASSERT_NE (valueBox, nullptr);
    EXPECT_TRUE (valueBox->isVisible());
    // The label is visible yet fully transparent; the value the user sees is drawn by the slider's
    // own paint, which drawnTextPixels counts.
    EXPECT_EQ (valueBox->getAlpha(), 0.0f);
    EXPECT_EQ (valueBox->getBounds(), juce::Rectangle<int> (145, 0, 51, 20));
    EXPECT_TRUE (valueBox->isEditableOnDoubleClick());
    EXPECT_FALSE (valueBox->isEditableOnSingleClick());

    const auto colours = barColours ("probeVyrHorizontalSlider", juce::Colours::white);
    const juce::Rectangle<int> textArea { 145, 0, 51, 20 };
    // Calls paint rather than paintEntireComponent, so children such as the label are left out.
    // Only the slider's drawn value is counted, at zoom 1, inside the label's bounds.
    const auto drawnTextPixels = [&]
    {
        juce::Image image (juce::Image::ARGB, 200, 20, true);
        juce::Graphics g (image);
        g.fillAll (canvas);
        themed.slider->paint (g);  // the slider's own drawing, without the label over it
        return countNear (image, textArea, colours.text, 40);
    };
    EXPECT_GT (drawnTextPixels(), 3);

    {
        // The scope closes right after the double-click, so assertions are allowed only while the
        // editor is being opened.
        ScopedJuceAssertionsAllowed editorFocusOffScreen;  // headless: the editor cannot take focus
        // The double-click goes to the slider at (20, 10), over the bar, not to the label; the
        // click count of 2 marks it as a double-click.
        themed.slider->mouseDoubleClick (LookTestSupport::mouseAt (*themed.slider, { 20.0f, 10.0f },
                                                                    juce::ModifierKeys::leftButtonModifier, 2));
    }
    auto* editor = valueBox->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (valueBox->getAlpha(), 1.0f);
    // The whole value text must be selected when the editor opens.
    EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, editor->getTotalNumChars()));
    EXPECT_GT (editor->getTotalNumChars(), 0);
    EXPECT_EQ (editor->getFont().getHeight(), valueBox->getFont().getHeight());
    EXPECT_EQ (editor->getJustificationType().getFlags(), juce::Justification::centredRight);
    // While the editor is open, the slider must not draw the value, so the text is never shown
    // twice.
    EXPECT_EQ (drawnTextPixels(), 0);  // no drawn value under the editor

    // Passing true to hideEditor discards the edit. Afterwards the label turns transparent again
    // and the slider resumes drawing the value.
    valueBox->hideEditor (true);
    EXPECT_EQ (valueBox->getAlpha(), 0.0f);
    EXPECT_GT (drawnTextPixels(), 3);
}

TEST (LookPixelProbes, DropdownBoxOutlineTextAndArrow)
{
    ThemedSlider themed ("VyrDropdown", 0, 3, 2, 160, 20);
    // The outline is expected in the palette's textBody colour, and the text colour falls back to
    // that same colour when the definition gives none.
    const auto body = Theme::Lookups::paletteColour ("textBody").value_or (juce::Colour (0xff5e5e5e));
    const auto text = Theme::Lookups::resolveColour (Theme::Lookups::sliderDefinition ("probeVyrDropdown").textColor, body);

    for (const auto zoom : { 1.0f, 2.0f })
    {
        const auto image = paintAtZoom (*themed.slider, zoom, canvas, "VyrDropdown");
        // A pixel on the left edge at mid-height and one on the top edge at mid-width both have to
        // be the outline colour.
        EXPECT_TRUE (near (image.getPixelAt (0, image.getHeight() / 2), body, 8)) << zoom;
        EXPECT_TRUE (near (image.getPixelAt (image.getWidth() / 2, 0), body, 8)) << zoom;
        EXPECT_GT (countNear (image, zoomed ({ 6, 0, 60, 20 }, zoom), text, 40), 3) << zoom;
        // The arrow sits between 11 and 6 pixels from the right edge, around the middle row.
        EXPECT_GT (countNear (image, zoomed ({ 149, 8, 5, 3 }, zoom), text, 40), 0) << zoom;
        // The strip between the text and the arrow, x 120 to 146 and rows 2 to 18, must hold no
        // text colour.
        EXPECT_EQ (countNear (image, zoomed ({ 120, 2, 26, 16 }, zoom), text, 40), 0) << zoom;
    }
}

TEST (LookPixelProbes, ToggleHighlightsTheActiveWordOnly)
{
    for (const double value : { 0.0, 1.0 })
    {
        ThemedSlider themed ("VyrTextToggle", 0, 1, value, 120, 20);
        // Both colours come from the same call the look uses, for the same probe id ThemedSlider
        // sets.
        const auto [inactive, active] = VyrTextToggleLookAndFeel::coloursFor (*themed.slider, Theme::Lookups::sliderDefinition ("probeVyrTextToggle"));

        for (const auto zoom : { 1.0f, 2.0f })
        {
            const auto image = paintAtZoom (*themed.slider, zoom, canvas, "VyrTextToggle-" + juce::String (value));
            const auto leftHalf = zoomed ({ 0, 0, 50, 20 }, zoom);
            const auto rightHalf = zoomed ({ 70, 0, 50, 20 }, zoom);
            // The toggle counts as on from 0.5 up. At 0 only the left word is active, and at 1
            // only the right one.
            const bool on = value >= 0.5;
            EXPECT_EQ (countNear (image, leftHalf, active, 30) > 3, ! on) << value << " @" << zoom;
            EXPECT_EQ (countNear (image, rightHalf, active, 30) > 3, on) << value << " @" << zoom;
            // The middle 20 pixels hold the separator, which is drawn in the inactive colour
            // whatever the value.
            EXPECT_GT (countNear (image, zoomed ({ 50, 0, 20, 20 }, zoom), inactive, 30), 0) << value << " @" << zoom;  // the dash
        }
    }
}

TEST (LookPixelProbes, ComboBoxChevronAndLabelPlacement)
{
    // The expected numbers fit a square arrow area 0.55 of the height (13.2). It is centred
    // vertically at (24 − 13.2) / 2 = 5.4, and sits the same 5.4 from the right edge: 120 − 5.4 −
    // 13.2 = 101.4.
    const auto arrow = ThemedComboBoxLookAndFeel::arrowArea (120, 24);
    EXPECT_NEAR (arrow.getX(), 101.4f, 1e-4f);
    EXPECT_NEAR (arrow.getY(), 5.4f, 1e-4f);
    EXPECT_NEAR (arrow.getWidth(), 13.2f, 1e-4f);
    EXPECT_NEAR (arrow.getHeight(), 13.2f, 1e-4f);

    // The look is declared before the box, so it outlives it. The box still drops the look
    // explicitly at the end of the test.
    ThemedComboBoxLookAndFeel look;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.addItem ("First", 1);
    box.setSelectedId (1);
    box.setBounds (0, 0, 120, 24);

    juce::Label* label = nullptr;
    for (auto* child : box.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (8, 0, 80, 24));

    for (const auto zoom : { 1.0f, 2.0f })
    {
        const auto image = paintAtZoom (box, zoom, canvas, "ThemedComboBox");
        // A pixel left of the label, at (4, 12), must be the look's background.
        EXPECT_TRUE (near (image.getPixelAt ((int) (4 * zoom), (int) (12 * zoom)), look.background)) << zoom;
        // The arrow's float area rounded outward covers 101..115 by 5..19. A loose tolerance of 60
        // lets antialiased chevron strokes count.
        EXPECT_GT (countNear (image, zoomed ({ 101, 5, 14, 14 }, zoom), look.arrow, 60), 2) << zoom;
        EXPECT_GT (countNear (image, zoomed ({ 8, 0, 80, 24 }, zoom), look.text, 40), 3) << zoom;
    }
    box.setLookAndFeel (nullptr);
}

TEST (LookPixelProbes, PanelLinkShowsOnlyWhenHoveredAndDrawsItsBorder)
{
    PanelLinkButtonLookAndFeel look;
    juce::TextButton button;
    button.setBounds (0, 0, 40, 20);

    // Draws only the background, onto a fully transparent image, with red passed as the button
    // colour.
    const auto background = [&] (bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, 40, 20, true);
        juce::Graphics g (image);
        look.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
        return image;
    };

    // 800 is all 40 × 20 pixels: with neither hover nor press, nothing at all is drawn.
    EXPECT_EQ (countNear (background (false, false), { 0, 0, 40, 20 }, juce::Colours::transparentBlack, 0), 800);
    // Hover fills at alpha 26 and press at 38. These match hoverFill at opacity 0.1 (25.5 rounds
    // to 26) and 0.15 (38.25 rounds to 38).
    EXPECT_EQ (background (true, false).getPixelAt (20, 10).getAlpha(), 26);
    EXPECT_EQ (background (false, true).getPixelAt (20, 10).getAlpha(), 38);

    // With hoverOpacity set to 0.8, a pressed button's centre is expected at full alpha 255. The
    // property is removed afterwards so the border probes see no fill.
    button.getProperties().set ("hoverOpacity", 0.8);
    EXPECT_EQ (background (false, true).getPixelAt (20, 10).getAlpha(), 255);
    button.getProperties().remove ("hoverOpacity");

    // An eight-digit colour gives an opaque lime border 2 pixels wide. The corner and the second
    // row at x = 20 are lime, while the centre stays empty.
    button.getProperties().set ("borderColor", "#FF00FF00");
    button.getProperties().set ("borderWidth", 2.0);
    const auto square = background (false, false);
    EXPECT_TRUE (near (square.getPixelAt (0, 0), juce::Colours::lime));
    EXPECT_TRUE (near (square.getPixelAt (20, 1), juce::Colours::lime));
    EXPECT_EQ (square.getPixelAt (20, 10).getAlpha(), 0);

    // A radius of 6 cuts the corner pixel clear. The top edge stays lime within a tolerance of 20
    // to allow for antialiasing.
    button.getProperties().set ("cornerRadius", 6.0);
    const auto rounded = background (false, false);
    EXPECT_EQ (rounded.getPixelAt (0, 0).getAlpha(), 0);  // the corner is cut
    EXPECT_TRUE (near (rounded.getPixelAt (20, 1), juce::Colours::lime, 20));

    // A six-digit colour text is transparent: no border at all.
    button.getProperties().set ("borderColor", "#00FF00");
    // A six-digit colour reads with alpha 0 (see the colour cases in the value text tests), so
    // every pixel stays transparent.
    EXPECT_EQ (countNear (background (false, false), { 0, 0, 40, 20 }, juce::Colours::transparentBlack, 0), 800);
}
