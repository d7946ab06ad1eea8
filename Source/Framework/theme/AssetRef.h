#pragma once

#include <juce_core/juce_core.h>

namespace Theme
{
    /** A theme key's reference to a registered asset. Consumers look the asset up by name;
        the kind is fixed by the key that holds the reference (kindImage for images and
        button filmstrips, kindFilmstrip for slider and meter filmstrips). */
    struct AssetRef
    {
        static constexpr int kindImage = 1;
        static constexpr int kindFilmstrip = 3;

        int kind = kindImage;
        juce::String name;
        int frames = 0;
        bool vertical = true;

        static AssetRef named (const juce::String& assetName, int assetKind)
        {
            AssetRef ref;
            ref.kind = assetKind;
            ref.name = assetName;
            return ref;
        }

        bool operator== (const AssetRef& o) const
        {
            return kind == o.kind && name == o.name && frames == o.frames && vertical == o.vertical;
        }
        bool operator!= (const AssetRef& o) const  { return ! operator== (o); }
    };
}
