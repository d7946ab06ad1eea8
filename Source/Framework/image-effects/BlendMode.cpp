/*
 * Blends one 0..255 colour channel with another, where base is the lower layer and blend the
 * upper. Each mode is a formula on ints. Intermediate results may leave 0..255, and one clamp at
 * the end brings them back into range.
 */
#include "BlendMode.h"

#include <algorithm>
#include <cstdlib>

namespace ImageEffects
{
    namespace
    {
        int clampByte (int v) noexcept { return std::clamp (v, 0, 255); }

        int colorDodge (int base, int blend) noexcept
        {
            // A blend of 255 would divide by zero, so it returns 255. Example: base 100 and blend
            // 155 give 100 × 255 / 100 = 255.
            return blend >= 255 ? 255 : std::min (255, base * 255 / (255 - blend));
        }

        int colorBurn (int base, int blend) noexcept
        {
            // A blend of 0 would divide by zero, so it returns 0. Example: base 200 and blend 100
            // give 255 − 55 × 255 / 100 = 115.
            return blend <= 0 ? 0 : std::max (0, 255 - (255 - base) * 255 / blend);
        }

        int reflect (int base, int blend) noexcept
        {
            // Example: base 128 and blend 127 give 16384 / 128 = 128. hardLight and glow reuse
            // these helpers with the arguments swapped.
            return blend >= 255 ? 255 : std::min (255, base * base / (255 - blend));
        }

        int overlay (int base, int blend) noexcept
        {
            return base < 128 ? 2 * base * blend / 255
                              : 255 - 2 * (255 - base) * (255 - blend) / 255;
        }

        int vividLight (int base, int blend) noexcept
        {
            // Blend 128 takes the dodge branch with 0, which returns base unchanged.
            return blend < 128 ? colorBurn (base, 2 * blend) : colorDodge (base, 2 * (blend - 128));
        }
    }

    BlendMode blendModeFromNumber (int number) noexcept
    {
        // Numbers outside 0..numBlendModes − 1 fall back to normal. The cast relies on the enum's
        // values running in that order.
        return number >= 0 && number < numBlendModes ? (BlendMode) number : BlendMode::normal;
    }

    std::uint8_t blendChannel (BlendMode mode, int base, int blend) noexcept
    {
        const int b = base, s = blend;
        // r starts as the blend value, so a mode the switch does not list passes the blend
        // through.
        int r = s;

        switch (mode)
        {
            case BlendMode::normal:      r = s; break;
            case BlendMode::lighten:     r = std::max (b, s); break;
            case BlendMode::darken:      r = std::min (b, s); break;
            case BlendMode::multiply:    r = b * s / 255; break;
            case BlendMode::average:     r = (b + s) / 2; break;
            case BlendMode::add:         r = std::min (255, b + s); break;
            case BlendMode::subtract:    r = std::max (0, b - s); break;
            case BlendMode::difference:  r = std::abs (b - s); break;
            case BlendMode::negation:    r = 255 - std::abs (255 - b - s); break;
            case BlendMode::screen:      r = 255 - (255 - b) * (255 - s) / 255; break;
            case BlendMode::exclusion:   r = b + s - 2 * b * s / 255; break;
            case BlendMode::overlay:     r = overlay (b, s); break;
            case BlendMode::softLight:   r = (b * b * (255 - 2 * s) / 255 + 2 * s * b) / 255; break;
            case BlendMode::hardLight:   r = overlay (s, b); break;
            case BlendMode::colorDodge:  r = colorDodge (b, s); break;
            case BlendMode::colorBurn:   r = colorBurn (b, s); break;
            case BlendMode::linearDodge: r = std::min (255, b + s); break;
            case BlendMode::linearBurn:  r = std::max (0, b + s - 255); break;
            // This can leave 0..255. Example: 200 and 200 give 345, which the clamp turns into
            // 255.
            case BlendMode::linearLight: r = b + 2 * s - 255; break;
            case BlendMode::vividLight:  r = vividLight (b, s); break;
            case BlendMode::pinLight:    r = s < 128 ? std::min (b, 2 * s) : std::max (b, 2 * (s - 128)); break;
            // Every result is 0 or 255, depending on whether vividLight lands below 128.
            case BlendMode::hardMix:     r = vividLight (b, s) < 128 ? 0 : 255; break;
            case BlendMode::reflect:     r = reflect (b, s); break;
            case BlendMode::glow:        r = reflect (s, b); break;
            // This equals 255 − |b − s|. Example: 100 and 180 give 175.
            case BlendMode::phoenix:     r = std::min (b, s) - std::max (b, s) + 255; break;
        }

        return (std::uint8_t) clampByte (r);
    }
}
