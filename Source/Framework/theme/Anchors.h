#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <variant>

namespace Theme
{
    /** An anchor given relative to a named element, shifted by an offset in pixels. */
    struct AnchorReference
    {
        juce::String name;
        float offset = 0.0f;

        bool operator== (const AnchorReference& o) const  { return name == o.name && offset == o.offset; }
        bool operator!= (const AnchorReference& o) const  { return ! operator== (o); }
    };

    /** One edge's anchor: a plain position in pixels, or a reference with an offset. */
    using AnchorValue = std::variant<float, AnchorReference>;

    /** Edge anchoring of a component; an unset side is not anchored. */
    struct Anchors
    {
        std::optional<AnchorValue> left, top, right, bottom;

        bool operator== (const Anchors& o) const
        {
            return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
        }
        bool operator!= (const Anchors& o) const  { return ! operator== (o); }
    };
}
