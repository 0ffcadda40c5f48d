# SPDX-License-Identifier: GPL-3.0-or-later
# The set-up command as a user without root or sudo.
add_test(NAME setup_without_root COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/setup/run.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(setup_without_root PROPERTIES SKIP_RETURN_CODE 77)
