// Modulation links: the link menu, the depth handle, the swept band and the unipolar drive.
// This product has no modulation source, so these tests give the bridge some of their own.

#include "SliderTestSupport.h"

#include "controls/ModDepthControl.h"
#include "look-and-feels/LookTestSupport.h"

#include <gtest/gtest.h>

using namespace SliderTestSupport;
using LookTestSupport::mouseAt;

namespace
{
    /** Items of a menu and its submenus as "text=id" ("+" ticked), submenus as "[name: ...]". */
    juce::String describe (const juce::PopupMenu& menu)
    {
        // Flattens a menu into one string so a whole menu, submenus included, is checked in a
        // single comparison.
        juce::StringArray items;
        // The iterator walks one level only; each submenu is described by recursing on its own
        // menu.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                items.add ("-");
            else if (item.subMenu != nullptr)
                items.add ("[" + item.text + ": " + describe (*item.subMenu) + "]");
            else
                items.add (item.text + "=" + juce::String (item.itemID) + (item.isTicked ? "+" : ""));
        }
        // Items are joined with ", " in menu order, and the expected strings depend on that order.
        return items.joinIntoString (", ");
    }

    /** One LFO and two envelope followers, and three modulatable controls. */
    struct WithSources
    {
        // Registers two slot parameters, gives each a modulation record, then adds one LFO and two
        // envelope followers.
        WithSources()
        {
            p.addControl ("lfo1_rate", 0.5, 0.0, 1.0, 0.0);
            p.addControl ("env0_attack", 0.5, 0.0, 1.0, 0.0);
            auto& bridge = p.processor.getParameterBridge();
            // The bridge links what has a modulation record in its block table (slot parameters).
            for (auto id : { "lfo1_rate", "env0_attack" })
                bridge.runtimeAssignments[id] = std::make_unique<ModulationAssignment>();
            // The table is built after both records exist, so both parameters enter it as
            // linkable.
            bridge.buildBlockTable();
            // Sources are pushed after the table; the menu IDs number them from zero within each
            // kind, as Envelope 1 and 2 at 2000 and 2001 show.
            bridge.lfos.push_back (std::make_unique<LFO>());
            bridge.envelopeFollowers.push_back (std::make_unique<EnvelopeFollower>());
            bridge.envelopeFollowers.push_back (std::make_unique<EnvelopeFollower>());
        }

        TestProcessor p;
    };
}

TEST (ModulationLinks, WithoutSourcesNoTimerAndTheHookStillTakesTheRightClick)
{
    TestProcessor p;
    p.addControl ("lfo1_rate", 0.5, 0.0, 1.0, 0.0);
    SliderManager manager (p.processor);
    manager.createSliders();
    // With no sources the manager starts no timer, whereas with WithSources it starts one.
    EXPECT_FALSE (manager.isTimerRunning());

    auto* slider = sliderFor (manager, "lfo1_rate");
    // The depth handle exists for a slot slider even without sources, but stays hidden until a
    // link is made.
    ASSERT_NE (slider->depthControl, nullptr);
    EXPECT_FALSE (slider->depthControl->isVisible());
    slider->setValue (0.9, juce::sendNotificationSync);
    // The right-click goes only to the manager's listener that belongs to this slider.
    for (const auto& listener : manager.mouseListeners)
        if (listener->slider == slider)
            listener->mouseDown (mouseAt (*slider, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_DOUBLE_EQ (slider->getValue(), 0.9); // no menu, and no reset either
}

TEST (ModulationLinks, TheLinkMenuLeavesOutTheParametersOwnSourceAndLinks)
{
    WithSources w;
    SliderManager manager (w.p.processor);
    manager.createSliders();
    EXPECT_TRUE (manager.isTimerRunning());

    // env0_attack's menu lacks Envelope 1 (2000), which lfo1_rate's still lists. A link adds a
    // tick and a Clear item with ID 100000, while Reset to default keeps 100001.
    EXPECT_EQ (describe (manager.buildSlotSliderModMenu ("env0_attack")),
               "[Link to LFO: LFO=1000], [Link to Envelope: Envelope 2=2001], -, Reset to default value=100001");
    EXPECT_EQ (describe (manager.buildSlotSliderModMenu ("lfo1_rate")),
               "[Link to LFO: LFO=1000], [Link to Envelope: Envelope 1=2000, Envelope 2=2001], -, Reset to default value=100001");

    auto* slider = sliderFor (manager, "env0_attack");
    // Choosing 1000 links the LFO, which gives the slider a value-arc colour and a visible depth
    // handle.
    manager.handleSlotSliderModMenuResult ("env0_attack", 1000);
    EXPECT_EQ ((juce::int64) slider->getProperties()["valueArcColour"], (juce::int64) 0xff40c8b4);
    EXPECT_TRUE (slider->depthControl->isVisible());
    EXPECT_FALSE (slider->isValueLocked()); // an LFO is bipolar: the handle sets its depth
    EXPECT_EQ (describe (manager.buildSlotSliderModMenu ("env0_attack")),
               "[Link to LFO: LFO=1000+], [Link to Envelope: Envelope 2=2001], -, Clear Modulation Link=100000, -, "
               "Reset to default value=100001");

    // Clearing sets the source type to 0 and removes the arc colour, the handle and the band
    // properties.
    manager.handleSlotSliderModMenuResult ("env0_attack", 100000);
    EXPECT_EQ (w.p.processor.getParameterBridge().getModulationAssignment ("env0_attack").sourceType, 0);
    EXPECT_FALSE (slider->getProperties().contains ("valueArcColour"));
    EXPECT_FALSE (slider->depthControl->isVisible());
    EXPECT_FALSE (slider->getProperties().contains ("modBandLoValue"));

    slider->setValue (0.1, juce::sendNotificationSync);
    // Reset to default writes back the declared initial value 0.5 over the 0.1 set just before.
    manager.handleSlotSliderModMenuResult ("env0_attack", 100001);
    EXPECT_DOUBLE_EQ (slider->getValue(), 0.5);
}

TEST (ModulationLinks, TheBandTheModulationSweeps)
{
    struct Case
    {
        int sourceType;
        float depth;
        double value, lo, hi;
    };
    // An LFO's band is the value ± half the range × |depth|, so 0.5 ± 0.2 for depth -0.4 gives
    // 0.3..0.7. An envelope's band runs one way by range × depth and is clamped: 0.9 + 0.3 = 1.2
    // is cut to 1.0, and 0.9 − 0.3 gives 0.6..0.9.
    const Case cases[] = {
        { 2, 1.0f, 0.5, 0.0, 1.0 },  // an LFO swings around the value
        { 2, -0.4f, 0.5, 0.3, 0.7 },
        { 3, 0.3f, 0.9, 0.9, 1.0 },  // an envelope pushes one way
        { 3, -0.3f, 0.9, 0.6, 0.9 },
    };
    WithSources w;
    SliderManager manager (w.p.processor);
    manager.createSliders();
    auto& bridge = w.p.processor.getParameterBridge();
    auto* slider = sliderFor (manager, "lfo1_rate");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sourceType) + " " + juce::String (c.depth));
        // Source index 0 picks the first source of the given type; type and depth are set before
        // the value, so the display sees both.
        bridge.setModulationSource ("lfo1_rate", c.sourceType, 0);
        bridge.setModulationDepth ("lfo1_rate", c.depth);
        slider->setValue (c.value, juce::sendNotificationSync);
        // Calling the display update directly checks the band without waiting for the manager's
        // timer.
        manager.updateModulationDisplay (slider, "lfo1_rate");
        EXPECT_NEAR ((double) slider->getProperties()["modBandLoValue"], c.lo, 1e-6);
        EXPECT_NEAR ((double) slider->getProperties()["modBandHiValue"], c.hi, 1e-6);
        // The handle mirrors the bridge's depth, sign included.
        EXPECT_FLOAT_EQ (dynamic_cast<ModDepthControl*> (slider->depthControl.get())->depth, c.depth);
    }
}

TEST (ModulationLinks, AUnipolarMacroLocksTheSliderAndDrivesItsThumb)
{
    WithSources w;
    // The macro is declared as a control and registered in the bridge's macro list before the
    // manager is built.
    auto* macro = w.p.addControl ("macro_0", 0.3, 0.0, 1.0, 0.0);
    w.p.processor.getParameterBridge().macros.push_back (macro);
    SliderManager manager (w.p.processor);
    manager.createSliders();

    auto* parameter = w.p.processor.getParameterBridge().findParameter ("lfo1_rate");
    manager.handleSlotSliderModMenuResult ("lfo1_rate", 1); // "Macro 1"
    auto* slider = sliderFor (manager, "lfo1_rate");
    EXPECT_TRUE (slider->isValueLocked());
    EXPECT_EQ ((juce::int64) slider->getProperties()["valueArcColour"], (juce::int64) 0xff269cf0);

    slider->setVisible (true); // the editor shows it; the timer passes hidden sliders by
    // One timer tick moves the locked thumb from the macro's value.
    manager.timerCallback();
    EXPECT_NEAR (slider->getValue(), 0.3, 1e-6);  // min + span x the macro's value
    EXPECT_FLOAT_EQ (parameter->get(), 0.5f);     // the parameter itself is not written

    // The macro's own slider shows 0..100 and offers to unlink its one connection.
    auto* macroSlider = sliderFor (manager, "macro_0");
    // The macro's 0..1 value appears on its slider ×100: 0.3 shows 30, a host write of 0.25 shows
    // 25 after polling, and dragging to 60 writes 0.6.
    EXPECT_EQ (macroSlider->getMaximum(), 100.0);
    EXPECT_NEAR (macroSlider->getValue(), 30.0, 1e-4);
    *macro = 0.25f; // from the host: the slider shows 0..1 as 0..100
    manager.pollParameterChanges();
    EXPECT_NEAR (macroSlider->getValue(), 25.0, 1e-4);
    macroSlider->setValue (60.0, juce::sendNotificationSync);
    EXPECT_NEAR (macro->get(), 0.6f, 1e-6);
    EXPECT_EQ (describe (manager.buildMacroSliderMenu ("macro_0")),
               "Unlink all connections (1)=1, -, Reset to default value=2");
    // Item 1 of the macro menu unlinks, which returns lfo1_rate's source type to 0.
    manager.handleMacroSliderMenuResult ("macro_0", 0, 1);
    EXPECT_EQ (w.p.processor.getParameterBridge().getModulationAssignment ("lfo1_rate").sourceType, 0);
}

TEST (ModDepthControl, DraggingUpRaisesTheDepthWithinMinusOneToOne)
{
    struct Case
    {
        float startDepth, upPixels;
        bool shift;
        float depth;
    };
    // Depth moves one unit per 70 pixels dragged up, or per 210 with shift. So 35 px adds 0.5, 105
    // px with shift adds 0.5, 140 px lifts -1 to 1, 200 px is clamped at 1, and 35 px down takes
    // 0.5 to 0.
    const Case cases[] = {
        { 0.0f, 35.0f, false, 0.5f },
        { 0.0f, 105.0f, true, 0.5f },
        { -1.0f, 140.0f, false, 1.0f },
        { -1.0f, 200.0f, false, 1.0f },
        { 0.5f, -35.0f, false, 0.0f },
    };
    for (const auto& c : cases)
    {
        // Each case uses a fresh handle, so no drag state carries over between cases.
        ModDepthControl handle;
        handle.setBounds (0, 0, 8, 8);
        handle.depth = c.startDepth;
        std::vector<float> reported;
        handle.onDepthChanged = [&] (float d) { reported.push_back (d); };
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                              | (c.shift ? juce::ModifierKeys::shiftModifier : 0));
        // Only y differs between the press and the drag, so each case measures vertical travel.
        handle.mouseDown (mouseAt (handle, { 4.0f, 300.0f }, mods));
        handle.mouseDrag (mouseAt (handle, { 4.0f, 300.0f - c.upPixels }, mods));
        EXPECT_NEAR (handle.depth, c.depth, 1e-5);
        // Each drag reports exactly one change, with the same value the handle stores.
        ASSERT_EQ (reported.size(), 1u);
        EXPECT_NEAR (reported[0], c.depth, 1e-5);
    }

    ModDepthControl handle;
    int calls = 0;
    handle.onDepthChanged = [&] (float d) { EXPECT_EQ (d, 1.0f); ++calls; };
    // A double-click sets the depth to 1.
    handle.mouseDoubleClick (mouseAt (handle, {}));
    EXPECT_EQ (calls, 1); // reported even though it already was 1
}
