# SPDX-License-Identifier: GPL-3.0-or-later
# The shell scripts keep the rules that make them hold under load.
add_test(NAME shell_pipefail COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/shell/pipefail.sh ${CMAKE_SOURCE_DIR})
