#pragma once

// Saves and restores state that lives outside the host parameters (the processor's
// custom DSP state block).
class CustomStateProvider
{
public:
    virtual ~CustomStateProvider() = default;
};
