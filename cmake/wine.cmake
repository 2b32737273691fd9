# The Windows build runs what it builds under Wine through a wrapper made here, its
# CMAKE_CROSSCOMPILING_EMULATOR, which gives Wine this build's own prefix and settings. So ctest in
# the build folder runs the same by hand as from test.sh, and never uses the user's own prefix.
find_program(WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)

# The prefix the tests share, made afresh by the wine.prefix test of every run, and beside it the
# copies that Wine sessions of their own work in.
set(TARVEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine/prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine.sh.in ${CMAKE_BINARY_DIR}/wine/wine @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine/wine)
