/*
 * Checks the vectorised exp, sine/cosine and log against the C library by sweeping dense grids and
 * keeping the worst error over the checked lanes: relative for exp, sine, cosine and tangent,
 * absolute for log.
 */
#include "dsp-engine/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>

// The fast functions against the C library, over the ranges the filter designs use and beyond.

TEST (VectorMath, ExpMatchesTheCLibrary)
{
    EXPECT_EQ (vecmath::exp (vecmath::broadcast (0.0))[0], 1.0);
    double worst = 0;
    // About 109,000 steps; lanes 2 and 3 scale the argument by 0.01, so a ±0.4 range is covered as
    // well, at a finer step.
    for (double x = -40.0; x <= 40.0; x += 0.000731)
    {
        const auto v = vecmath::exp (vecmath::f64x4 { x, -x, x * 0.01, -x * 0.01 });
        for (int lane = 0; lane < 4; ++lane)
        {
            const double arg = lane == 0 ? x : lane == 1 ? -x : lane == 2 ? x * 0.01 : -x * 0.01;
            worst = std::max (worst, std::abs (v[lane] / std::exp (arg) - 1.0));
        }
    }
    EXPECT_LT (worst, 1e-15);
    // Far beyond the sweep the result must stay finite and non-negative instead of overflowing or
    // going below zero.
    EXPECT_TRUE (std::isfinite (vecmath::exp (vecmath::broadcast (1e6))[0]));
    EXPECT_GE (vecmath::exp (vecmath::broadcast (-1e6))[0], 0.0);
}

TEST (VectorMath, SineAndCosineMatchTheCLibraryInTheFirstQuadrant)
{
    double worstSin = 0, worstCos = 0, worstTan = 0;
    for (double a = 1e-6; a < M_PI / 2; a *= 1.0007)
    {
        vecmath::f64x4 s, c;
        vecmath::sinCosFirstQuadrant (vecmath::broadcast (a), s, c);
        worstSin = std::max (worstSin, std::abs (s[0] / std::sin (a) - 1.0));
        worstCos = std::max (worstCos, std::abs (c[0] / std::cos (a) - 1.0));
        // The ratio s/c checks the tangent built from the pair.
        worstTan = std::max (worstTan, std::abs ((s[0] / c[0]) / std::tan (a) - 1.0));
    }
    EXPECT_LT (worstSin, 1e-15);
    EXPECT_LT (worstCos, 1e-14); // relative error of the cosine grows only as it nears 0
    EXPECT_LT (worstTan, 1e-14);
}

TEST (VectorMath, LogMatchesTheCLibrary)
{
    EXPECT_EQ (vecmath::log (vecmath::broadcast (1.0))[0], 0.0);
    double worst = 0;
    // Multiplying by 1.00731 spans 24 decades in about 7,600 steps; lane 1 covers reciprocals and
    // lane 2 values offset by a factor of 1.5.
    for (double x = 1e-12; x < 1e12; x *= 1.00731)
    {
        const auto v = vecmath::log (vecmath::f64x4 { x, 1.0 / x, x * 1.5, 2.0 });
        worst = std::max ({ worst, std::abs (v[0] - std::log (x)), std::abs (v[1] - std::log (1.0 / x)), std::abs (v[2] - std::log (x * 1.5)) });
    }
    EXPECT_LT (worst, 1e-14); // absolute: the result feeds a decibel value
}
