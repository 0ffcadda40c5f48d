# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end lifecycle tests once more, under a real window manager on
# an X server of their own: frames, decorations, taskbar entries, owned
# windows above their owners, closing by Esc and close box. Openbox frames
# a window before it is mapped; KWin only afterwards.
foreach(wm openbox kwin)
    add_test(NAME test_lifecycle_${wm}
             COMMAND ${SCRIBALON_TEST_SESSION} ${CMAKE_CURRENT_SOURCE_DIR}/wm/run.sh --wm ${wm} $<TARGET_FILE:test_lifecycle>)
    set_tests_properties(test_lifecycle_${wm} PROPERTIES
        SKIP_RETURN_CODE 77
        ENVIRONMENT "SCRIBALON_BIN_DIR=${SCRIBALON_BIN_DIR};SCRIBALON_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endforeach()
# Under both, the desktop finds every size of the program icon once a
# window is shown (KWin gets the large ones after it has framed it).
foreach(wm openbox kwin)
    add_test(NAME test_resources_icon_${wm}
             COMMAND ${SCRIBALON_TEST_SESSION} ${CMAKE_CURRENT_SOURCE_DIR}/wm/run.sh --wm ${wm}
                     $<TARGET_FILE:test_resources> desktopGetsEveryIconSize)
    set_tests_properties(test_resources_icon_${wm} PROPERTIES
        SKIP_RETURN_CODE 77
        ENVIRONMENT "SCRIBALON_BIN_DIR=${SCRIBALON_BIN_DIR};SCRIBALON_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endforeach()
