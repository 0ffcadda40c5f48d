# SPDX-License-Identifier: GPL-3.0-or-later
# The committed artwork is exactly what the generator makes: it runs into a
# temporary folder and every file is compared byte for byte. Skipped where
# the hieroglyph font is not installed.
add_test(NAME artgen_reproduces
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/artgen/reproduce.sh $<TARGET_FILE:scribalon_artgen>
                 ${CMAKE_SOURCE_DIR}/resources)
set_tests_properties(artgen_reproduces PROPERTIES SKIP_RETURN_CODE 77)
