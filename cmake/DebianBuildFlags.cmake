# SPDX-License-Identifier: GPL-3.0-or-later
# The distribution's build flags, as Debian's own packages are built with
# them: fortify, stack protector, format checks, full RELRO with bind-now
# (and PIE, the compiler's default on Debian). The build type still decides
# optimisation and debug information, so -O and -g are left out.
option(SCRIBALON_HARDENING "Build with the hardening flags of dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT SCRIBALON_HARDENING)
    return()
endif()
if(NOT DPKG_BUILDFLAGS)
    message(STATUS "dpkg-buildflags not found (Debian's dpkg-dev): building without hardening flags")
    return()
endif()

foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
    if(kind STREQUAL "LDFLAGS")
        add_link_options(${flags})
    else()
        # Fortify works only on optimised code; unoptimised it is a warning.
        if(CMAKE_BUILD_TYPE STREQUAL "Debug")
            list(FILTER flags EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
        endif()
        add_compile_options(${flags})
    endif()
    string(REPLACE ";" " " shown "${flags}")
    message(STATUS "${kind} from dpkg-buildflags: ${shown}")
endforeach()
