# SPDX-License-Identifier: GPL-3.0-or-later
# The include arrows between the rooms of platform/ go one way.
add_test(NAME rooms COMMAND ${CMAKE_SOURCE_DIR}/scripts/rooms.sh --check)
