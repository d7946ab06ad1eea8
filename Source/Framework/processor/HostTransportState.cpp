/*
 * Copies what the host's play head reports into the shared transport atomics, field by field, once
 * per block.
 */
#include "HostTransportState.h"

void HostTransportState::updateFrom (juce::AudioPlayHead* playHead)
{
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    // A missing or non-positive tempo keeps the last stored one.
    if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0)
        tempo.store (*bpm, std::memory_order_relaxed);

    if (const auto ppq = position->getPpqPosition(); ppq.hasValue())
        ppqPosition.store (*ppq, std::memory_order_relaxed);

    isPlaying.store (position->getIsPlaying(), std::memory_order_relaxed);
}
