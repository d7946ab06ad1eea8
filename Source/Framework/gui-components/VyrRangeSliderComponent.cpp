/*
 * Edits two float parameters from one bar. A theme change re-reads the theme's parameter IDs and
 * rebinds. A drag writes the parameter through a host change gesture. A parameter change from any
 * thread only sets an atomic flag, which a 30 Hz timer turns into a resync on the message thread.
 * The processor has to be set before initialise (or before a later theme change), because binding
 * does nothing while the processor is null.
 */
#include "VyrRangeSliderComponent.h"

#include "ThemeStyleEntry.h"
#include "processor/FrameworkProcessor.h"
#include "theme/ThemeAccessors.h"

namespace GUIComponents
{
    // The 13 px UI font stays in use until a theme names a textFont.
    VyrRangeSliderComponent::VyrRangeSliderComponent()
        : labelFont (getUIFont (13.0f, false))
    {
        Theme::ThemeManager::getInstance().addListener (this);
    }

    VyrRangeSliderComponent::~VyrRangeSliderComponent()
    {
        // Listeners are removed before the timer stops and the parameter pointers are dropped, so
        // parameters that outlive this component no longer hold it as a listener.
        Theme::ThemeManager::getInstance().removeListener (this);
        stopTimer();
        releaseParameters();
    }

    void VyrRangeSliderComponent::setProcessor (FrameworkProcessor* newProcessor)
    {
        // The old processor's parameters lose this listener before the pointer changes. The new
        // processor's parameters are bound only by the next initialise or theme change.
        releaseParameters();
        processor = newProcessor;
    }

    void VyrRangeSliderComponent::initialise()
    {
        // The order matters. applyTheme sets the theme IDs that bindParameters matches against.
        // syncFromParameters then shows the bound values, and the poll starts last.
        applyTheme();
        bindParameters();
        syncFromParameters();
        startTimerHz (30);
    }

    void VyrRangeSliderComponent::themeChanged()
    {
        JUCE_ASSERT_MESSAGE_THREAD
        applyTheme();
        // A new theme may name other parameter IDs, so the binding is rebuilt from nothing rather
        // than kept.
        releaseParameters();
        bindParameters();
        syncFromParameters();
    }

    void VyrRangeSliderComponent::applyTheme()
    {
        const auto& theme = Theme::ThemeManager::getInstance();
        const auto style = findStyleEntry (theme.rangeSliders, getName());

        // Bounds change only when the theme gives both x and y. A missing size falls back to 199 x
        // 30.
        if (style.x.has_value() && style.y.has_value())
            setBounds ((int) *style.x, (int) *style.y, (int) style.width.value_or (199.0f), (int) style.height.value_or (30.0f));

        // Every colour is set on each theme change, so a key the new theme leaves out returns
        // to the built-in colour instead of keeping an earlier theme's.
        trackColour = theme.resolveColour (style.trackColor, juce::Colour (0x00000000));
        fillColour = theme.resolveColour (style.fillColor, juce::Colour (0xffff8c45));
        fillHoverColour = theme.resolveColour (style.fillHoverColor, juce::Colour (0xff45ddff));
        handleColour = theme.resolveColour (style.handleColor, juce::Colour (0xff45ddff));
        handleHoverColour = theme.resolveColour (style.handleHoverColor, juce::Colour (0xffffffff));
        textColour = theme.resolveColour (style.textColor, juce::Colour (0xffff8c45));

        // Geometry, font, labels and IDs keep their earlier values when the theme leaves them out,
        // unlike the colours above.
        if (style.barWidth) barWidth = *style.barWidth;
        if (style.barLeftOffset) barLeftOffset = *style.barLeftOffset;
        if (style.handleSize) handleSize = *style.handleSize;
        if (style.textFont) labelFont = theme.getFont (style.textFont);
        if (style.showLabels) showLabels = *style.showLabels;
        if (style.lowParameterID) lowParameterID = *style.lowParameterID;
        if (style.highParameterID) highParameterID = *style.highParameterID;
        repaint();
    }

    void VyrRangeSliderComponent::releaseParameters()
    {
        if (lowParameter != nullptr)
            lowParameter->removeListener (this);
        if (highParameter != nullptr)
            highParameter->removeListener (this);
        // Both pointers are nulled, so a second call (for example the destructor after
        // setProcessor) removes nothing twice.
        lowParameter = highParameter = nullptr;
    }

    // The pointers are not cleared here; callers release first, so an ID that matches nothing
    // leaves that handle unbound. Parameters are matched by the theme ID in the processor's
    // metadata, not by their own parameter ID. Non-float parameters and parameters without
    // metadata are skipped. When both IDs are equal, the else-if binds only the low handle.
    void VyrRangeSliderComponent::bindParameters()
    {
        if (processor == nullptr)
            return;
        for (auto* parameter : processor->getParameters())
        {
            auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter);
            if (floatParameter == nullptr)
                continue;
            const auto themeID = processor->findParameterMetadata (floatParameter->getParameterID());
            if (! themeID.has_value())
                continue;
            if (*themeID == lowParameterID)
                lowParameter = floatParameter;
            else if (*themeID == highParameterID)
                highParameter = floatParameter;
        }
        if (lowParameter != nullptr)
            lowParameter->addListener (this);
        // The comparison keeps a single parameter from getting this listener twice.
        if (highParameter != nullptr && highParameter != lowParameter)
            highParameter->addListener (this);
    }

    void VyrRangeSliderComponent::syncFromParameters()
    {
        // The proportion is the normalised 0..1 position used for drawing, and the value is the
        // plain number shown in the labels. An unbound handle keeps its last pair, which starts as
        // 20 Hz at 0 and 22000 Hz at 1.
        if (lowParameter != nullptr)
        {
            lowValue = lowParameter->get();
            lowProportion = lowParameter->convertTo0to1 (lowValue);
        }
        if (highParameter != nullptr)
        {
            highValue = highParameter->get();
            highProportion = highParameter->convertTo0to1 (highValue);
        }
        repaint();
    }

    void VyrRangeSliderComponent::parameterValueChanged (int, float)
    {
        // This can run on the audio thread, so it only sets the flag and leaves reading and
        // repainting to the timer.
        parametersChanged.store (true);
    }

    void VyrRangeSliderComponent::timerCallback()
    {
        // While the user drags, the values shown are the drag's own.
        if (parametersChanged.exchange (false) && ! dragging)
            syncFromParameters();
    }

    juce::AudioParameterFloat* VyrRangeSliderComponent::parameterOf (int handle) const
    {
        return handle == low ? lowParameter : handle == high ? highParameter : nullptr;
    }

    int VyrRangeSliderComponent::hitTestHandle (float x, float y) const
    {
        // Each handle owns half of the bar. With offset 0 and width 140, x = 69.9 gives low, x =
        // 70 gives high, and x = 140 or a y outside the component gives none.
        if (x < barLeftOffset || x >= barLeftOffset + barWidth || y < 0.0f || y >= (float) getHeight())
            return none;
        return x < barLeftOffset + barWidth * 0.5f ? low : high;
    }

    float VyrRangeSliderComponent::proportionForDrag (int handle, float x) const
    {
        // The position is taken as 0..1 across the whole bar, then stretched over the handle's
        // half. With width 140 and offset 0: x = 35 gives p 0.25, so low gets 0.5; x = 105 gives p
        // 0.75, so high gets 0.5. Past the middle, low pins at 1; before it, high pins at 0. A
        // zero width gives 0.
        const float p = barWidth > 0.0f ? juce::jlimit (0.0f, 1.0f, (x - barLeftOffset) / barWidth) : 0.0f;
        return handle == low ? juce::jlimit (0.0f, 1.0f, 2.0f * p)
                             : juce::jlimit (0.0f, 1.0f, 2.0f * p - 1.0f);
    }

    juce::String VyrRangeSliderComponent::formatFrequency (float value)
    {
        // The integer cast truncates and does not round. So 999.9 gives "999Hz", 1000 gives
        // "1.0kHz" and 22000 gives "22.0kHz".
        if (value >= 1000.0f)
            return juce::String (value / 1000.0f, 1) + "kHz";
        return juce::String ((int) value) + "Hz";
    }

    void VyrRangeSliderComponent::mouseMove (const juce::MouseEvent& e)
    {
        const int h = hitTestHandle (e.position.x, e.position.y);
        // It repaints only when the hovered half changes, not on every move.
        if (h != hoverHandle)
        {
            hoverHandle = h;
            repaint();
        }
    }

    void VyrRangeSliderComponent::mouseExit (const juce::MouseEvent&)
    {
        if (hoverHandle != none)
        {
            hoverHandle = none;
            repaint();
        }
    }

    void VyrRangeSliderComponent::mouseDown (const juce::MouseEvent& e)
    {
        const int h = hitTestHandle (e.position.x, e.position.y);
        // A press outside the bar leaves dragHandle as none, so the drag and release that follow
        // are ignored.
        if (h == none)
            return;
        dragHandle = h;
        dragging = true;
        // The gesture begins on press but the value changes only on drag, so a click without
        // movement sends the host an empty gesture.
        if (auto* parameter = parameterOf (h))
            parameter->beginChangeGesture();
        repaint();
    }

    void VyrRangeSliderComponent::mouseDrag (const juce::MouseEvent& e)
    {
        if (dragHandle == none)
            return;
        const float v = proportionForDrag (dragHandle, e.position.x);
        if (auto* parameter = parameterOf (dragHandle))
        {
            // Local values are set before the host is notified, so paint shows the drag at once.
            // The listener callback this triggers only sets the flag, and the timer skips the
            // resync while dragging is true.
            const float plain = parameter->convertFrom0to1 (v);
            if (dragHandle == low)
            {
                lowProportion = v;
                lowValue = plain;
            }
            else
            {
                highProportion = v;
                highValue = plain;
            }
            // setValueNotifyingHost takes the normalised value, not the plain one computed above.
            parameter->setValueNotifyingHost (v);
        }
        repaint();
    }

    void VyrRangeSliderComponent::mouseUp (const juce::MouseEvent&)
    {
        if (dragHandle == none)
            return;
        // This closes the gesture that mouseDown opened. Clearing dragging lets the poll resync
        // from the parameters again.
        if (auto* parameter = parameterOf (dragHandle))
            parameter->endChangeGesture();
        dragHandle = none;
        dragging = false;
        repaint();
    }

    void VyrRangeSliderComponent::paint (juce::Graphics& g)
    {
        const float width = (float) getWidth(), height = (float) getHeight();
        if (trackColour.getAlpha() > 0)
            g.fillAll (trackColour);

        // Handles travel over the bar minus one handle width, low in the left half and high in the
        // right. With width 140 and handle 8, travel is 132. Low at 1 and high at 0 both sit at x
        // 66, and high at 1 sits at 132, ending flush with the bar.
        const float travel = barWidth - handleSize;
        const float lowX = barLeftOffset + travel * lowProportion * 0.5f;
        const float highX = barLeftOffset + travel * (highProportion + 1.0f) * 0.5f;

        // The fill overlaps each handle by 1 px. With low at 0 and high at 132 it spans 7..133
        // (width 126). With both handles at 66, the width is -6 and nothing is filled.
        const float fillStart = lowX + handleSize - 1.0f;
        const float fillWidth = highX + 1.0f - fillStart;
        if (fillWidth > 0.0f)
        {
            g.setColour (hoverHandle != none || dragging ? fillHoverColour : fillColour);
            g.fillRect (fillStart, 0.0f, fillWidth, height);
        }

        g.setColour (hoverHandle == low || dragHandle == low ? handleHoverColour : handleColour);
        g.fillRect (lowX, 0.0f, handleSize, height);
        g.setColour (hoverHandle == high || dragHandle == high ? handleHoverColour : handleColour);
        g.fillRect (highX, 0.0f, handleSize, height);

        if (showLabels)
        {
            g.setColour (textColour);
            g.setFont (labelFont);
            // The low label sits left of the bar with a 4 px gap, and the high label fills
            // whatever lies right of the bar. Both are bottom-aligned.
            g.drawText (formatFrequency (lowValue), 0, 0, (int) (barLeftOffset - 4.0f), (int) height,
                        juce::Justification::bottomLeft, false);
            g.drawText (formatFrequency (highValue), (int) (barLeftOffset + barWidth), 0,
                        (int) (width - barLeftOffset - barWidth), (int) height,
                        juce::Justification::bottomRight, false);
        }
    }
}
