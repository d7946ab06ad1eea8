/*
 * Draws a backdrop made of two layers. The text layer holds a recoloured logo mark, an accent
 * block and lines of marked-up ASCII art; an animated strip of reel frames is drawn over it. The
 * art is parsed into per-line runs and then into attributed strings built with the theme's font
 * and colours, and applyTheme rebuilds these only when something they are drawn from has changed.
 * The text layer is rendered at up to four pixels per canvas pixel and shared between instances
 * through a process-wide table keyed by everything it is drawn from. It is then resampled once per
 * device scale into a screen copy that paint blits 1:1, while a timer picks the reel frame from
 * elapsed time and repaints only that frame's area.
 */
#include "VyrBackgroundComponent.h"

#include "AsciiArtMarkup.h"
#include "image-effects/ImageAllocation.h"
#include "theme/EmbeddedResource.h"
#include "theme/ThemeAccessors.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <mutex>

namespace GUIComponents
{
    namespace
    {
        constexpr float textLayerScale = 4.0f;

        /** The text layer's pixels per canvas pixel: textLayerScale, fewer where the layer
            would pass the largest image. */
        float textLayerScaleFor (int width, int height)
        {
            // The longer side decides the scale. A canvas whose longer side is at most a quarter
            // of maxImageSide gets the full 4, one at half of maxImageSide gets 2, and an empty
            // canvas keeps 4, which avoids a division by zero.
            const int side = std::max (width, height);
            return side > 0 ? std::min (textLayerScale, (float) ImageEffects::maxImageSide / (float) side) : textLayerScale;
        }

        int textLayerPixels (int canvasPixels, float scale)
        {
            // The result is rounded up so the scaled canvas is fully covered, and clamped because
            // rounding could push it one pixel past maxImageSide.
            return std::min (ImageEffects::maxImageSide, (int) std::ceil ((float) canvasPixels * scale));
        }
        const juce::Point<float> logoOrigin { 126.0f, 0.0f };
        const juce::Rectangle<float> accentBlock { 27.0f, 83.0f, 130.0f, 71.0f };

        /** Text layers by everything they are drawn from, shared by every backdrop of the
            process: a second editor with the same theme and size draws none of its own (the
            layer is 24 MB at the editor's base size). Layers are never drawn into once
            shared; one that only this table still holds is dropped, so none outlives the
            last backdrop. Editors may close on a host's thread: hence the lock. */
        struct SharedTextLayers
        {
            // Each lookup first prunes the layers that no backdrop holds any longer, so the table
            // shrinks as editors close even if no destructor runs release.
            static juce::Image find (const juce::String& key)
            {
                const std::scoped_lock lock (mutex());
                dropUnused();
                const auto found = layers().find (key);
                return found != layers().end() ? found->second : juce::Image();
            }

            static void add (const juce::String& key, const juce::Image& layer)
            {
                const std::scoped_lock lock (mutex());
                // A later layer with the same key replaces the entry, and the image that was there
                // loses the table's reference.
                layers()[key] = layer;
            }

            static void dropUnused()
            {
                // A reference count of one means only this table still refers to the image's
                // pixels, so the entry is erased; any higher count leaves it for the backdrops
                // still drawing it.
                for (auto it = layers().begin(); it != layers().end();)
                    it = it->second.getReferenceCount() <= 1 ? layers().erase (it) : std::next (it);
            }

            static void release()
            {
                const std::scoped_lock lock (mutex());
                dropUnused();
            }

            static std::map<juce::String, juce::Image>& layers()
            {
                // Function-local statics are built on first use, so the table and its mutex exist
                // before any backdrop's constructor or destructor reaches them.
                static std::map<juce::String, juce::Image> table;
                return table;
            }

            static std::mutex& mutex()
            {
                static std::mutex m;
                return m;
            }
        };
    }

    VyrBackgroundComponent::VyrBackgroundComponent()
        : textFont (getUIFont (14.0f, false))
    {
        // Neither the backdrop nor its children take clicks, so it never blocks the components it
        // sits behind.
        setInterceptsMouseClicks (false, false);

        // Frames come from embedded resources named with a two-digit index; a missing one decodes
        // to an invalid image, and paint skips invalid frames.
        for (int i = 0; i < numFrames; ++i)
            frames[(size_t) i] = Theme::EmbeddedResource::find (juce::String::formatted ("VyrReels%02d_png", i)).decodeImage();

        readPaletteColours();
        measureFont();

        // The animation runs only when the first frame loaded; without it no timer starts and
        // getFrameArea is empty.
        if (frames[0].isValid())
        {
            animationStartMs = FrameClockTimer::nowMs();
            startTimer (frameIntervalMs);
        }
    }

    VyrBackgroundComponent::~VyrBackgroundComponent()
    {
        // Hosts may close the editor on a thread of their own.
        stopTimer();
        // This backdrop's reference has to be dropped before release, otherwise its own layer
        // would still count as in use and stay in the table.
        textImage = {};
        SharedTextLayers::release();
    }

    void VyrBackgroundComponent::initialise()
    {
        // The constructor parses no art, so until this or setAsciiText runs there are no text
        // lines to draw.
        loadAsciiArt();
    }

    void VyrBackgroundComponent::loadAsciiArt()
    {
        const auto resource = Theme::EmbeddedResource::find ("VyrASCII_txt");
        // Without the embedded art, missingArtText is drawn instead.
        asciiText = resource.exists() ? juce::String::fromUTF8 (resource.data, resource.size)
                                      : juce::String (missingArtText);
        // parseMarkup has to run first, because parseAsciiArt builds its strings from the runs it
        // leaves.
        parseMarkup();
        parseAsciiArt();
        textImageValid = false;
        repaint();
    }

    void VyrBackgroundComponent::setAsciiText (const juce::String& text)
    {
        asciiText = text;
        parseMarkup();
        parseAsciiArt();
        textImageValid = false;
        repaint();
    }

    void VyrBackgroundComponent::applyTheme()
    {
        const auto drawnFrom = [this]
        {
            // These are the inputs of the attributed strings and of the layer's placement,
            // captured before and after the theme is read, so that a change anywhere among them
            // can be detected.
            return std::make_tuple (textFont, textColour, accentSecondaryColour, backgroundBottomColour, accentPrimaryColour,
                                    textInsetTop, textInsetLeft);
        };
        const auto before = drawnFrom();

        // Insets are reset on every apply, so a theme cannot carry over values set earlier.
        textInsetTop = 73;
        textInsetLeft = 20;

        const auto& theme = Theme::ThemeManager::getInstance();
        textFont = theme.global.fontMono.has_value() ? theme.getFont (theme.global.fontMono)
                                                     : getUIFont (14.0f, false);
        measureFont();
        readPaletteColours();

        // The same theme committed again (each editor commits it as it opens) or a palette
        // entry the backdrop does not use: nothing it draws has changed.
        if (themeApplied && drawnFrom() == before)
            return;
        themeApplied = true;

        const auto mark = Theme::EmbeddedResource::find ("VyrMark_svg");
        // The mark is created again on each effective apply, so its colours always start from the
        // embedded ones before they are replaced.
        logo = mark.exists() ? juce::Drawable::createFromImageData (mark.data, (size_t) mark.size) : nullptr;
        if (logo != nullptr)
        {
            logo->replaceColour (juce::Colour (0xffff8c45), accentPrimaryColour);
            logo->replaceColour (juce::Colour (0xff45ddff), accentSecondaryColour);
        }

        // The attributed strings hold the font and colours themselves, so they must be rebuilt
        // after either changes.
        parseAsciiArt();
        textImageValid = false;
        repaint();
    }

    void VyrBackgroundComponent::measureFont()
    {
        charWidth = textFont.getStringWidthFloat ("M");
        lineHeight = textFont.getHeight();
        // A font that measures under a pixel falls back to fixed sizes, so text lines still
        // advance down the layer instead of stacking at one y.
        if (charWidth < 1.0f)
            charWidth = 8.0f;
        if (lineHeight < 1.0f)
            lineHeight = 16.0f;
    }

    void VyrBackgroundComponent::readPaletteColours()
    {
        const auto& palette = Theme::ThemeManager::getInstance().global.palette;
        const std::pair<const char*, juce::Colour*> targets[] = {
            { "accentSecondary", &accentSecondaryColour },
            { "accentPrimary", &accentPrimaryColour },
            { "textBody", &textColour },
            { "backgroundGradientBottom", &backgroundBottomColour },
        };
        // A palette entry whose ARGB is zero counts as absent, so the colour keeps its previous
        // value, just as it does when the name is missing.
        for (const auto& [name, colour] : targets)
            if (auto found = palette.find (name); found != palette.end() && found->second.getARGB() != 0)
                *colour = found->second;
    }

    juce::Colour VyrBackgroundComponent::colourOf (int markupColour) const
    {
        switch ((MarkupColour) markupColour)
        {
            case MarkupColour::accentSecondary:  return accentSecondaryColour;
            case MarkupColour::backgroundBottom: return backgroundBottomColour;
            case MarkupColour::accentPrimary:    return accentPrimaryColour;
            // Values outside the enumeration also reach the final return, so any unknown markup
            // colour draws in the text colour.
            case MarkupColour::text:             break;
        }
        return textColour;
    }

    void VyrBackgroundComponent::parseMarkup()
    {
        markupLines.clear();
        juce::StringArray lines;
        lines.addLines (asciiText);
        // Each line of the art yields one run list, so markupLines and later textLines have one
        // entry per source line.
        for (const auto& line : lines)
            markupLines.push_back (parseMarkupLine (line));
    }

    void VyrBackgroundComponent::parseAsciiArt()
    {
        textLines.clear();
        for (const auto& runs : markupLines)
        {
            juce::AttributedString attributed;
            attributed.setJustification (juce::Justification::topLeft);
            attributed.setWordWrap (juce::AttributedString::byWord);
            for (const auto& run : runs)
                attributed.append (run.text, textFont, colourOf ((int) run.colour));
            textLines.push_back (std::move (attributed));
        }
    }

    void VyrBackgroundComponent::renderTextImage()
    {
        if (getWidth() <= 0 || getHeight() <= 0)
            return;

        const float scale = textLayerScaleFor (getWidth(), getHeight());
        // The screen copy is dropped with the old layer, which makes paint resample it from
        // whichever layer is found or drawn here.
        screenImage = {};
        const auto key = textLayerKey();
        textImage = SharedTextLayers::find (key);
        // A layer found under the same key was drawn from identical inputs, so it is reused as it
        // is.
        if (textImage.isValid())
        {
            textImageValid = true;
            return;
        }
        // Always a new image: a shared one is never drawn into. Without the memory for it the
        // text is not drawn (and tried again on the next paint).
        textImage = ImageEffects::createImage (juce::Image::ARGB, textLayerPixels (getWidth(), scale),
                                               textLayerPixels (getHeight(), scale), true);
        if (! textImage.isValid())
        {
            textImageValid = false;
            return;
        }
        SharedTextLayers::add (key, textImage);

        juce::Graphics g (textImage);
        g.addTransform (juce::AffineTransform::scale (scale));

        if (logo != nullptr)
            logo->draw (g, 1.0f, juce::AffineTransform::translation (logoOrigin));

        g.setColour (accentSecondaryColour);
        g.fillRect (accentBlock);

        // Text is laid out in canvas units, under the scale transform above. For example, a canvas
        // 15 wide with a left inset of 20 gives x = 15, rest = 0 and a text width of 0, and the
        // width never goes negative.
        const int width = getWidth(), height = getHeight();
        const int x = juce::jmin (width, textInsetLeft);
        const int rest = width - x;
        const int textWidth = rest - juce::jmin (rest, textInsetRight);
        float y = (float) juce::jmin (height, textInsetTop);
        for (const auto& line : textLines)
        {
            // Drawing stops at the first line whose full height would pass the bottom, so later
            // lines are dropped rather than clipped.
            if (y + lineHeight > (float) height)
                break;
            juce::TextLayout layout;
            layout.createLayout (line, (float) textWidth, 10000000.0f);
            layout.draw (g, { (float) x, y, (float) textWidth, lineHeight });
            y += lineHeight;
        }
        textImageValid = true;
    }

    int VyrBackgroundComponent::getNumSharedTextLayers()
    {
        // The count is taken after pruning, so only layers some backdrop still holds are counted.
        const std::scoped_lock lock (SharedTextLayers::mutex());
        SharedTextLayers::dropUnused();
        return (int) SharedTextLayers::layers().size();
    }

    juce::String VyrBackgroundComponent::textLayerKey() const
    {
        juce::String key;
        // The layer's size follows from width and height alone, so the scale needs no place in the
        // key. The art enters as a 64-bit hash together with its length.
        key << getWidth() << 'x' << getHeight() << ' ' << textInsetTop << ',' << textInsetLeft << ','
            << textInsetBottom << ',' << textInsetRight << ' ' << juce::String (lineHeight, 3) << ' '
            << textFont.toString() << ' ' << textFont.getTypefaceName() << ' ' << textFont.getTypefaceStyle() << ' '
            << textColour.toString() << accentSecondaryColour.toString() << backgroundBottomColour.toString()
            << accentPrimaryColour.toString() << ' ' << (logo != nullptr ? "mark" : "nomark") << ' '
            << juce::String::toHexString (asciiText.hashCode64()) << ' ' << asciiText.length();
        return key;
    }

    void VyrBackgroundComponent::renderScreenImage (float deviceScale)
    {
        screenImage = ImageEffects::createImage (juce::Image::ARGB, juce::roundToInt ((float) getWidth() * deviceScale),
                                                 juce::roundToInt ((float) getHeight() * deviceScale), true);
        // The scale is recorded even when allocation fails; paint then finds the copy invalid and
        // tries again next time.
        screenImageScale = deviceScale;
        if (! screenImage.isValid())
            return;
        juce::Graphics g (screenImage);
        g.addTransform (juce::AffineTransform::scale (deviceScale));
        // The layer is drawn down to the component's size at the device's resolution, so paint can
        // place this copy with a plain 1:1 scale.
        g.drawImage (textImage, getLocalBounds().toFloat());
    }

    void VyrBackgroundComponent::paint (juce::Graphics& g)
    {
        // This recomputes the size the layer should have now; a resize or a scale change gives new
        // dimensions and forces a new render.
        const float scale = textLayerScaleFor (getWidth(), getHeight());
        const int imageWidth = textLayerPixels (getWidth(), scale);
        const int imageHeight = textLayerPixels (getHeight(), scale);
        if (! textImageValid || ! textImage.isValid() || textImage.getWidth() != imageWidth || textImage.getHeight() != imageHeight)
            renderTextImage();

        if (textImage.isValid())
        {
            // Resampled at the screen's scale exactly as a direct draw would, then copied 1:1.
            const float deviceScale = g.getInternalContext().getPhysicalPixelScaleFactor();
            // Moving to a display with another pixel scale, or a change in size, causes a new
            // resample.
            if (! screenImage.isValid() || screenImageScale != deviceScale
                || screenImage.getWidth() != juce::roundToInt ((float) getWidth() * deviceScale)
                || screenImage.getHeight() != juce::roundToInt ((float) getHeight() * deviceScale))
                renderScreenImage (deviceScale);

            juce::Graphics::ScopedSaveState state (g);
            if (screenImage.isValid())
            {
                g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
                // Scaling by the inverse of the device scale maps each copy pixel onto one
                // physical pixel, so low-quality resampling loses nothing here.
                g.drawImageTransformed (screenImage, juce::AffineTransform::scale (1.0f / deviceScale));
            }
            else
            {
                g.drawImage (textImage, getLocalBounds().toFloat()); // no memory for the screen's copy
            }
        }

        const auto& frame = frames[(size_t) currentFrame];
        if (frame.isValid())
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            // Position and scaled size are truncated to whole pixels; the source is the whole
            // frame.
            g.drawImage (frame, (int) frameX, (int) frameY,
                         (int) ((float) frame.getWidth() * frameScale), (int) ((float) frame.getHeight() * frameScale),
                         0, 0, frame.getWidth(), frame.getHeight());
        }
    }

    void VyrBackgroundComponent::resized()
    {
        textImageValid = false;
    }

    juce::Rectangle<int> VyrBackgroundComponent::getFrameArea() const
    {
        if (! frames[0].isValid())
            return {};
        // Each side is one pixel larger than the truncated frame size, so the repaint covers the
        // drawn frame with a pixel to spare.
        return { (int) frameX, (int) frameY,
                 (int) ((float) frames[0].getWidth() * frameScale) + 1,
                 (int) ((float) frames[0].getHeight() * frameScale) + 1 };
    }

    void VyrBackgroundComponent::timerCallback()
    {
        // The frame follows the time since the start: a display that ticks slowly or unevenly
        // neither slows the reels nor makes them stutter. The clock fires a timer up to a
        // quarter tick early; a frame due that soon shows now, not a whole interval late.
        const double elapsedMs = FrameClockTimer::nowMs() - animationStartMs + FrameClockTimer::tickMs / 4.0;
        const auto framesPassed = std::floor (elapsedMs / frameIntervalMs);
        // The clamp keeps a negative count from giving a negative index. The modulo wraps the
        // count onto the frames: with numFrames frames, framesPassed of numFrames + 2 shows frame
        // 2.
        const int frame = (int) std::fmod (juce::jmax (0.0, framesPassed), (double) numFrames);
        // When the frame is unchanged, nothing is repainted.
        if (frame == currentFrame)
            return;
        currentFrame = frame;
        if (frames[0].isValid())
            repaint (getFrameArea());
    }
}
