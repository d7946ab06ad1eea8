#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Non-interactive and safe to run twice; the project's only install step.
set -euo pipefail

# ---- fonts from npm (DM Mono, DM Sans, Nunito Sans): not in Debian; pinned and hash-checked ----
"$(dirname "$0")/fetch-npm-fonts.sh"
# ---- end of fonts from npm ----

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
    # the free grotesque (Roboto Light) embedded in place of a commercial face themes may name
    fonts-roboto-unhinted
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
    # a real third-party VST3 host for the end-to-end check (ardour7-lua, dummy backend),
    # also run under memcheck
    ardour valgrind
    # a third-party CLAP scanner built on the format's official headers
    qtractor
    # the test mains print the stacks of a hung test's threads with it
    gdb
    # the fuzz targets: clang 14 and its runtime (libFuzzer, AddressSanitizer, UBSan)
    clang-14 libclang-rt-14-dev
)

# A decimal-comma locale for the tests that make and read number texts under a host's locale
# (Qt-based hosts set LC_NUMERIC from the user's): de_DE.UTF-8 from the locales package.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    locale_sudo=""
    [ "$(id -u)" -eq 0 ] || locale_sudo="sudo"
    if ! dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q "install ok installed"; then
        $locale_sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
        $locale_sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends locales
    fi
    $locale_sudo sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
    $locale_sudo locale-gen
fi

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
