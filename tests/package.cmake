# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package end to end: built by CPack from this build folder,
# installed into the machine with apt-get, started from its desktop entry on
# the test command's X server, and removed again. Needs root or passwordless
# sudo; skipped otherwise.
add_test(NAME package COMMAND ${SCRIBALON_TEST_SESSION} ${CMAKE_CURRENT_SOURCE_DIR}/package/run.sh
                              ${CMAKE_BINARY_DIR})
set_tests_properties(package PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE TIMEOUT 300)

# The manual page against the program's --help.
add_test(NAME manpage COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/manpage.sh
         ${CMAKE_BINARY_DIR}/dist/scribalon.1 $<TARGET_FILE:scribalon>)

# The desktop entry and the AppStream metainfo, as the desktop's tools read them.
set(dist ${CMAKE_SOURCE_DIR}/dist)
add_test(NAME desktop_entry COMMAND desktop-file-validate ${dist}/org.scribalon.Scribalon.desktop)
add_test(NAME appstream_metainfo
    COMMAND appstreamcli validate --no-net ${dist}/org.scribalon.Scribalon.metainfo.xml)

# The desktop entry, the AppStream data and the program agree on one name.
add_test(NAME desktop_files COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/desktopfiles.sh ${CMAKE_SOURCE_DIR})
