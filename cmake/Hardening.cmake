# SPDX-FileCopyrightText: 2026 The Kestravo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The hardening Debian builds its own packages with: the flags that
#
#     DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags
#
# gives (dpkg-buildflags(1), "Hardening"), on every build of this project,
# its tests and benchmarks included, so that what is tested and measured is
# what is shipped:
#
#   -D_FORTIFY_SOURCE=2          glibc checks buffer sizes it can see (needs
#                                optimisation, so not in Debug builds)
#   -fstack-protector-strong     a canary in every function with a local array
#   -fstack-clash-protection     large stack frames probed page by page
#   -fcf-protection              x86-64: indirect branch tracking and shadow stack
#   -mbranch-protection=standard arm64: return addresses signed, branch targets marked
#   -Wformat -Werror=format-security
#   -Wl,-z,relro -Wl,-z,now      relocations resolved at start, then read-only
#   PIE                          the program loaded at a random address
#
# They are written out here rather than read from dpkg-buildflags at
# configure time: Debian 12's dpkg-buildflags gives no stack clash or
# control-flow protection yet (Debian 13's does), its other flags (-g -O2,
# -ffile-prefix-map of the current directory) belong to the build type and to
# reproducible package builds, and a Windows build has no dpkg-buildflags to
# ask. Where dpkg-buildflags exists, configuring warns of any hardening flag it
# gives that this list lacks, so that a newer Debian's default is noticed.
#
# GCC and Clang only; MSVC's own protections (/GS, /guard:cf, ASLR) are on by
# default. The sanitizer build leaves out _FORTIFY_SOURCE: AddressSanitizer
# does not support it (its documentation asks not to combine the two) and
# checks the same calls more closely.

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

set(kestravo_hardening_compile -fstack-protector-strong -Wformat -Werror=format-security)
check_cxx_compiler_flag(-fstack-clash-protection KESTRAVO_HAS_STACK_CLASH_PROTECTION)
if(KESTRAVO_HAS_STACK_CLASH_PROTECTION)
    list(APPEND kestravo_hardening_compile -fstack-clash-protection)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    check_cxx_compiler_flag(-fcf-protection KESTRAVO_HAS_CF_PROTECTION)
    if(KESTRAVO_HAS_CF_PROTECTION)
        list(APPEND kestravo_hardening_compile -fcf-protection)
    endif()
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    check_cxx_compiler_flag(-mbranch-protection=standard KESTRAVO_HAS_BRANCH_PROTECTION)
    if(KESTRAVO_HAS_BRANCH_PROTECTION)
        list(APPEND kestravo_hardening_compile -mbranch-protection=standard)
    endif()
endif()
add_compile_options(${kestravo_hardening_compile})

# A packager's own -D_FORTIFY_SOURCE in CXXFLAGS is left as it is.
set(kestravo_fortify -D_FORTIFY_SOURCE=2)
if(NOT KESTRAVO_SANITIZE AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${kestravo_fortify}>)
endif()

# ELF linkers (Linux, the BSDs); PE and Mach-O have no such options.
set(kestravo_hardening_link)
if(UNIX AND NOT APPLE)
    set(kestravo_hardening_link -Wl,-z,relro -Wl,-z,now)
    add_link_options(${kestravo_hardening_link})
endif()

# Position-independent executables: -fPIE and -pie where the toolchain does
# not already make them by default (Debian's GCC does).
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Which hardening flags Debian's own packages get on this machine, for the
# target's architecture.
find_program(KESTRAVO_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(KESTRAVO_DPKG_BUILDFLAGS)
if(KESTRAVO_DPKG_BUILDFLAGS)
    set(debian_architecture_of_aarch64 arm64)
    set(debian_architecture_of_arm64 arm64)
    set(debian_architecture_of_x86_64 amd64)
    set(debian_architecture_of_AMD64 amd64)
    set(host_architecture)
    if(CMAKE_CROSSCOMPILING AND debian_architecture_of_${CMAKE_SYSTEM_PROCESSOR})
        set(host_architecture DEB_HOST_ARCH=${debian_architecture_of_${CMAKE_SYSTEM_PROCESSOR}})
    endif()
    set(debian_flags)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${host_architecture}
                    ${KESTRAVO_DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(APPEND debian_flags ${flags})
    endforeach()
    set(ours ${kestravo_hardening_compile} ${kestravo_fortify} ${kestravo_hardening_link})
    foreach(flag IN LISTS debian_flags)
        if(flag MATCHES "^(-D_FORTIFY_SOURCE|-fstack-|-fcf-|-mbranch-|-Wformat|-Werror=format|-Wl,-z,)"
           AND NOT flag IN_LIST ours)
            message(WARNING "dpkg-buildflags hardens Debian's packages with ${flag}, "
                            "which cmake/Hardening.cmake does not give")
        endif()
    endforeach()
endif()
