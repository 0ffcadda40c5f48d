# The Debian package end to end: built by CPack from this build folder,
# installed into the machine with apt-get, started from its desktop entry on
# the test command's X server, and removed again. Needs root or passwordless
# sudo; skipped otherwise.
add_test(NAME package COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/run.sh ${CMAKE_BINARY_DIR})
set_tests_properties(package PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE TIMEOUT 300)
