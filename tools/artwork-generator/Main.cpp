// Draws the product's artwork into Resources/, or checks that Resources/ holds exactly what
// this program draws (images by their pixels, other files by their bytes).
//
//   vyr_artwork_generator --write <Resources folder>
//   vyr_artwork_generator --check <Resources folder>
//   vyr_artwork_generator --contact-sheet <folder> [theme]   (review sheets of every picture,
//                                                            and a preview of the theme's panel)

#include "Artwork.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    // Creates the folder first and deletes any old file, because a JUCE FileOutputStream opened on
    // an existing file writes after its current end. Returns false if the stream cannot be opened
    // or the PNG encoder fails.
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    // The image as a PNG file gives it back: PNG keeps straight alpha where JUCE keeps
    // premultiplied pixels, so translucent pixels are compared after the same round trip.
    juce::Image throughPng (const juce::Image& image)
    {
        // Encodes into memory and decodes again, so the expected image gets the same
        // straight-alpha conversion as the file read from disk. Without this, translucent pixels
        // would count as differing.
        juce::MemoryOutputStream out;
        juce::PNGImageFormat png;
        png.writeImageToStream (image, out);
        return juce::ImageFileFormat::loadFrom (out.getData(), out.getDataSize());
    }

    // Compares two images pixel by pixel; returns an empty text when they match.
    juce::String compareImages (const juce::Image& expected, const juce::Image& actual)
    {
        // The checks run in order and the first failing one names the problem. The size check must
        // come before the pixel loop, which walks the expected image's bounds and reads both
        // images at the same coordinates.
        if (! actual.isValid())
            return "does not decode";
        if (actual.getBounds() != expected.getBounds())
            return "is " + juce::String (actual.getWidth()) + " x " + juce::String (actual.getHeight())
                 + ", expected " + juce::String (expected.getWidth()) + " x " + juce::String (expected.getHeight());
        if (actual.hasAlphaChannel() != expected.hasAlphaChannel())
            return expected.hasAlphaChannel() ? "has no alpha channel" : "has an alpha channel";

        // Colours are compared exactly, with no tolerance, and each differing pixel is counted:
        // three mismatches give "3 pixels differ", and none gives the empty text that the caller
        // treats as a match.
        const juce::Image::BitmapData a (expected, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (actual, juce::Image::BitmapData::readOnly);
        int differing = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                if (a.getPixelColour (x, y) != b.getPixelColour (x, y))
                    ++differing;
        return differing == 0 ? juce::String() : juce::String (differing) + " pixels differ";
    }


    // Review sheets: the artwork on the panel colour, at its size and enlarged.
    bool writeContactSheets (const std::vector<Artwork::OutputFile>& files, const juce::File& folder, const juce::File& themeFile)
    {
        // The panel colour behind the sheets; find returns an empty Image when no generated file
        // has the given path.
        const juce::Colour panel (0xff0f0c0c);
        const auto find = [&] (const juce::String& path) -> juce::Image
        {
            for (const auto& f : files)
                if (f.path == path)
                    return f.image;
            return {};
        };

        // Each sheet's write result is folded in with &=, so a failed sheet does not stop the
        // later ones and the caller still sees the failure.
        bool ok = true;
        {
            const auto knob = find ("Images/VyrKnob.png");
            juce::Image sheet (juce::Image::RGB, 1220, 760, true);
            juce::Graphics g (sheet);
            g.fillAll (panel);
            // The knob strip stacks 229 x 231 frames vertically. Every eleventh frame (0, 11, ...
            // 99) goes on a five-column grid with a 240 px pitch, so k = 7 lands at (490, 250)
            // from source row 77 * 231. Frame 60 is then repeated at about half and quarter size.
            for (int k = 0; k < 10; ++k)
                g.drawImage (knob, 10 + (k % 5) * 240, 10 + (k / 5) * 240, 229, 231, 0, 11 * k * 231, 229, 231);
            g.drawImage (knob, 10, 500, 115, 116, 0, 60 * 231, 229, 231);
            g.drawImage (knob, 140, 500, 57, 58, 0, 60 * 231, 229, 231);
            ok &= writePng (sheet, folder.getChildFile ("sheet-knob.png"));
        }
        {
            const auto button = find ("Images/VyrButton.png");
            juce::Image sheet (juce::Image::RGB, 1240, 340, true);
            juce::Graphics g (sheet);
            g.fillAll (panel);
            // The button strip holds six 200 x 150 states stacked in the order of these names.
            // Each is drawn at full size under a caption, again at half size below, and labelled,
            // so k = 3 ("on") reads source rows 450 to 600.
            const char* names[] = { "off", "off hover", "off down", "on", "on hover", "on down" };
            g.setFont (16.0f);
            for (int k = 0; k < 6; ++k)
            {
                g.drawImage (button, 10 + k * 205, 10, 200, 150, 0, k * 150, 200, 150);
                g.setColour (juce::Colours::white.withAlpha (0.7f));
                g.drawText ("BYPASS", 10 + k * 205, 10, 200, 150, juce::Justification::centred);
                g.drawImage (button, 10 + k * 205 + 50, 180, 100, 75, 0, k * 150, 200, 150);
                g.setColour (juce::Colours::grey);
                g.drawText (names[k], 10 + k * 205, 270, 200, 20, juce::Justification::centred);
            }
            ok &= writePng (sheet, folder.getChildFile ("sheet-button.png"));
        }
        {
            juce::Image sheet (juce::Image::RGB, 1100, 700, true);
            juce::Graphics g (sheet);
            g.fillAll (panel);
            // Reel frames are named with a two-digit index (k = 3 gives VyrReels03.png), and their
            // top-left 132 x 70 is drawn. All frames appear at 1x, six to a row; the first four
            // appear again at 2x and the first two at 4x.
            for (int k = 0; k < Artwork::reelFrameCount; ++k)
            {
                const auto frame = find ("Images/Reels/VyrReels" + juce::String (k).paddedLeft ('0', 2) + ".png");
                g.drawImageAt (frame, 10 + (k % 6) * 140, 10 + (k / 6) * 80);
                if (k < 4)
                    g.drawImage (frame, 10 + k * 270, 200, 264, 140, 0, 0, 132, 70);
                if (k < 2)
                    g.drawImage (frame, 10 + k * 540, 360, 528, 280, 0, 0, 132, 70);
            }
            ok &= writePng (sheet, folder.getChildFile ("sheet-reels.png"));
        }
        {
            // The SVGs as JUCE draws them, on the top bar's and the About tab's colours.
            juce::Image sheet (juce::Image::RGB, 820, 420, true);
            juce::Graphics g (sheet);
            g.fillAll (juce::Colour (0xff0a0a0a));
            // Looks up a generated file by path and parses its bytes as SVG. A missing or
            // unparseable file gives null, and that logo is left off the sheet without touching
            // ok. The corner block is drawn at 1x and 3x, the wordmark at 1x and 1.1x.
            const auto svg = [&] (const juce::String& path) -> std::unique_ptr<juce::Drawable>
            {
                for (const auto& f : files)
                    if (f.path == path)
                        if (auto xml = juce::parseXML (f.bytes.toString()))
                            return juce::Drawable::createFromSVG (*xml);
                return {};
            };
            if (auto corner = svg ("Images/SorbelSubtract.svg"))
            {
                corner->drawWithin (g, { 10.0f, 10.0f, 128.0f, 62.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
                corner->drawWithin (g, { 160.0f, 10.0f, 384.0f, 186.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
            }
            if (auto mark = svg ("Images/VyrMark.svg"))
                mark->drawWithin (g, { 10.0f, 100.0f, 104.0f, 62.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
            if (auto logo = svg ("Images/Vyrlogo.svg"))
            {
                logo->drawWithin (g, { 10.0f, 220.0f, 358.0f, 83.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
                logo->drawWithin (g, { 400.0f, 220.0f, 358.0f * 1.1f, 83.0f * 1.1f }, juce::RectanglePlacement::stretchToFit, 1.0f);
            }
            ok &= writePng (sheet, folder.getChildFile ("sheet-logos.png"));
        }
        {
            // The themes' icons at 1x and 3x on the panel colour, at 1x and 2x on a light grey,
            // then the large reel turned three ways over its still shadow.
            const auto icons = Artwork::makeThemeIcons();
            juce::Image sheet (juce::Image::RGB, 1400, 1220, true);
            juce::Graphics g (sheet);
            g.fillAll (panel);
            g.setColour (juce::Colour (0xff9a9a9a));
            g.fillRect (0, 340, 1400, 300);
            // Lays the icons out left to right at the given scale. It wraps to a new line when an
            // icon would pass x = 1390, moving down by the tallest icon of the finished line plus
            // 10. An icon whose SVG does not parse leaves its gap and marks the sheet as failed.
            const auto drawRow = [&] (float top, float scale)
            {
                float x = 10.0f, rowHeight = 0.0f;
                for (const auto& icon : icons)
                {
                    auto xml = juce::parseXML (icon.svg);
                    auto drawable = xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
                    const float w = (float) icon.width * scale, h = (float) icon.height * scale;
                    if (x + w > 1390.0f)
                    {
                        x = 10.0f;
                        top += rowHeight + 10.0f;
                        rowHeight = 0.0f;
                    }
                    if (drawable != nullptr)
                        drawable->drawWithin (g, { x, top, w, h }, juce::RectanglePlacement::stretchToFit, 1.0f);
                    else
                        ok = false;
                    x += w + 12.0f;
                    rowHeight = std::max (rowHeight, h);
                }
            };
            drawRow (10.0f, 1.0f);
            drawRow (100.0f, 3.0f);
            // These two rows fall on the light grey band filled from y = 340 to 640.
            drawRow (350.0f, 1.0f);
            drawRow (440.0f, 2.0f);
            const auto reel = Artwork::drawTapeReel();
            const auto shadow = Artwork::drawTapeReelShadow();
            g.setColour (panel.brighter (0.15f));
            g.fillRect (0, 660, 1400, 560);
            // Each copy is rotated by k * 0.7 radians about (200, 200) in the reel's own
            // coordinates, while the shadow stays unrotated and is offset 2 px up and left.
            for (int k = 0; k < 3; ++k)
            {
                const float left = 20.0f + (float) k * 460.0f, top = 720.0f;
                g.drawImageAt (shadow, (int) left - 2, (int) top - 2);
                g.drawImageTransformed (reel, juce::AffineTransform::rotation ((float) k * 0.7f, 200.0f, 200.0f).translated (left, top));
            }
            ok &= writePng (sheet, folder.getChildFile ("sheet-theme-artwork.png"));
        }
        // The panel previews are drawn only when the theme argument names an existing file;
        // otherwise they are skipped without counting as a failure.
        if (themeFile.existsAsFile())
        {
            const auto text = themeFile.loadFileAsString();
            ok &= writePng (Artwork::drawThemePreview (text, 1.0f), folder.getChildFile ("preview-1x.png"));
            ok &= writePng (Artwork::drawThemePreview (text, 2.0f), folder.getChildFile ("preview-2x.png"));
        }
        return ok;
    }

    // Generates every file once, then either writes the contact sheets or walks the files for
    // --write or --check. The exit code is 0 when nothing failed and 1 otherwise.
    int run (const juce::String& mode, const juce::File& target, const juce::File& themeFile)
    {
        const auto files = Artwork::makeAll();
        int failures = 0;

        if (mode == "--contact-sheet")
            return writeContactSheets (files, target, themeFile) ? 0 : 1;

        for (const auto& f : files)
        {
            const auto file = target.getChildFile (f.path);
            if (mode == "--write")
            {
                // Files with a valid image are written as PNG and the rest as their raw bytes. The
                // comma expression creates the folder, discards that result and keeps only the
                // result of replaceWithData.
                const bool ok = f.image.isValid() ? writePng (f.image, file)
                                                  : (file.getParentDirectory().createDirectory(), file.replaceWithData (f.bytes.getData(), f.bytes.getSize()));
                if (! ok)
                {
                    std::cerr << "cannot write " << file.getFullPathName() << "\n";
                    ++failures;
                }
                continue;
            }

            juce::String problem;
            if (! file.existsAsFile())
                problem = "is missing";
            else if (f.image.isValid())
                problem = compareImages (throughPng (f.image), juce::ImageFileFormat::loadFrom (file));
            else
            {
                juce::MemoryBlock onDisk;
                file.loadFileAsData (onDisk);
                if (onDisk != f.bytes)
                    problem = "differs from what the generator writes";
            }
            if (problem.isNotEmpty())
            {
                std::cerr << f.path << " " << problem << "\n";
                ++failures;
            }
        }

        // Only --check prints a summary; --write reports nothing but the files it could not write.
        if (mode == "--check")
            std::cout << (failures == 0 ? "artwork matches its generator: " : "artwork differs from its generator: ")
                      << files.size() << " files checked, " << failures << " differ" << std::endl;
        return failures == 0 ? 0 : 1;
    }
}

int main (int argc, char** argv)
{
    // Accepts exactly two or three arguments after the program name and one of the three modes.
    // Short-circuiting keeps argv[1] from being read when the count is wrong, and any misuse exits
    // with 2 rather than the 1 used for failures.
    if ((argc != 3 && argc != 4) || (juce::String (argv[1]) != "--write" && juce::String (argv[1]) != "--check" && juce::String (argv[1]) != "--contact-sheet"))
    {
        std::cerr << "usage: vyr_artwork_generator --write|--check <Resources folder> | --contact-sheet <folder> [theme file]\n";
        return 2;
    }
    // Keeps JUCE's GUI subsystems initialised for the whole run, since fonts, Graphics and
    // Drawables are used while generating and drawing.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // Both paths are resolved against the working directory. A missing theme argument becomes an
    // empty File, which the contact-sheet code treats as no theme; the other modes ignore it.
    return run (argv[1], cwd.getChildFile (argv[2]), argc == 4 ? cwd.getChildFile (argv[3]) : juce::File());
}
