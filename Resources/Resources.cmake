# The resources compiled into the plug-in (EmbeddedResources::getNamedResource).
# Each entry: the file name the resource's name is formed from, then the file's path.
#
# Fonts come from Debian packages (scripts/setup.sh installs them) under the names the editor
# asks for: Inter (fonts-inter ships it as OpenType CFF, which JUCE's FreeType loader reads
# from memory like TrueType) and Hack (fonts-hack) as the monospaced face of the default theme.
set(VYR_FONT_DIRS /usr/share/fonts/opentype/inter /usr/share/fonts/truetype/hack)
foreach(font Inter-Regular.otf Inter-Bold.otf Hack-Regular.ttf Hack-Bold.ttf Hack-Italic.ttf)
    string(MAKE_C_IDENTIFIER "VYR_FONT_${font}" var)
    find_file(${var} ${font} PATHS ${VYR_FONT_DIRS} NO_DEFAULT_PATH)
    if(NOT ${var})
        message(FATAL_ERROR "Font ${font} not found: run scripts/setup.sh (fonts-inter, fonts-hack)")
    endif()
endforeach()

set(VYR_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

# The twelve frames of the background's turning reels (VyrReels00_png ... VyrReels11_png).
set(VYR_REEL_FRAMES "")
foreach(i RANGE 0 11)
    string(LENGTH "${i}" digits)
    set(index "${i}")
    if(digits EQUAL 1)
        set(index "0${i}")
    endif()
    list(APPEND VYR_REEL_FRAMES VyrReels${index}.png ${VYR_RESOURCES_DIR}/Images/Reels/VyrReels${index}.png)
endforeach()

# The pictures are drawn by tools/artwork-generator (scripts/generate-artwork.sh).
vyr_add_embedded_resources(Vyr NAMESPACE EmbeddedResources RESOURCES
    Inter_18pt-Regular.ttf      ${VYR_FONT_Inter_Regular_otf}
    Inter_18pt-Bold.ttf         ${VYR_FONT_Inter_Bold_otf}
    ProtoNerdFont_Regular.ttf   ${VYR_FONT_Hack_Regular_ttf}
    ProtoNerdFont_Bold.ttf      ${VYR_FONT_Hack_Bold_ttf}
    ProtoNerdFont_Italic.ttf    ${VYR_FONT_Hack_Italic_ttf}
    Vyr.json                    ${VYR_RESOURCES_DIR}/Vyr.json
    Actions.json                ${VYR_RESOURCES_DIR}/Actions.json
    VyrASCII.txt                ${VYR_RESOURCES_DIR}/VyrASCII.txt
    VyrKnob.png                 ${VYR_RESOURCES_DIR}/Images/VyrKnob.png
    VyrButton.png               ${VYR_RESOURCES_DIR}/Images/VyrButton.png
    VyrMark.svg                 ${VYR_RESOURCES_DIR}/Images/VyrMark.svg
    SorbelSubtract.svg          ${VYR_RESOURCES_DIR}/Images/SorbelSubtract.svg
    Vyrlogo.svg                 ${VYR_RESOURCES_DIR}/Images/Vyrlogo.svg
    ${VYR_REEL_FRAMES})
