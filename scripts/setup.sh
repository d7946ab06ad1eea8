#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Non-interactive and safe to run twice; the project's only install step.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build ccache pkg-config git
    # JUCE (modules and CMake config) and the libraries its modules link on Linux
    juce-modules-source
    libasound2-dev libfreetype-dev libfontconfig1-dev libcurl4-openssl-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
    libgl-dev libgl1-mesa-dev libpng-dev libjpeg-dev zlib1g-dev
    # Faust compiler and its standard libraries
    faust
    # fonts embedded in the plug-in: Inter for names, Hack as the monospaced face
    fonts-inter fonts-hack
    # tests, references and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libebur128-dev libfftw3-dev libsamplerate0-dev
    # the update checker's tests serve its file from a local HTTPS server (Python) with a
    # certificate authority made at test time (openssl)
    python3 openssl
    # headless GUI and hosts used by the end-to-end checks; the display tests run the
    # editor under Xvfb with a window manager, drive it with xdotool and render OpenGL
    # through Mesa's software rasteriser (llvmpipe)
    xvfb xauth openbox xdotool libgl1-mesa-dri libglx-mesa0
    # a real third-party VST3 host for the end-to-end check (ardour7-lua, dummy backend)
    ardour
    # a third-party CLAP scanner built on the format's official headers
    qtractor
    # the test mains print the stacks of a hung test's threads with it
    gdb
    # the fuzz targets: clang 14 and its runtime (libFuzzer, AddressSanitizer, UBSan)
    clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages present"
    exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: installed ${missing[*]}"
