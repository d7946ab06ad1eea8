# JUCE configuration shared by the plug-in, the tests and the benchmarks, so every binary
# sees the same module settings. See the platform notes on Debian's JUCE.
add_library(vyr_juce_options INTERFACE)
target_compile_definitions(vyr_juce_options INTERFACE
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_PLUGINHOST_VST3=1)
if(VYR_ASSERTIONS)
    # Routes jassert failures through juce::Logger, where the test main turns them into failures.
    target_compile_definitions(vyr_juce_options INTERFACE JUCE_LOG_ASSERTIONS=1)
    # JUCE's leak detector reports objects still alive when a binary (or the plug-in) goes
    # away; the display tests fail on such a report. Not in the fuzz build: a fuzz target ends
    # through exit() while the objects of its last inputs still live.
    if(NOT VYR_FUZZ_BUILD)
        target_compile_definitions(vyr_juce_options INTERFACE JUCE_CHECK_MEMORY_LEAKS=1)
    endif()
endif()
