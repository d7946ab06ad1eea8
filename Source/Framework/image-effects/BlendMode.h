#pragma once

#include <cstdint>

namespace ImageEffects
{
    /** The 25 blend modes, numbered as themes number them. */
    enum class BlendMode
    {
        normal = 0, lighten, darken, multiply, average, add, subtract, difference, negation,
        screen, exclusion, overlay, softLight, hardLight, colorDodge, colorBurn, linearDodge,
        linearBurn, linearLight, vividLight, pinLight, hardMix, reflect, glow, phoenix
    };

    constexpr int numBlendModes = 25;

    /** The mode of a theme's number; numbers outside 0..24 give normal. */
    BlendMode blendModeFromNumber (int number) noexcept;

    /** One channel of a blend: `base` is the destination's colour channel, `blend` the
        source's, both unpremultiplied 0..255; the result is 0..255. Integer arithmetic,
        each division rounding down. */
    std::uint8_t blendChannel (BlendMode mode, int base, int blend) noexcept;
}
