/*
 * Checks Window::Kaiser: its series Bessel function I0 against std::cyl_bessel_i, the window's
 * shape and mirrored access through the Window base reference, and the handling of zero and
 * negative beta.
 */
#include "oversampling/KaiserWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST (KaiserWindow, BesselSeriesFollowsTheLibraryFunctionAndStopsJustBelowIt)
{
    using Kaiser = Window::Kaiser<double, 68>;
    // The series must give exactly 1 at zero.
    EXPECT_EQ (Kaiser::besselI0 (0.0), 1.0);
    EXPECT_NEAR (Kaiser::besselI0 (10.0), 2815.71657, 5e-6);

    for (double x : { 0.5, 1.0, 3.0, 7.5, 10.0, 20.0 })
    {
        const double exact = std::cyl_bessel_i (0.0, x);
        const double series = Kaiser::besselI0 (x);
        // The series may fall short of the library value but never exceed it beyond rounding.
        EXPECT_LE (series, exact * (1.0 + 1e-15)) << x;
        EXPECT_NEAR (series / exact, 1.0, 2e-6) << x;
    }
}

TEST (KaiserWindow, ShapeAndMirroredAccess)
{
    constexpr std::size_t L = 136;
    auto window = std::make_unique<Window::Kaiser<double, L>> (10.0);
    Window::Window<double, L>& base = *window;

    // The end samples equal 1 / I0(beta); for beta 10 that is 1 / 2815.71657, about 3.5515e-4.
    EXPECT_NEAR (window->at (0), 1.0 / 2815.71657, 1e-11);
    EXPECT_NEAR (window->at (0), 3.5515e-4, 1e-8);
    EXPECT_GT (window->at (L / 2), 0.999);
    EXPECT_LT (window->at (L / 2), 1.0);

    for (std::size_t i = 0; i < L; ++i)
    {
        // at and operator[] must refer to the same element.
        EXPECT_EQ (&base.at (i), &base[i]);
        EXPECT_EQ (window->at (i), window->at (L - 1 - i));
        if (i > 0 && i < L / 2)
        {
            EXPECT_GT (window->at (i), window->at (i - 1)) << "rises towards the middle at " << i;
        }
    }

    // The exact Kaiser window, built here from the library's Bessel function.
    const double d = std::cyl_bessel_i (0.0, 10.0);
    for (std::size_t n = 0; n < L; ++n)
    {
        // x runs from -1 at the first sample to 1 at the last.
        const double x = (2.0 * double (n) - double (L - 1)) / double (L - 1);
        EXPECT_NEAR (window->at (n), std::cyl_bessel_i (0.0, 10.0 * std::sqrt (1.0 - x * x)) / d, 3e-6) << n;
    }
}

TEST (KaiserWindow, ZeroBetaIsRectangularAndNegativeBetaIsRejected)
{
    Window::Kaiser<double, 68> rectangular (0.0);
    for (std::size_t i = 0; i < 68; ++i)
        EXPECT_EQ (rectangular.at (i), 1.0);

    try
    {
        Window::Kaiser<double, 68> broken (-0.5);
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& e)
    {
        // The exact message text is part of what is tested.
        EXPECT_STREQ (e.what(), "Kaiser beta value must be non-negative.");
    }
}
