#pragma once

#include "VyrHorizontalSliderLookAndFeel.h"

/** The product slider with the narrower default bar of the tape-tone group. */
class VyrHorizontalSliderNarrowLookAndFeel : public VyrHorizontalSliderLookAndFeel
{
public:
    float getBarWidth() const override  { return 121.0f; }
};
