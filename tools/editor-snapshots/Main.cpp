// Renders the editor's pictures into PNG files, with no display needed:
//   vyr_editor_snapshots <output folder>
// Fails when a picture cannot be rendered or comes out blank. CI runs it (CTest
// "EditorSnapshotsAreNotBlank"); the README shows editor-zoom-1.0.png (docs/).

#include "Snapshots.h"

#include <cstdlib>
#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vyr_editor_snapshots <output folder>" << std::endl;
        return 2;
    }

    // Without DISPLAY, JUCE's X11 layer falls back to ":0.0" and would attach to whatever X
    // server runs there (a test run's Xvfb) and fail when it stops; a display number nobody
    // serves keeps the program headless.
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
        ::setenv ("DISPLAY", "unix:4095", 1);
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << std::endl;
        return 1;
    }

    int failures = 0;
    auto shots = editorSnapshots();
    for (auto& shot : settingsSnapshots())
        shots.push_back (std::move (shot));
    for (auto& shot : popupSnapshots())
        shots.push_back (std::move (shot));
    for (auto& shot : actionSnapshots())
        shots.push_back (std::move (shot));

    for (const auto& shot : shots)
    {
        const auto image = shot.render();
        const auto file = folder.getChildFile (shot.fileName);
        if (isBlank (image))
        {
            std::cerr << shot.fileName << ": blank or not rendered" << std::endl;
            ++failures;
            continue;
        }

        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (! out.openedOk() || ! png.writeImageToStream (image, out))
        {
            std::cerr << "cannot write " << file.getFullPathName() << std::endl;
            ++failures;
            continue;
        }
        std::cout << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")" << std::endl;
    }
    return failures == 0 ? 0 : 1;
}
