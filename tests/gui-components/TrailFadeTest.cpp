// The fade of the scopes' trails.

#include "gui-components/TrailFade.h"

#include <gtest/gtest.h>

TEST (TrailFade, FadesFromTheOldestToTheNewest)
{
    struct Case { int i, n; float start, end; const char* curve; int alpha; };
    const Case cases[] = {
        { 0, 100, 1.0f, 0.0f, "linear", 0 },        // the oldest is fully transparent
        { 99, 100, 1.0f, 0.0f, "linear", 255 },
        { 50, 101, 1.0f, 0.0f, "linear", 128 },     // 127.5 rounds up
        { 50, 101, 1.0f, 0.0f, "exponential", 64 }, // the older half fades faster
        { 50, 101, 1.0f, 0.0f, "Exponential", 128 },// only the exact word squares
        { 0, 100, 1.0f, 0.1f, "linear", 26 },
        { 0, 100, 2.0f, -1.0f, "linear", 0 },       // below 0 clamps
        { 99, 100, 2.0f, -1.0f, "linear", 255 },    // above 1 clamps
        { 0, 1, 0.8f, 0.0f, "linear", 204 },        // a single point: fadeStart, no division by zero
    };
    for (const auto& c : cases)
        EXPECT_EQ ((int) GUIComponents::trailFadeAlpha (c.i, c.n, c.start, c.end, c.curve), c.alpha)
            << c.i << "/" << c.n << " " << c.curve;
}
