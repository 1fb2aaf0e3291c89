# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a file under SOURCE_DIR includes a file of a layer above its own.
# The layers, lowest first; a folder may include its own layer and those below.
#   cmake -DSOURCE_DIR=<src> -P CheckIncludeDirections.cmake
set(layers surface scene animation engine app)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

function(layer_of path out)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${path}")
    string(REGEX MATCH "^[^/]+" top "${relative}")
    list(FIND layers "${top}" rank)
    set(${out} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations "")
foreach(source IN LISTS sources)
    layer_of("${source}" own)
    if(own EQUAL -1)
        continue() # main.cpp and other files outside the layers
    endif()
    get_filename_component(directory "${source}" DIRECTORY)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
        # Quoted includes resolve beside the file first, then from the source root.
        if(EXISTS "${directory}/${included}")
            set(target "${directory}/${included}")
        else()
            set(target "${SOURCE_DIR}/${included}")
        endif()
        get_filename_component(target "${target}" ABSOLUTE)
        layer_of("${target}" theirs)
        if(theirs GREATER own)
            file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
            list(APPEND violations "${shown} includes ${included}")
        endif()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "includes that point up the layers (${layers}):\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files include only their own layer or those below")
