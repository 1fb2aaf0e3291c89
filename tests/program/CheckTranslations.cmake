# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

cmake_minimum_required(VERSION 3.22)

# Every text the program writes to the terminal has its Chinese: lupdate
# reads the sources into a copy of the translation file, which must then
# hold no text without a translation and none the sources no longer have.

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(name ${TS_FILE} NAME)
set(copy ${WORK_DIR}/${name})
file(COPY_FILE ${TS_FILE} ${copy})
string(REPLACE "|" ";" sources "${SOURCES}")
execute_process(COMMAND ${LUPDATE} -locations none ${sources} -ts ${copy}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
file(READ ${copy} updated)
if(updated MATCHES "type=\"(unfinished|vanished|obsolete)\"")
    message(FATAL_ERROR "${name} lacks translations (type=\"unfinished\" below), or holds texts the sources "
                        "no longer have (type=\"vanished\"):\n${updated}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
