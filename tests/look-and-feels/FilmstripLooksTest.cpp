// The filmstrip knob, button and opacity slider against synthetic strips whose frames are
// flat colours encoding their index, so the frame drawn is read back from the picture.

#include "look-and-feels/FilmstripButtonLookAndFeel.h"
#include "look-and-feels/FilmstripKnobLookAndFeel.h"
#include "look-and-feels/LookAndFeelRegistry.h"
#include "look-and-feels/OpacitySliderLookAndFeel.h"
#include "image-effects/StackBlur.h"
#include "theme/CanvasBounds.h"

#include "look-and-feels/LookTestSupport.h"
#include "look-and-feels/ScopedTestTheme.h"

using LookTestSupport::near;

namespace
{
    constexpr int frameSize = 8;

    juce::Colour frameColour (int index)
    {
        return juce::Colour ((juce::uint8) index, (juce::uint8) (255 - index), (juce::uint8) 128);
    }

    /** Frames of frameSize x frameSize, frame i filled with frameColour (i). */
    juce::Image indexStrip (int frames)
    {
        juce::Image strip (juce::Image::ARGB, frameSize, frameSize * frames, true);
        juce::Graphics g (strip);
        for (int i = 0; i < frames; ++i)
        {
            g.setColour (frameColour (i));
            g.fillRect (0, i * frameSize, frameSize, frameSize);
        }
        return strip;
    }

    /** The frame index a pixel shows, or -1 when it is no frame colour. */
    int frameIndexAt (const juce::Image& image, int x, int y)
    {
        const auto pixel = image.getPixelAt (x, y);
        const int index = pixel.getRed();
        return near (pixel, frameColour (index), 1) ? index : -1;
    }

    template <typename Look>
    Look& registered (const char* name)
    {
        auto* look = dynamic_cast<Look*> (Theme::LookAndFeelRegistry::getInstance()->find (name));
        EXPECT_NE (look, nullptr) << name;
        return *look;
    }

    /** A rotary slider without a text box, named for its theme definition. */
    struct ProbeKnob : juce::Slider
    {
        ProbeKnob (const juce::String& name, juce::LookAndFeel& look, double minimum, double maximum)
            : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
        {
            setName (name);
            setRange (minimum, maximum);
            setLookAndFeel (&look);
            setBounds (0, 0, 40, 40);
        }
        ~ProbeKnob() override { setLookAndFeel (nullptr); }
    };

    /** A parent filled with one colour, as the background the effects blend onto. */
    struct FlatParent : juce::Component
    {
        explicit FlatParent (juce::Colour c) : colour (c) { setBounds (0, 0, 60, 60); }
        void paint (juce::Graphics& g) override { g.fillAll (colour); }
        juce::Colour colour;
    };

    juce::String knobTheme (const juce::String& extraKeys)
    {
        return R"({ "components": { "probeKnob": { "type": "slider", "asset": "probeStrip", "filmstripScale": 1)"
               + extraKeys + " } } }";
    }
}

TEST (FilmstripKnob, FrameFollowsThePositionWithTheCentreFrameAtZeroForRangesAcrossZero)
{
    auto& look = registered<FilmstripKnobLookAndFeel> ("FilmstripKnob");
    ScopedTestTheme theme (knobTheme ({}));
    Theme::ThemeManager::getInstance().assets.registerFilmstrip ("probeStrip", indexStrip (100), 100, true);

    struct Case { double minimum, maximum, value; int frame; };
    const Case cases[] = {
        { -1.0, 1.0, 0.00005, 49 },                                  // within the zero band: the centre frame
        { -1.0, 1.0, 0.0002, juce::roundToInt (99 * 0.5001f) },      // outside it: the position
        { -1.0, 1.0, -1.0, 0 },
        { -1.0, 1.0, 1.0, 99 },
        { 0.0, 1.0, 0.5, juce::roundToInt (99 * 0.5f) },             // a range not across zero has no centre rule
        { 0.0, 1.0, 0.0, 0 },
        { -10.0, 30.0, 0.0, 49 },                                    // lopsided: still the centre frame at zero
    };
    for (const auto& c : cases)
    {
        FilmstripKnobLookAndFeel::clearCaches();
        ProbeKnob knob ("probeKnob", look, c.minimum, c.maximum);
        knob.setValue (c.value, juce::dontSendNotification);
        const auto image = LookTestSupport::paintAtZoom (knob, 1.0f, juce::Colours::black);
        EXPECT_EQ (frameIndexAt (image, 20, 20), c.frame) << c.minimum << ".." << c.maximum << " at " << c.value;
        // Scale 1: the 8-pixel frame sits centred, nothing outside it.
        EXPECT_EQ (frameIndexAt (image, 15, 20), -1);
    }
}

TEST (FilmstripKnob, FrameCountFallsBackToTheDefaultAndAMissingAssetToTheBuiltInStrip)
{
    auto& look = registered<FilmstripKnobLookAndFeel> ("FilmstripKnob");
    ASSERT_TRUE (look.defaultFilmstrip.isValid());
    EXPECT_EQ (look.defaultFilmstrip.getBounds(), juce::Rectangle<int> (0, 0, 229, 23100));

    {
        // An asset without a frame count is cut into the default 100 frames.
        ScopedTestTheme theme (knobTheme ({}));
        Theme::ThemeManager::getInstance().assets.registerImage ("probeStrip", indexStrip (100));
        FilmstripKnobLookAndFeel::clearCaches();
        ProbeKnob knob ("probeKnob", look, 0.0, 1.0);
        knob.setValue (1.0, juce::dontSendNotification);
        EXPECT_EQ (frameIndexAt (LookTestSupport::paintAtZoom (knob, 1.0f, juce::Colours::black), 20, 20), 99);
    }
    {
        // No such asset: the built-in strip at its default half size, which is no frame colour.
        ScopedTestTheme theme (R"({ "components": { "probeKnob": { "type": "slider", "asset": "noSuchStrip" } } })");
        FilmstripKnobLookAndFeel::clearCaches();
        ProbeKnob knob ("probeKnob", look, 0.0, 1.0);
        knob.setBounds (0, 0, 120, 120);
        const auto image = LookTestSupport::paintAtZoom (knob, 1.0f, juce::Colours::black, "FilmstripKnob");
        EXPECT_FALSE (near (image.getPixelAt (60, 60), juce::Colours::black));   // the cap is drawn...
        EXPECT_TRUE (near (image.getPixelAt (2, 2), juce::Colours::black));      // ...at half size, centred
        LookTestSupport::paintAtZoom (knob, 2.0f, juce::Colours::black, "FilmstripKnob");
    }
}

TEST (FilmstripKnob, OpacityBlurAndBlendGoThroughTheEffectsAndTheCaptureGuard)
{
    auto& look = registered<FilmstripKnobLookAndFeel> ("FilmstripKnob");
    const auto strip = indexStrip (100);
    const auto grey = juce::Colour (0xff808080);

    {
        // Opacity without a parent: the frame drawn faded over what is there.
        ScopedTestTheme theme (knobTheme (R"(, "filmstripOpacity": 0.5, "filmstripBlendMode": "multiply")"));
        Theme::ThemeManager::getInstance().assets.registerFilmstrip ("probeStrip", strip, 100, true);
        FilmstripKnobLookAndFeel::clearCaches();
        ProbeKnob knob ("probeKnob", look, 0.0, 1.0);
        const auto image = LookTestSupport::paintAtZoom (knob, 1.0f, juce::Colours::black);
        // (The blend mode needs a parent, so it is ignored here.)
        EXPECT_TRUE (near (image.getPixelAt (20, 20), juce::Colours::black.interpolatedWith (frameColour (0), 0.5f), 3))
            << image.getPixelAt (20, 20).toDisplayString (true);
    }
    {
        // Multiply over a parent: the captured background times the frame, the knob itself
        // absent from its own background.
        ScopedTestTheme theme (knobTheme (R"(, "filmstripBlendMode": "multiply")"));
        Theme::ThemeManager::getInstance().assets.registerFilmstrip ("probeStrip", strip, 100, true);
        FilmstripKnobLookAndFeel::clearCaches();
        FlatParent parent (grey);
        ProbeKnob knob ("probeKnob", look, 0.0, 1.0);
        knob.setValue (1.0, juce::dontSendNotification);
        parent.addAndMakeVisible (knob);
        knob.setTopLeftPosition (10, 10);

        const auto image = LookTestSupport::paintAtZoom (parent, 1.0f, juce::Colours::black);
        const auto f = frameColour (99);
        const auto expected = juce::Colour ((juce::uint8) (f.getRed() * 128 / 255), (juce::uint8) (f.getGreen() * 128 / 255),
                                            (juce::uint8) (f.getBlue() * 128 / 255));
        EXPECT_TRUE (near (image.getPixelAt (30, 30), expected, 2)) << image.getPixelAt (30, 30).toDisplayString (true);
        EXPECT_TRUE (near (image.getPixelAt (12, 12), grey, 1));   // outside the frame: the background
        EXPECT_FALSE (knob.getProperties().contains ("capturingSnapshot"));

        // While its background is captured, the knob draws nothing.
        knob.getProperties().set ("capturingSnapshot", true);
        const auto hidden = LookTestSupport::paintAtZoom (parent, 1.0f, juce::Colours::black);
        EXPECT_TRUE (near (hidden.getPixelAt (30, 30), grey, 1));
        knob.getProperties().remove ("capturingSnapshot");
        parent.removeChildComponent (&knob);
    }
    {
        // Blur: the frame's edge spreads into the surroundings, through the knob's blur entry.
        ScopedTestTheme theme (knobTheme (R"(, "blurRadius": 3)"));
        Theme::ThemeManager::getInstance().assets.registerFilmstrip ("probeStrip", strip, 100, true);
        FilmstripKnobLookAndFeel::clearCaches();
        FlatParent parent (juce::Colours::black);
        ProbeKnob knob ("probeKnob", look, 0.0, 1.0);
        knob.setValue (1.0, juce::dontSendNotification);
        parent.addAndMakeVisible (knob);
        const auto image = LookTestSupport::paintAtZoom (parent, 1.0f, juce::Colours::black);
        const auto justOutside = image.getPixelAt (15, 20);
        EXPECT_GT (justOutside.getRed(), 0);
        EXPECT_LT (justOutside.getRed(), frameColour (99).getRed());
        EXPECT_EQ (look.blurCaches.count (&knob), 1u);
        parent.removeChildComponent (&knob);
    }
}

TEST (FilmstripButton, FrameIsToggleTimesThreePlusDownOrOverLimitedToTheStrip)
{
    struct Case { bool toggled, over, down; int frames, frame; };
    const Case cases[] = {
        { false, false, false, 6, 0 }, { false, true, false, 6, 1 }, { false, true, true, 6, 2 },
        { true, false, false, 6, 3 }, { true, true, false, 6, 4 }, { true, false, true, 6, 5 },
        { false, false, false, 2, 0 }, { false, true, false, 2, 1 }, { true, false, false, 2, 1 }, { true, true, true, 2, 1 },
    };
    auto& look = registered<FilmstripButtonLookAndFeel> ("FilmstripButton");
    juce::TextButton button;
    button.setName ("probeButton");
    button.setBounds (0, 0, 20, 20);

    for (const auto& c : cases)
    {
        ScopedTestTheme theme (R"({ "components": { "probeButton": { "type": "button", "asset": "probeButtons" } } })");
        Theme::ThemeManager::getInstance().assets.registerFilmstrip ("probeButtons", indexStrip (c.frames), c.frames, true);
        button.setToggleState (c.toggled, juce::dontSendNotification);

        juce::Image image (juce::Image::ARGB, 20, 20, true);
        juce::Graphics g (image);
        look.drawButtonBackground (g, button, {}, c.over, c.down);
        EXPECT_EQ (frameIndexAt (image, 10, 10), c.frame) << c.toggled << c.over << c.down << " of " << c.frames;
    }

    // Built-in geometry: frame 4 is rows 600..749; a scaled frame truncates its placement.
    ASSERT_EQ (look.defaultFilmstrip.getBounds(), juce::Rectangle<int> (0, 0, 200, 905));
    EXPECT_EQ (Filmstrip::frameRectangle (look.defaultFilmstrip, 6, 4), juce::Rectangle<int> (0, 600, 200, 150));
    EXPECT_EQ (FilmstripButtonLookAndFeel::drawRectangleFor ({ 0, 0, 200, 150 }, 101, 51, 0.5f), juce::Rectangle<int> (0, -12, 100, 75));

    // The built-in strip as a theme without an asset shows it, with the button's text over it.
    {
        juce::TextButton builtIn ("BYPASS");
        builtIn.setLookAndFeel (&look);
        builtIn.setClickingTogglesState (true);
        builtIn.setToggleState (true, juce::dontSendNotification);
        builtIn.setBounds (0, 0, 200, 150);
        const auto image = LookTestSupport::paintAtZoom (builtIn, 1.0f, juce::Colours::black, "FilmstripButton");
        LookTestSupport::paintAtZoom (builtIn, 2.0f, juce::Colours::black, "FilmstripButton");
        EXPECT_GT (LookTestSupport::countNear (image, image.getBounds(), juce::Colours::white, 60), 10);   // the text
        builtIn.setLookAndFeel (nullptr);
    }
    FilmstripButtonLookAndFeel::buttonRegistry().clearWithin (nullptr);
}

TEST (FilmstripButton, BlendedButtonPaintsOverItsParentWithoutPaintingItselfAgain)
{
    auto& look = registered<FilmstripButtonLookAndFeel> ("FilmstripButton");
    ScopedTestTheme theme (R"({ "components": { "probeButton": { "type": "button", "asset": "probeButtons", "filmstripBlendMode": "multiply" } } })");
    Theme::ThemeManager::getInstance().assets.registerFilmstrip ("probeButtons", indexStrip (6), 6, true);

    FlatParent parent (juce::Colour (0xff808080));
    juce::TextButton button;
    button.setName ("probeButton");
    button.setLookAndFeel (&look);
    button.setToggleState (true, juce::dontSendNotification);
    parent.addAndMakeVisible (button);
    button.setBounds (10, 10, 20, 20);

    // Without the guard the parent's snapshot paints the button, which snapshots again, until
    // the stack runs out; here painting returns and shows frame 3 multiplied onto the grey.
    const auto image = LookTestSupport::paintAtZoom (parent, 1.0f, juce::Colours::black, "FilmstripButtonBlend");
    const auto f = frameColour (3);
    EXPECT_TRUE (near (image.getPixelAt (20, 20), juce::Colour ((juce::uint8) (f.getRed() * 128 / 255),
                                                                (juce::uint8) (f.getGreen() * 128 / 255),
                                                                (juce::uint8) (f.getBlue() * 128 / 255)), 2));
    EXPECT_FALSE (button.getProperties().contains ("capturingSnapshot"));
    button.setLookAndFeel (nullptr);
}

TEST (FilmstripButton, OverlappingBlendedButtonsTakeNoSnapshotInsideAnother)
{
    struct CountingLook : FilmstripButtonLookAndFeel
    {
        void drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& c, bool over, bool down) override
        {
            ++calls;
            FilmstripButtonLookAndFeel::drawButtonBackground (g, b, c, over, down);
        }
        int calls = 0;
    };
    ScopedTestTheme theme (R"({ "components": { "probeButton": { "type": "button", "asset": "probeButtons", "filmstripBlendMode": "multiply" } } })");
    Theme::ThemeManager::getInstance().assets.registerFilmstrip ("probeButtons", indexStrip (6), 6, true);
    const juce::Colour grey (0xff808080);

    // Each button is painted once, and once more inside each button's snapshot of the parent
    // (where the snapshotting one draws nothing). Nested snapshots made this 2, 10 and 95900.
    for (const int count : { 1, 2, 7 })
    {
        CountingLook look;
        FlatParent parent (grey);
        std::vector<std::unique_ptr<juce::TextButton>> buttons;
        for (int i = 0; i < count; ++i)
        {
            auto& button = *buttons.emplace_back (std::make_unique<juce::TextButton>());
            button.setName ("probeButton");
            button.setLookAndFeel (&look);
            button.setToggleState (true, juce::dontSendNotification);
            parent.addAndMakeVisible (button);
            button.setBounds (10 + 2 * i, 10 + 2 * i, 20, 20);
        }

        const auto image = LookTestSupport::paintAtZoom (parent, 1.0f, juce::Colours::black);
        EXPECT_EQ (look.calls, count + count * count) << count << " buttons";

        if (count == 2)
        {
            // Inside the second button's snapshot the first draws its frame unblended, as
            // without a parent; the second multiplies its frame onto that.
            const auto f = frameColour (3);
            const auto squared = [] (juce::uint8 v) { return (juce::uint8) (v * v / 255); };
            EXPECT_TRUE (near (image.getPixelAt (20, 20), juce::Colour (squared (f.getRed()), squared (f.getGreen()), squared (f.getBlue())), 2))
                << image.getPixelAt (20, 20).toDisplayString (true);
        }
        for (auto& button : buttons)
        {
            EXPECT_FALSE (button->getProperties().contains ("capturingSnapshot"));
            button->setLookAndFeel (nullptr);
        }
    }
    FilmstripButtonLookAndFeel::buttonRegistry().clearWithin (nullptr);
}

TEST (OpacitySlider, ImageOpacityFollowsThePositionTimesTheThemesOpacity)
{
    auto& look = registered<OpacitySliderLookAndFeel> ("OpacitySlider");
    juce::Image white (juce::Image::ARGB, 8, 8, true);
    juce::Graphics (white).fillAll (juce::Colours::white);

    struct Case { const char* extra; double value; float alpha; };
    const Case cases[] = {
        { "", 0.0, 0.0f }, { "", 1.0, 1.0f }, { "", 0.5, 0.5f },
        { R"(, "filmstripOpacity": 0.5)", 1.0, 0.5f },
        { R"(, "filmstripOpacity": 1.5)", 1.0, 1.0f },    // 1 or above is no effect
    };
    for (const auto& c : cases)
    {
        ScopedTestTheme theme (R"({ "components": { "probeKnob": { "type": "slider", "asset": "probeImage", "filmstripScale": 1)"
                               + juce::String (c.extra) + " } } }");
        Theme::ThemeManager::getInstance().assets.registerImage ("probeImage", white);
        FlatParent parent (juce::Colours::black);   // a parent, but no blend or blur: drawn directly
        ProbeKnob slider ("probeKnob", look, 0.0, 1.0);
        slider.setValue (c.value, juce::dontSendNotification);
        parent.addAndMakeVisible (slider);
        const auto image = LookTestSupport::paintAtZoom (parent, 1.0f, juce::Colours::black);
        EXPECT_NEAR (image.getPixelAt (20, 20).getRed() / 255.0f, c.alpha, 0.02f) << c.extra << " at " << c.value;
        parent.removeChildComponent (&slider);
    }

    // Without any image: the placeholder's red ring.
    ProbeKnob bare ("noDefinition", look, 0.0, 1.0);
    const auto image = LookTestSupport::paintAtZoom (bare, 1.0f, juce::Colours::black);
    EXPECT_GT (LookTestSupport::countNear (image, image.getBounds(), juce::Colour (0xffff0000), 40), 20);
}

TEST (FilmstripKnob, HoverShowsTheValueWithItsUnitAndEnteringAnotherKnobRestoresTheName)
{
    auto& look = registered<FilmstripKnobLookAndFeel> ("FilmstripKnob");
    juce::Component editor;
    editor.setBounds (0, 0, 300, 100);

    const auto makeKnob = [&] (const char* name, const char* displayName)
    {
        auto knob = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
        knob->getProperties().set ("displayName", displayName);
        knob->getProperties().set ("unit", " dB");
        knob->setRange (0.0, 1.0, 0.01);
        knob->setValue (0.25, juce::dontSendNotification);
        knob->setLookAndFeel (&look);
        editor.addAndMakeVisible (*knob);
        knob->setBounds (name[0] == 'a' ? 0 : 150, 0, 100, 100);
        return knob;
    };
    auto a = makeKnob ("a", "Drive");
    auto b = makeKnob ("b", "");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    const auto labelOf = [] (juce::Slider& s) { return FilmstripKnobLookAndFeel::hoverRegistry().find (&s)->findValueLabel(); };
    ASSERT_NE (labelOf (*a), nullptr);
    EXPECT_EQ (labelOf (*a)->getText(), "Drive");

    auto* listenerA = FilmstripKnobLookAndFeel::hoverRegistry().find (a.get());
    auto* listenerB = FilmstripKnobLookAndFeel::hoverRegistry().find (b.get());
    listenerA->mouseEnter (LookTestSupport::mouseAt (*a, { 50, 50 }, {}));
    EXPECT_EQ (labelOf (*a)->getText(), "0.25 dB");

    // Straight onto knob B: A returns to its name, B shows its value.
    listenerB->mouseEnter (LookTestSupport::mouseAt (*b, { 50, 50 }, {}));
    EXPECT_EQ (labelOf (*a)->getText(), "Drive");
    EXPECT_EQ (labelOf (*b)->getText(), "0.25 dB");

    // Moving onto its own label is not leaving; leaving B keeps its value (no display name).
    listenerA->mouseEnter (LookTestSupport::mouseAt (*a, { 50, 50 }, {}));
    listenerA->mouseExit (LookTestSupport::mouseAt (*a, { 50, 95 }, {}));
    EXPECT_EQ (labelOf (*a)->getText(), "0.25 dB");
    listenerA->mouseExit (LookTestSupport::mouseAt (*a, { 150, 50 }, {}));
    EXPECT_EQ (labelOf (*a)->getText(), "Drive");
    listenerB->mouseExit (LookTestSupport::mouseAt (*b, { 150, 50 }, {}));
    EXPECT_EQ (labelOf (*b)->getText(), "0.25 dB");

    // A drag released outside the knob restores the name; a filmstrip button's entry does too.
    listenerA->mouseDown (LookTestSupport::mouseAt (*a, { 50, 50 }));
    listenerA->mouseExit (LookTestSupport::mouseAt (*a, { 150, 50 }));
    EXPECT_EQ (labelOf (*a)->getText(), "0.25 dB");
    listenerA->mouseUp (LookTestSupport::mouseAt (*a, { 150, 50 }));
    EXPECT_EQ (labelOf (*a)->getText(), "Drive");

    listenerA->mouseEnter (LookTestSupport::mouseAt (*a, { 50, 50 }, {}));
    juce::TextButton button;
    FilmstripButtonLookAndFeel::ButtonMouseListener().mouseEnter (LookTestSupport::mouseAt (button, { 1, 1 }, {}));
    EXPECT_EQ (labelOf (*a)->getText(), "Drive");

    a->setLookAndFeel (nullptr);
    b->setLookAndFeel (nullptr);
}

TEST (FilmstripLooks, ListenersAreForgottenWithTheirComponentAndAnEditorClearsOnlyItsOwn)
{
    auto& knobLook = registered<FilmstripKnobLookAndFeel> ("FilmstripKnob");
    auto& buttonLook = registered<FilmstripButtonLookAndFeel> ("FilmstripButton");
    auto& opacityLook = registered<OpacitySliderLookAndFeel> ("OpacitySlider");
    clearLookAndFeelCaches();

    // Two editors of one plug-in open at once, each with a knob, an opacity slider and a button.
    struct Editor : juce::Component
    {
        Editor (juce::LookAndFeel& knobLook, juce::LookAndFeel& opacityLook, juce::LookAndFeel& buttonLook)
        {
            setBounds (0, 0, 200, 100);
            for (auto* s : { &knob, &opacity })
            {
                s->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
                s->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 16);
                addAndMakeVisible (*s);
            }
            knob.setLookAndFeel (&knobLook);
            opacity.setLookAndFeel (&opacityLook);
            button.setLookAndFeel (&buttonLook);
            addAndMakeVisible (button);
            knob.setBounds (0, 0, 60, 60);
            opacity.setBounds (60, 0, 60, 60);
            button.setBounds (120, 0, 40, 30);
            LookTestSupport::paintAtZoom (*this, 1.0f, juce::Colours::black);   // the button's listener comes with its first paint
        }
        ~Editor() override
        {
            clearLookAndFeelCaches (this);
            for (auto* c : std::initializer_list<juce::Component*> { &knob, &opacity, &button })
                c->setLookAndFeel (nullptr);
        }
        juce::Slider knob, opacity;
        juce::TextButton button;
    };

    auto first = std::make_unique<Editor> (knobLook, opacityLook, buttonLook);
    auto second = std::make_unique<Editor> (knobLook, opacityLook, buttonLook);
    auto& knobs = FilmstripKnobLookAndFeel::hoverRegistry();
    auto& sliders = OpacitySliderLookAndFeel::hoverRegistry();
    auto& buttons = FilmstripButtonLookAndFeel::buttonRegistry();
    EXPECT_EQ (knobs.size(), 2u);
    EXPECT_EQ (sliders.size(), 2u);
    EXPECT_EQ (buttons.size(), 2u);

    // Closing the first editor leaves the second one's listeners in place and working.
    first.reset();
    EXPECT_EQ (knobs.size(), 1u);
    EXPECT_EQ (sliders.size(), 1u);
    EXPECT_EQ (buttons.size(), 1u);
    ASSERT_NE (knobs.find (&second->knob), nullptr);
    EXPECT_NE (buttons.find (&second->button), nullptr);
    EXPECT_EQ (knobs.find (&second->knob)->slider, &second->knob);

    // A component deleted before any clean-up takes its entry with it (no dangling key that a
    // new component at the same address would inherit).
    {
        auto loose = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
        loose->setLookAndFeel (&knobLook);
        EXPECT_EQ (knobs.size(), 2u);
        loose->setLookAndFeel (nullptr);
        loose.reset();
        EXPECT_EQ (knobs.size(), 1u);
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    second.reset();
    EXPECT_EQ (knobs.size() + sliders.size() + buttons.size(), 0u);
}

TEST (FilmstripLooks, BuiltInStripsAreDecodedOncePerProcess)
{
    // A second look (as a second editor would bring) shares the decoded pixels of the first.
    FilmstripKnobLookAndFeel knobA, knobB;
    FilmstripButtonLookAndFeel buttonA, buttonB;
    ASSERT_TRUE (knobA.defaultFilmstrip.isValid());
    EXPECT_EQ (knobA.defaultFilmstrip.getPixelData(), knobB.defaultFilmstrip.getPixelData());
    EXPECT_EQ (buttonA.defaultFilmstrip.getPixelData(), buttonB.defaultFilmstrip.getPixelData());
    auto& registered = *Theme::LookAndFeelRegistry::getInstance();
    EXPECT_EQ (dynamic_cast<FilmstripKnobLookAndFeel*> (registered.find ("FilmstripKnob"))->defaultFilmstrip.getPixelData(),
               knobA.defaultFilmstrip.getPixelData());
}

TEST (FilmstripButton, ASizeOrScaleBeyondAnyScreenDrawsNothingInsteadOfCrashing)
{
    auto& look = registered<FilmstripButtonLookAndFeel> ("FilmstripButton");
    ScopedTestTheme theme (R"({ "components": { "probeButton": { "type": "button", "asset": "probeButtons", "blurRadius": 1e30 } } })");
    Theme::ThemeManager::getInstance().assets.registerFilmstrip ("probeButtons", indexStrip (6), 6, true);

    // A theme's size for the button: its blur composite would be 100000 x 100000 pixels.
    juce::TextButton button;
    button.setName ("probeButton");
    button.setBounds (0, 0, 100000, 100000);
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (image);
        look.drawButtonBackground (g, button, {}, false, false);
    }
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);
    look.blurCaches.erase (&button);

    // A frame scaled past any screen is placed as one of the largest size.
    EXPECT_EQ (FilmstripButtonLookAndFeel::drawRectangleFor ({ 0, 0, 200, 150 }, 100, 100, 1e30f),
               juce::Rectangle<int> (50 - Theme::maxCanvasSide / 2, 50 - Theme::maxCanvasSide / 2, Theme::maxCanvasSide, Theme::maxCanvasSide));
    EXPECT_EQ (Filmstrip::blurRadiusPixels (1e30f, 2.0f), ImageEffects::maximumBlurRadius);
    EXPECT_EQ (Filmstrip::blurRadiusPixels (-3.0f, 2.0f), 0u);
}
