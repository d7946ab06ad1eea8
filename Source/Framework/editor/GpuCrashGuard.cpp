/*
 * Keeps the shared "Rendering" settings in step with one editor's OpenGL context. beginAttaching
 * writes "attaching" and joins a process-wide count; contextCreated, editorClosing and
 * fallBackToSoftware leave that count, and they move the state on only when no editor of the
 * process is still attaching. chooseRenderer reads a leftover "attaching", found while the count
 * is zero, as a crash. Each write calls save when one is set.
 */
#include "GpuCrashGuard.h"

namespace
{
    const juce::String attachingState { "attaching" };
}

GpuCrashGuard::GpuCrashGuard (Settings settingsToUse) : settings (std::move (settingsToUse)) {}

GpuCrashGuard::~GpuCrashGuard()
{
    // Leaves the count so a destroyed editor does not hold up the others, but writes nothing: a
    // state of "attaching" stays in the file for the next chooseRenderer.
    stopAttaching();
}

juce::String GpuCrashGuard::chooseRenderer()
{
    if (settings.state == attachingState && attachingCount == 0)
    {
        // The last editor died between "attaching" and its context reporting creation.
        write (settings.renderer, "Software");
        // Both keys are rewritten before returning, so the next editor reads "idle" and does not
        // report the same crash again.
        write (settings.state, "idle");
        crashDetected = true;
        return "Software";
    }

    if (settings.renderer.isEmpty())
        return "Software";
    if (settings.renderer == "Metal")
        return "OpenGL";
    return settings.renderer;
}

void GpuCrashGuard::beginAttaching()
{
    // The flag keeps a repeated beginAttaching from counting this editor twice; the state is still
    // rewritten every time.
    if (! attaching)
    {
        attaching = true;
        ++attachingCount;
    }
    write (settings.state, attachingState);
}

void GpuCrashGuard::contextCreated (const juce::String& driverDescription)
{
    // The driver first: whoever reads "active" in the file (another editor, a test) finds the
    // driver that became active beside it.
    write (settings.driverInfo, driverDescription);
    // A guard that never joined still writes when nobody is attaching; while another editor is
    // mid-attach the file keeps "attaching".
    if (stopAttaching() || attachingCount == 0)
        write (settings.state, "active");
}

void GpuCrashGuard::editorClosing()
{
    if (stopAttaching() || attachingCount == 0)
        write (settings.state, "idle");
}

void GpuCrashGuard::fallBackToSoftware()
{
    write (settings.renderer, "Software");
    if (stopAttaching() || attachingCount == 0)
        write (settings.state, "idle");
}

void GpuCrashGuard::write (juce::String& field, const juce::String& value)
{
    field = value;
    if (settings.save)
        settings.save();
}

bool GpuCrashGuard::stopAttaching()
{
    if (! attaching)
        return false;
    attaching = false;
    --attachingCount;
    return attachingCount == 0;
}
