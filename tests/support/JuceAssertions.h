#pragma once

#include <atomic>

// While one of these exists, a fired jassert is only printed, not a test failure. For tests
// that drive JUCE with input it rightly complains about (a host handing a NaN, say) to check
// how our code copes with the result.
extern std::atomic<int> allowedJuceAssertionScopes;

struct ScopedJuceAssertionsAllowed
{
    ScopedJuceAssertionsAllowed() { ++allowedJuceAssertionScopes; }
    ~ScopedJuceAssertionsAllowed() { --allowedJuceAssertionScopes; }
};
