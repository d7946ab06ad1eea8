#include "BlurCache.h"

#include "image-effects/StackBlur.h"

void BlurCache::update (const juce::Image& newSource)
{
    source = newSource;
    blurred = source.isValid() ? source.createCopy() : juce::Image();
    ImageEffects::applyStackBlur (blurred, radius);
    dirty = false;
}
