# Read by CTest before it runs any test. Without DISPLAY, JUCE's X11 layer falls back to
# ":0.0": every JUCE process a test starts (the snapshot tool, a host loading the plug-in,
# the plug-in inside our own hosts) would attach to whatever X server runs there, another
# test run's Xvfb, and end with an X I/O error when that server stops. A local display
# nobody serves keeps them headless; the display tests use VYR_TEST_DISPLAY instead.
if("$ENV{DISPLAY}" STREQUAL "")
    set(ENV{DISPLAY} "unix:4095")
endif()
