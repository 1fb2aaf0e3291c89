# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

cmake_minimum_required(VERSION 3.22)

# Builds the Debian package the way `make package` does and checks what it
# declares and holds: its dependencies (found by dpkg-shlibdeps, plus the ones
# the binary cannot show), every installed file under /usr, and that lintian
# finds neither an error nor a warning in it, nor a program built without
# Debian's hardening.

include(${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CPACK_COMMAND} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()

file(GLOB packages ${WORK_DIR}/kestravo_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one kestravo_*.deb in ${WORK_DIR}, found: ${packages}")
endif()

function(package_field name out)
    execute_process(COMMAND ${DPKG_DEB} --field ${packages} ${name}
                    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-deb cannot read the field ${name} of ${packages}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

package_field(Package name)
package_field(Version version)
package_field(Depends depends)
package_field(Recommends recommends)
message(STATUS "Depends: ${depends}")
if(NOT name STREQUAL "kestravo" OR NOT version STREQUAL PACKAGE_VERSION)
    message(FATAL_ERROR "package is ${name} ${version}, expected kestravo ${PACKAGE_VERSION}")
endif()
# A cross build's package is for its target (PACKAGE_ARCHITECTURE), with the
# libraries of that architecture behind its dependencies; a native one is for
# the machine that builds it.
package_field(Architecture architecture)
if(NOT PACKAGE_ARCHITECTURE)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE PACKAGE_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT architecture STREQUAL PACKAGE_ARCHITECTURE)
    message(FATAL_ERROR "package is for ${architecture}, expected ${PACKAGE_ARCHITECTURE}")
endif()
execute_process(COMMAND ${DPKG_DEB} --fsys-tarfile ${packages} COMMAND tar -xO ./usr/bin/kestravo
                COMMAND ${FILE_COMMAND} -b - OUTPUT_VARIABLE binary_type)
set(machine_of_amd64 "x86-64")
set(machine_of_arm64 "ARM aarch64")
if(NOT binary_type MATCHES "^ELF 64-bit LSB .*, ${machine_of_${PACKAGE_ARCHITECTURE}},")
    message(FATAL_ERROR "/usr/bin/kestravo in the ${PACKAGE_ARCHITECTURE} package is: ${binary_type}")
endif()

# One entry per dependency, alternatives and version bounds kept.
string(REPLACE ", " ";" depends_list "${depends}")
foreach(required
        # Read from the binary by dpkg-shlibdeps.
        libqt6widgets6 libqt6gui6 libqt6core6 libstdc\\+\\+6 libc6
        # The display check and the projector mode's measure of the screen.
        libx11-6 libxrandr2
        # Declared: the Chinese captions, the question box's Chinese buttons.
        fonts-noto-cjk qt6-translations-l10n)
    set(found FALSE)
    foreach(entry IN LISTS depends_list)
        if(entry MATCHES "^${required}( |$)")
            set(found TRUE)
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "Depends lacks ${required}: ${depends}")
    endif()
endforeach()
# shlibdeps gives the Qt libraries a lowest version; without it the package
# would claim to run with any Qt 6.
if(NOT depends MATCHES "libqt6widgets6 \\(>= 6")
    message(FATAL_ERROR "Depends names Qt without a version: ${depends}")
endif()

# Qt's Wayland plugin, for running natively on a Wayland desktop.
if(NOT recommends MATCHES "(^|, )qt6-wayland( |,|$)")
    message(FATAL_ERROR "Recommends lacks qt6-wayland: ${recommends}")
endif()

execute_process(COMMAND ${DPKG_DEB} --contents ${packages} OUTPUT_VARIABLE contents)
foreach(relative IN LISTS KESTRAVO_INSTALLED_FILES)
    if(NOT contents MATCHES " \\./usr/${relative}\n")
        message(FATAL_ERROR "package lacks /usr/${relative}:\n${contents}")
    endif()
endforeach()
if(NOT contents MATCHES "-rwxr-xr-x [^\n]* \\./usr/bin/kestravo\n")
    message(FATAL_ERROR "/usr/bin/kestravo is not executable in the package:\n${contents}")
endif()

# Debian's own checks of a package, every tag shown (--pedantic, -I): no E:
# and no W: line, and none of the hardening tags, which lintian gives as
# notes only (hardening-no-bindnow, hardening-no-fortify-functions, ...):
# the program is built with the hardening of Debian's own packages
# (cmake/Hardening.cmake). Other notes and pedantic remarks pass.
execute_process(COMMAND ${LINTIAN} --pedantic --display-info --fail-on error,warning ${packages}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message(STATUS "lintian:\n${output}")
if(NOT result EQUAL 0 OR output MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "lintian finds fault with the package (exit ${result}):\n${output}${errors}")
endif()
string(REGEX MATCHALL "[^\n]*: hardening-[^\n]*" hardening_tags "${output}")
if(hardening_tags)
    list(JOIN hardening_tags "\n" hardening_tags)
    message(FATAL_ERROR "lintian finds the program built without Debian's hardening:\n${hardening_tags}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
