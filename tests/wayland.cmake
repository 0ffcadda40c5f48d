# SPDX-License-Identifier: GPL-3.0-or-later
# The editor as a native Wayland client on weston, inside the test X server.
add_test(NAME wayland COMMAND ${SCRIBALON_TEST_SESSION} ${CMAKE_CURRENT_SOURCE_DIR}/wayland/run.sh
                              $<TARGET_FILE:scribalon>)
set_tests_properties(wayland PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
