# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

cmake_minimum_required(VERSION 3.22)

# Installs the build into an empty staging directory (DESTDIR, prefix /usr),
# as a package build does, and checks that each file lands in its standard
# place, that the icons have the sizes their folders promise, and that the
# installed tree passes AppStream's own check (which also looks for the menu
# entry the metainfo names as its launchable).

include(${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK_DIR} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
set(root ${WORK_DIR}/usr)

# Nothing but these files: no static library, headers or test programs.
file(GLOB_RECURSE installed RELATIVE ${root} LIST_DIRECTORIES false ${root}/*)
list(SORT installed)
set(expected ${KESTRAVO_INSTALLED_FILES})
list(SORT expected)
if(NOT installed STREQUAL expected)
    string(REPLACE ";" "\n  " installed_text "${installed}")
    string(REPLACE ";" "\n  " expected_text "${expected}")
    message(FATAL_ERROR "installed files differ\nexpected:\n  ${expected_text}\ninstalled:\n  ${installed_text}")
endif()

function(expect_file_type relative pattern)
    execute_process(COMMAND ${FILE_COMMAND} -b ${root}/${relative} OUTPUT_VARIABLE description)
    if(NOT description MATCHES "${pattern}")
        message(FATAL_ERROR "${relative}: expected '${pattern}', file says: ${description}")
    endif()
endfunction()

expect_file_type(bin/kestravo "^ELF .* executable")
if(IS_SYMLINK ${root}/bin/kestravo)
    message(FATAL_ERROR "bin/kestravo is a link, not the program")
endif()
file(READ_ELF ${root}/bin/kestravo RUNPATH runpath RPATH rpath)
if(runpath OR rpath)
    message(FATAL_ERROR "bin/kestravo carries a run path (${runpath}${rpath}); system programs find Qt without one")
endif()
expect_file_type(share/icons/hicolor/16x16/apps/kestravo.png "^PNG image data, 16 x 16,")
expect_file_type(share/icons/hicolor/32x32/apps/kestravo.png "^PNG image data, 32 x 32,")
expect_file_type(share/icons/hicolor/scalable/apps/kestravo.svg "SVG Scalable Vector Graphics image")

# The window's small icons are 16-colour pictures: PNGs with a palette
# (colour type 3, the byte after the bit depth in the header) of at most 16
# entries (a PLTE chunk of at most 48 bytes).
function(expect_16_colour_palette relative)
    file(READ ${root}/${relative} png HEX)
    string(SUBSTRING "${png}" 50 2 colour_type)
    string(FIND "${png}" "504c5445" palette_at) # "PLTE", after its 4-byte length
    set(palette_bytes -1)
    if(palette_at GREATER_EQUAL 8)
        math(EXPR length_at "${palette_at} - 8")
        string(SUBSTRING "${png}" ${length_at} 8 length_hex)
        math(EXPR palette_bytes "0x${length_hex}")
    endif()
    math(EXPR colours "${palette_bytes} / 3")
    if(NOT colour_type STREQUAL "03" OR palette_bytes LESS 3 OR palette_bytes GREATER 48)
        message(FATAL_ERROR "${relative}: expected a palette PNG of at most 16 colours; "
                            "colour type ${colour_type}, palette of ${colours} colours")
    endif()
endfunction()
expect_16_colour_palette(share/icons/hicolor/16x16/apps/kestravo.png)
expect_16_colour_palette(share/icons/hicolor/32x32/apps/kestravo.png)

# The menu entry must start what was installed and show the installed icon.
file(STRINGS ${root}/share/applications/kestravo.desktop entry)
foreach(expected_line "Exec=kestravo" "Icon=kestravo")
    if(NOT expected_line IN_LIST entry)
        message(FATAL_ERROR "kestravo.desktop lacks the line ${expected_line}")
    endif()
endforeach()

foreach(check
        "${DESKTOP_FILE_VALIDATE};${root}/share/applications/kestravo.desktop"
        "${APPSTREAMCLI};validate-tree;--no-net;${root}")
    execute_process(COMMAND ${check} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR output MATCHES "error:|warning:")
        message(FATAL_ERROR "${check} failed:\n${output}")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
