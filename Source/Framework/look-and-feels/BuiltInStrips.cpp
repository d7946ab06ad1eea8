#include "BuiltInStrips.h"

#include "theme/EmbeddedResource.h"

namespace BuiltInStrips
{
    juce::Image knob()    { return Theme::EmbeddedResource::find ("VyrKnob_png").decodeImage(); }
    juce::Image button()  { return Theme::EmbeddedResource::find ("VyrButton_png").decodeImage(); }
}
