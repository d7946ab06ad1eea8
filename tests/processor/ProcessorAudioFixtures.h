#pragma once

// Signals and parameter helpers for tests that run the plug-in's processor on audio.

#include "processor/FrameworkProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace processor_audio
{
    /** A sine (1 kHz at -12 dBFS unless told), continuous across blocks, the same in every channel. */
    struct SineSource
    {
        double rate;
        double frequency = 1000.0;
        double amplitude = 0.25;
        long long position = 0;

        double next() { return amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) position++ / rate); }

        template <typename Sample>
        void fill (juce::AudioBuffer<Sample>& buffer)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto x = (Sample) next();
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample (ch, i, x);
            }
        }
    };

    template <typename Sample>
    double rmsOf (const juce::AudioBuffer<Sample>& buffer, int channel)
    {
        double sum = 0.0;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += (double) buffer.getSample (channel, i) * (double) buffer.getSample (channel, i);
        return std::sqrt (sum / buffer.getNumSamples());
    }

    inline void setChoice (juce::AudioParameterChoice& parameter, int index)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) index));
    }

    /** The host parameter with this ID; nullptr when there is none. */
    inline juce::RangedAudioParameter* parameterWithID (juce::AudioProcessor& processor, const juce::String& id)
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (ranged->getParameterID() == id)
                    return ranged;
        return nullptr;
    }

    /** Sets a parameter to a plain value as a host would. */
    inline void setPlain (juce::AudioProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = parameterWithID (processor, id);
        if (parameter != nullptr)
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
}
