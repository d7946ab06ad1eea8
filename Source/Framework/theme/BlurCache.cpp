#include "BlurCache.h"

#include "image-effects/ImageAllocation.h"
#include "image-effects/StackBlur.h"

void BlurCache::update (const juce::Image& newSource)
{
    source = newSource;
    blurred = ImageEffects::copyImage (source); // null when there is nothing, or no memory, to copy
    ImageEffects::applyStackBlur (blurred, radius);
    dirty = false;
}
