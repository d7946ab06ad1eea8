#pragma once

#include "AsciiArtMarkup.h"
#include "FrameClockTimer.h"
#include "GUIComponentBase.h"

#include <array>
#include <memory>
#include <vector>

namespace GUIComponents
{
    /** The editor's animated backdrop: a text-art layer with coloured labels, the product
        mark and an accent block, cached at 4x, under twelve frames of turning reels that
        advance every 80 ms (by the time that passed, whatever the display's tick rate). It
        fills the editor and lies behind everything else. */
    class VyrBackgroundComponent : public GUIComponentBase,
                                   private FrameClockTimer
    {
    public:
        static constexpr int numFrames = 12;
        /** Shown as the text layer when the text art is not compiled in. */
        static constexpr const char* missingArtText = "Zelquon - ASCII art resource not found";

        VyrBackgroundComponent();
        ~VyrBackgroundComponent() override;

        std::string getTypeName() const override { return "VyrBackground"; }
        void initialise() override;
        void applyTheme() override;
        int getZOrder() const override { return 0; }
        bool fillsParent() const override { return true; }

        void paint (juce::Graphics&) override;
        void resized() override;

        /** Replaces the text art (the embedded text unless a caller needs another) and redraws. */
        void setAsciiText (const juce::String& text);

        /** Where the current frame is drawn, the only area the animation repaints. */
        juce::Rectangle<int> getFrameArea() const;
        int getCurrentFrame() const noexcept { return currentFrame; }
        bool isAnimating() const { return isTimerRunning(); }
        const std::vector<juce::AttributedString>& getTextLines() const noexcept { return textLines; }
        const juce::Image& getTextImage() const noexcept { return textImage; }
        /** Text layers the process keeps, each shared by the backdrops drawn from the same theme at one size. */
        static int getNumSharedTextLayers();

    private:
        void timerCallback() override;
        void loadAsciiArt();
        /** The text art split into coloured runs, once per text. */
        void parseMarkup();
        /** The runs as lines of text in the current font and colours. */
        void parseAsciiArt();
        void readPaletteColours();
        void measureFont();
        void renderTextImage();
        void renderScreenImage (float deviceScale);
        /** Everything the text layer is drawn from, to find it among the shared ones. */
        juce::String textLayerKey() const;
        juce::Colour colourOf (int markupColour) const;

        juce::String asciiText;
        std::vector<std::vector<MarkupRun>> markupLines;
        std::vector<juce::AttributedString> textLines;
        bool themeApplied = false;
        juce::Font textFont;
        juce::Colour textColour { 0xff5e5e5e };
        juce::Colour accentSecondaryColour { 0xff45ddff };
        juce::Colour backgroundBottomColour { 0xff070707 };
        juce::Colour accentPrimaryColour { 0xffff6600 };
        int textInsetTop = 0, textInsetLeft = 0, textInsetBottom = 0, textInsetRight = 0;
        float charWidth = 8.0f;
        float lineHeight = 16.0f;
        juce::Image textImage;
        bool textImageValid = false;
        // The text layer resampled once to the screen's pixels, so the animation's repaints
        // only copy pixels instead of resampling the 4x layer 12.5 times a second.
        juce::Image screenImage;
        float screenImageScale = 0.0f;
        std::unique_ptr<juce::Drawable> logo;
        std::array<juce::Image, numFrames> frames;
        int currentFrame = 0;
        float frameScale = 1.0f;
        float frameX = 157.0f;
        float frameY = 84.0f;
        int frameIntervalMs = 80;
        double animationStartMs = 0.0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrBackgroundComponent)
    };
}
