# The resources compiled into the plug-in (EmbeddedResources::getNamedResource).
# Each entry: the file name the resource's name is formed from, then the file's path.
#
# Fonts come from Debian packages (scripts/setup.sh installs them) under the names the editor
# and themes ask for: Inter (fonts-inter ships it as OpenType CFF, which JUCE's FreeType loader
# reads from memory like TrueType), Hack (fonts-hack) as the monospaced face of the default
# theme, and Roboto Light (fonts-roboto-unhinted) as the free grotesque embedded in place of a
# commercial face that themes may name.
set(VYR_FONT_DIRS /usr/share/fonts/opentype/inter /usr/share/fonts/truetype/hack
    /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF)
set(VYR_INTER_FACES Thin ThinItalic ExtraLight ExtraLightItalic Light LightItalic Regular Italic
    Medium MediumItalic SemiBold SemiBoldItalic Bold BoldItalic ExtraBold ExtraBoldItalic Black BlackItalic)
set(VYR_DEBIAN_FONTS Hack-Regular.ttf Hack-Bold.ttf Hack-Italic.ttf Roboto-Light.ttf)
foreach(face ${VYR_INTER_FACES})
    list(APPEND VYR_DEBIAN_FONTS Inter-${face}.otf)
endforeach()
foreach(font ${VYR_DEBIAN_FONTS})
    string(MAKE_C_IDENTIFIER "VYR_FONT_${font}" var)
    find_file(${var} ${font} PATHS ${VYR_FONT_DIRS} NO_DEFAULT_PATH)
    if(NOT ${var})
        message(FATAL_ERROR "Font ${font} not found: run scripts/setup.sh (fonts-inter, fonts-hack, fonts-roboto-unhinted)")
    endif()
endforeach()
set(VYR_INTER_FONTS "")
foreach(face ${VYR_INTER_FACES})
    string(MAKE_C_IDENTIFIER "VYR_FONT_Inter-${face}.otf" var)
    list(APPEND VYR_INTER_FONTS Inter_18pt-${face}.ttf ${${var}})
endforeach()

# Fonts that Debian does not package come from npm: scripts/fetch-npm-fonts.sh (run by
# scripts/setup.sh) puts them into the font cache at the versions and with the SHA-256 hashes
# listed in npm-fonts.txt, and the build takes only files that still match.
if(DEFINED ENV{VYR_FONT_CACHE})
    set(default_font_cache "$ENV{VYR_FONT_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(default_font_cache "$ENV{XDG_CACHE_HOME}/vyr-fonts")
else()
    set(default_font_cache "$ENV{HOME}/.cache/vyr-fonts")
endif()
set(VYR_FONT_CACHE "${default_font_cache}" CACHE PATH "Folder of the fonts that scripts/fetch-npm-fonts.sh fetches from npm")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/npm-fonts.txt)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/npm-fonts.txt VYR_NPM_FONT_LINES REGEX "^[^#]")
set(VYR_NPM_FONTS "")
foreach(line ${VYR_NPM_FONT_LINES})
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields field_count)
    if(NOT field_count EQUAL 5)
        message(FATAL_ERROR "npm-fonts.txt: malformed line: ${line}")
    endif()
    list(GET fields 0 file_name)
    list(GET fields 1 package)
    list(GET fields 2 version)
    list(GET fields 3 path_in_package)
    list(GET fields 4 expected_sha)
    get_filename_component(package_name "${package}" NAME)
    set(path "${VYR_FONT_CACHE}/${package_name}-${version}/${path_in_package}")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "Font ${file_name} (${package} ${version}) is not in ${VYR_FONT_CACHE}: run scripts/setup.sh, "
                            "which fetches it from npm (or set VYR_FONT_CACHE to the folder that holds it)")
    endif()
    file(SHA256 "${path}" actual_sha)
    if(NOT actual_sha STREQUAL expected_sha)
        message(FATAL_ERROR "Font ${file_name}: ${path} is not the file pinned in npm-fonts.txt (SHA-256 ${actual_sha}): "
                            "run scripts/setup.sh, which fetches it again")
    endif()
    list(APPEND VYR_NPM_FONTS ${file_name} ${path})
endforeach()

set(VYR_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

# The twelve frames of the background's turning reels (VyrReels00_png ... VyrReels11_png),
# each also answering to BackgroundFrame00_png ... BackgroundFrame11_png.
set(VYR_REEL_FRAMES "")
set(VYR_REEL_FRAME_NAMES "")
foreach(i RANGE 0 11)
    string(LENGTH "${i}" digits)
    set(index "${i}")
    if(digits EQUAL 1)
        set(index "0${i}")
    endif()
    list(APPEND VYR_REEL_FRAMES VyrReels${index}.png ${VYR_RESOURCES_DIR}/Images/Reels/VyrReels${index}.png)
    list(APPEND VYR_REEL_FRAME_NAMES BackgroundFrame${index}.png VyrReels${index}.png)
endforeach()

# Icons and pictures that themes may name (nothing in the default theme uses them).
set(VYR_THEME_ARTWORK "")
foreach(icon Play Pause Stop Record ArrowLeft ArrowRight Lock Power Link Info Settings Reel Cassette TapeMachine)
    list(APPEND VYR_THEME_ARTWORK Icon${icon}.svg ${VYR_RESOURCES_DIR}/Images/Icons/Icon${icon}.svg)
endforeach()
list(APPEND VYR_THEME_ARTWORK
    TapeReel.png        ${VYR_RESOURCES_DIR}/Images/TapeReel.png
    TapeReelShadow.png  ${VYR_RESOURCES_DIR}/Images/TapeReelShadow.png)

# The pictures are drawn by tools/artwork-generator (scripts/generate-artwork.sh).
vyr_add_embedded_resources(Vyr NAMESPACE EmbeddedResources RESOURCES
    ${VYR_INTER_FONTS}
    ProtoNerdFont_Regular.ttf   ${VYR_FONT_Hack_Regular_ttf}
    ProtoNerdFont_Bold.ttf      ${VYR_FONT_Hack_Bold_ttf}
    ProtoNerdFont_Italic.ttf    ${VYR_FONT_Hack_Italic_ttf}
    AkzidenzGrotesk-Light.otf   ${VYR_FONT_Roboto_Light_ttf}
    ${VYR_NPM_FONTS}
    Vyr.json                    ${VYR_RESOURCES_DIR}/Vyr.json
    Actions.json                ${VYR_RESOURCES_DIR}/Actions.json
    VyrASCII.txt                ${VYR_RESOURCES_DIR}/VyrASCII.txt
    VyrKnob.png                 ${VYR_RESOURCES_DIR}/Images/VyrKnob.png
    VyrButton.png               ${VYR_RESOURCES_DIR}/Images/VyrButton.png
    VyrMark.svg                 ${VYR_RESOURCES_DIR}/Images/VyrMark.svg
    SorbelSubtract.svg          ${VYR_RESOURCES_DIR}/Images/SorbelSubtract.svg
    Vyrlogo.svg                 ${VYR_RESOURCES_DIR}/Images/Vyrlogo.svg
    ${VYR_REEL_FRAMES}
    ${VYR_THEME_ARTWORK}
    ALIASES
    ${VYR_REEL_FRAME_NAMES})
