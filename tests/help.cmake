# SPDX-License-Identifier: GPL-3.0-or-later
# The help tests open the compiled help file in the program's folder.
if(TARGET test_help AND TARGET scribalon_help)
    add_dependencies(test_help scribalon_help)
endif()
