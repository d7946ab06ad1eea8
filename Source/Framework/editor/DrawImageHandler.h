#pragma once

#include "ActionHandler.h"
#include "ActionMadeComponents.h"
#include "theme/StaticImageDefinition.h"

#include <memory>

namespace Actions
{
    /** "DrawImage": places a theme's static image ("imageId") behind or in front of the host's
        other children ("zOrder" "below" or "above"), drawn plainly or blended with the pixels
        under it, optionally blurred. Running it again for the same id replaces the earlier
        image. The handler deletes the images it made when it goes (with the editor). */
    class DrawImageHandler : public ActionHandler
    {
    public:
        /** One drawn image. It keeps its own copy of the theme's record and artwork, so it
            never reads a theme that has since been replaced. Ignores the mouse. */
        class StaticImageComponent : public juce::Component
        {
        public:
            StaticImageComponent (juce::Image image, std::unique_ptr<juce::Drawable> drawable,
                                  const Theme::StaticImageDefinition& definition);

            void paint (juce::Graphics&) override;

            struct BlurCache
            {
                int radius = 0;
                juce::Image source;
                juce::Image blurred;
                bool dirty = true;
            };

            const Theme::StaticImageDefinition definition;
            bool capturing = false;
            std::unique_ptr<BlurCache> blurCache;
            float blurRadius = 0.0f;

        private:
            void drawPlain (juce::Graphics&, juce::Rectangle<int> area);
            bool paintBlended (juce::Graphics&);
            juce::Image blurred (const juce::Image& resized, float zoom);

            juce::Image image;
            std::unique_ptr<juce::Drawable> drawable;
        };

        void execute (const juce::var& params, const ActionContext& context, juce::Component* host, ActionManager& manager) override;
        bool validateParams (const juce::var& params) override;

    private:
        ActionMadeComponents images;
    };
}
