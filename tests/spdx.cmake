# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of ours names its licence in its first lines.
add_test(NAME spdx COMMAND ${CMAKE_SOURCE_DIR}/scripts/spdx.sh --check)
