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

# The menu entry must start what was installed and show the installed icon,
# have a Chinese name and generic name, and offer one more action: the program in
# its projector mode, named in English and in Chinese.
file(STRINGS ${root}/share/applications/kestravo.desktop lines ENCODING UTF-8)
# Each group's lines, one per text line (values hold semicolons, which a
# CMake list would split).
set(group "")
foreach(line IN LISTS lines)
    if(line MATCHES "^\\[(.*)\\]$")
        string(MAKE_C_IDENTIFIER "lines_${CMAKE_MATCH_1}" group)
    elseif(group)
        string(APPEND ${group} "\n${line}\n")
    endif()
endforeach()
function(expect_line group expected_line)
    string(MAKE_C_IDENTIFIER "lines_${group}" group_lines)
    string(FIND "${${group_lines}}" "\n${expected_line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "kestravo.desktop lacks the line ${expected_line} in its [${group}]")
    endif()
endfunction()
expect_line("Desktop Entry" "Exec=kestravo")
expect_line("Desktop Entry" "Icon=kestravo")
expect_line("Desktop Entry" "GenericName[zh_CN]=太阳系演示")
expect_line("Desktop Entry" "Name[zh_CN]=Kestravo 太阳系演示")
expect_line("Desktop Entry" "Actions=projector;")
expect_line("Desktop Action projector" "Name=Projector mode (large text)")
expect_line("Desktop Action projector" "Name[zh_CN]=投影仪大字模式")
expect_line("Desktop Action projector" "Exec=kestravo --projector")

# Both manual pages as `man kestravo` and `man -L zh_CN kestravo` find and
# show them in the installed tree, without a warning from the formatter.
foreach(case "|the solar system as a moving picture" "zh_CN|课堂用太阳系演示")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 language)
    list(GET case 1 name_line)
    set(language_option)
    if(language)
        set(language_option -L ${language})
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 --unset=LANGUAGE MANPATH=${root}/share/man MANWIDTH=80
                MANPAGER=cat ${MAN_COMMAND} --warnings -E UTF-8 ${language_option} kestravo
        RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
    if(NOT result EQUAL 0 OR warnings OR NOT page MATCHES "kestravo - ${name_line}")
        message(FATAL_ERROR "man (language: ${language}) kestravo shows (exit ${result}):\n${warnings}${page}")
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
