# SPDX-License-Identifier: GPL-3.0-or-later
# The help topics' tables are checked against the glyph alphabet and against
# the artwork generator's table of signs, built in without its main().
if(TARGET test_helptopics)
    file(GLOB artgen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/*.cpp)
    list(REMOVE_ITEM artgen_sources ${CMAKE_SOURCE_DIR}/tools/artgen/main.cpp)
    target_sources(test_helptopics PRIVATE ${artgen_sources})
    if(TARGET scribalon_help)
        add_dependencies(test_helptopics scribalon_help)
    endif()
endif()
