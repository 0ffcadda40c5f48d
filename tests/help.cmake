# The help tests open the compiled help file in the program's folder, and
# read the viewer's window over the accessibility bus (D-Bus).
if(TARGET test_help AND TARGET scribalon_help)
    add_dependencies(test_help scribalon_help)
    find_package(Qt6 REQUIRED COMPONENTS DBus)
    target_link_libraries(test_help PRIVATE Qt6::DBus)
endif()
