# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end lifecycle tests once more, under a real window manager
# (openbox) on an X server of their own: frames, decorations, taskbar
# entries, owned windows above their owners, closing by Esc and close box.
add_test(NAME test_lifecycle_openbox
         COMMAND ${SCRIBALON_TEST_SESSION} ${CMAKE_CURRENT_SOURCE_DIR}/wm/run.sh
                 $<TARGET_FILE:test_lifecycle>)
set_tests_properties(test_lifecycle_openbox PROPERTIES
    SKIP_RETURN_CODE 77
    ENVIRONMENT "SCRIBALON_BIN_DIR=${SCRIBALON_BIN_DIR};SCRIBALON_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
