# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows registry backend: cross-built with mingw-w64 together with the
# value reader it serves and a test of both, and run under Wine.
find_program(SCRIBALON_MINGW_CXX x86_64-w64-mingw32-g++)
find_program(SCRIBALON_WINE wine)
if(NOT SCRIBALON_MINGW_CXX OR NOT SCRIBALON_WINE)
    message(STATUS "No mingw-w64 or Wine: the Windows registry test is left out "
                   "(scripts/setup.sh test installs them)")
    return()
endif()

set(registry_win_sources
    ${CMAKE_SOURCE_DIR}/platform/system/win/registry_win.cpp
    ${CMAKE_SOURCE_DIR}/about/keyvalue.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/wine/registry_win_test.cpp)
set(registry_win_headers
    ${CMAKE_SOURCE_DIR}/platform/system/registry.h
    ${CMAKE_SOURCE_DIR}/about/keyvalue.h)
set(registry_win_flags -std=c++20 -O2 -Wall -Wextra -Wpedantic)
if(SCRIBALON_WERROR)
    list(APPEND registry_win_flags -Werror)
endif()
set(registry_win_exe ${CMAKE_BINARY_DIR}/tests/registry_win_test.exe)
add_custom_command(
    OUTPUT ${registry_win_exe}
    COMMAND ${SCRIBALON_MINGW_CXX} ${registry_win_flags} -static -I${CMAKE_SOURCE_DIR}
            ${registry_win_sources} -o ${registry_win_exe}
    DEPENDS ${registry_win_sources} ${registry_win_headers}
    COMMENT "Cross-building the Windows registry test"
    VERBATIM)
add_custom_target(registry_win_test ALL DEPENDS ${registry_win_exe})

add_test(NAME wine_registry COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/run.sh ${registry_win_exe})
set_tests_properties(wine_registry PROPERTIES TIMEOUT 300)
