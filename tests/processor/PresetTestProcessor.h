/*
 * Test processor for preset save and load, registering nine parameters in a fixed order and
 * exposing typed pointers to them so tests can set and read each one. Its custom state is a single
 * ValueTree, copied into the saved state and read back by type name, and two counters record how
 * many restores began and ended.
 */
#pragma once

// A processor with one parameter of every kind presets know (and one they do not), plus a
// custom state that records how it is saved and restored.

#include "processor/CustomStateProvider.h"
#include "support/BareProcessor.h"

namespace PresetTest
{
    /** A ranged parameter of a class presets do not support. */
    class OtherRangedParameter : public juce::RangedAudioParameter
    {
    public:
        OtherRangedParameter() : juce::RangedAudioParameter ("other", "Other") {}
        const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }
        float getValue() const override { return value; }
        void setValue (float v) override { value = v; }
        float getDefaultValue() const override { return 0.25f; }
        // Parses the text straight to a normalised value with no range mapping, which works here
        // only because the range is 0 to 1.
        float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }

    private:
        juce::NormalisableRange<float> range { 0.0f, 1.0f };
        float value = 0.25f;
    };

    class Processor : public BareProcessor, public CustomStateProvider
    {
    public:
        Processor()
        {
            addParameter (drive = new juce::AudioParameterFloat ("drive", "Drive", { 0.0f, 1.0f, 0.01f }, 0.5f));
            addParameter (mix = new juce::AudioParameterFloat ("h:mix", "Mix", { 0.0f, 1.0f, 0.1f }, 0.3f));
            addParameter (tone = new juce::AudioParameterFloat ("tone", "Tone", { 0.0f, 1.0f }, 0.70710677f));
            // Default 0 sits mid-range, so its normalised value is 0.5; mode's index 2 of three
            // choices gives 1.0, and steps' 7 on 0 to 10 gives 0.7.
            addParameter (gain = new juce::AudioParameterFloat ("gain", "Gain", { -20.0f, 20.0f }, 0.0f));
            addParameter (mode = new juce::AudioParameterChoice ("mode", "Mode", { "A", "B", "C" }, 2));
            addParameter (enabled = new juce::AudioParameterBool ("on", "On", true));
            addParameter (steps = new juce::AudioParameterInt ("steps", "Steps", 0, 10, 7));
            addParameter (other = new OtherRangedParameter());
            addParameter (excluded = new juce::AudioParameterChoice ("oversampling", "Oversampling", { "None", "2x", "4x" }, 0));
        }

        void saveCustomState (juce::ValueTree& parent) override
        {
            // An invalid layout appends nothing, so the parent tree is left untouched.
            if (layout.isValid())
                parent.appendChild (layout.createCopy(), nullptr);
        }

        void restoreCustomState (const juce::ValueTree& parent) override
        {
            // Overwrites the layout even when no child is found, leaving it invalid. A save and
            // restore round trip only keeps the layout if its type is NodeLayout.
            layout = parent.getChildWithName ("NodeLayout").createCopy();
        }

        // Counting both calls lets tests check that each begun restore was also ended.
        void beginStateRestore() override { ++restoresBegun; }
        void endStateRestore() override { ++restoresEnded; }

        /** Normalised values of every parameter, in order. */
        std::vector<float> values() const
        {
            std::vector<float> result;
            // Follows the order of addParameter, drive first and excluded ninth.
            for (auto* p : getParameters())
                result.push_back (p->getValue());
            return result;
        }

        juce::AudioParameterFloat *drive, *mix, *tone, *gain;
        juce::AudioParameterChoice* mode;
        juce::AudioParameterBool* enabled;
        juce::AudioParameterInt* steps;
        OtherRangedParameter* other;
        juce::AudioParameterChoice* excluded;

        juce::ValueTree layout;
        int restoresBegun = 0, restoresEnded = 0;
    };
}
