# SPDX-License-Identifier: GPL-3.0-or-later
# The help topics' tables are checked against the glyph alphabet and against
# the artwork generator's table of signs, built in without its main().
if(TARGET test_helptopics)
    get_target_property(artgen_sources scribalon_artgen SOURCES)
    list(REMOVE_ITEM artgen_sources main.cpp)
    list(TRANSFORM artgen_sources PREPEND ${CMAKE_SOURCE_DIR}/tools/artgen/)
    target_sources(test_helptopics PRIVATE ${artgen_sources})
    scribalon_public_headers(test_helptopics tools)
    if(TARGET scribalon_help)
        add_dependencies(test_helptopics scribalon_help)
    endif()
endif()
