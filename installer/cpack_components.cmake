# Read by CPack once for each package it makes: which components that package holds.
if(CPACK_GENERATOR STREQUAL "ZIP")
    # The program at the top, and the simulated copy in a folder of its own, in one archive.
    set(CPACK_COMPONENTS_ALL program zip_simulated_board)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
    # The installer places the stand-in itself, beside the program or in the simulated copy.
    set(CPACK_COMPONENTS_ALL program simulated_board)
endif()
