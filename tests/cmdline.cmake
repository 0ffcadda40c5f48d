# SPDX-License-Identifier: GPL-3.0-or-later
# The command line of the real program: --help, --version, usage errors and
# the message when no display can be reached.
add_test(NAME cmdline COMMAND ${SCRIBALON_TEST_SESSION} ${CMAKE_CURRENT_SOURCE_DIR}/cmdline/run.sh
                              $<TARGET_FILE:scribalon>)
