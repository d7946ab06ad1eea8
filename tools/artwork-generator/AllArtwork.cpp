/*
 * Collects every generated artwork as output files in one fixed order. Raster artwork is stored as
 * an image, and SVG and text artwork as raw bytes, using the two small wrappers; each file's path
 * is relative to Resources/.
 */
#include "Artwork.h"

namespace Artwork
{
    namespace
    {
        OutputFile textFile (const juce::String& path, const juce::String& text)
        {
            OutputFile f;
            f.path = path;
            // getNumBytesAsUTF8 does not count the terminating null, so the block holds exactly
            // the text's bytes and no trailing zero.
            f.bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
            return f;
        }

        OutputFile imageFile (const juce::String& path, const juce::Image& image)
        {
            OutputFile f;
            f.path = path;
            f.image = image;
            return f;
        }
    }

    std::vector<OutputFile> makeAll()
    {
        std::vector<OutputFile> files;
        files.push_back (imageFile ("Images/VyrKnob.png", drawKnobStrip()));
        files.push_back (imageFile ("Images/VyrButton.png", drawButtonStrip()));
        // Reel frames get two-digit numbers so their names sort in frame order: frame 3 becomes
        // "Images/Reels/VyrReels03.png".
        for (int i = 0; i < reelFrameCount; ++i)
            files.push_back (imageFile ("Images/Reels/VyrReels" + juce::String (i).paddedLeft ('0', 2) + ".png", drawReelFrame (i)));
        files.push_back (textFile ("Images/VyrMark.svg", makeProductMarkSvg()));
        files.push_back (textFile ("Images/SorbelSubtract.svg", makeMakerCornerSvg()));
        files.push_back (textFile ("Images/Vyrlogo.svg", makeWordmarkSvg()));
        files.push_back (textFile ("VyrASCII.txt", makeTextArt()));
        for (const auto& icon : makeThemeIcons())
            files.push_back (textFile ("Images/Icons/Icon" + icon.name + ".svg", icon.svg));
        files.push_back (imageFile ("Images/TapeReel.png", drawTapeReel()));
        files.push_back (imageFile ("Images/TapeReelShadow.png", drawTapeReelShadow()));
        return files;
    }
}
