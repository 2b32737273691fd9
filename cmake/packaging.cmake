# The Windows packages, made by CPack from a Windows build (the mingw-w64 cross-build here):
#   cpack -G "NSIS;ZIP"        in the build folder
# gives tarvel-panel-<version>-win64.exe, a 64-bit installer, and tarvel-panel-<version>-win64.zip.
#
# Windows binds a ZELTIX.dll beside the program before the board maker's in the system folder,
# so the stand-in is kept out of the program's folder wherever the maker's may be:
# - The installer's optional component "Simulated board" holds the stand-in ZELTIX.dll and
#   zeltix-sim.exe. On a machine without the maker's DLL it is ticked and goes beside the
#   program; with the maker's DLL it starts unticked, and if ticked goes into a folder of its
#   own, "Simulated board", with a copy of the program and a Start-menu entry of its own.
# - The ZIP cannot look, so it always has that layout: the program at the top, binding the
#   maker's DLL, and the simulated copy in "Simulated board".
#
# Nothing here is part of a plain build or install: every rule belongs to a package component
# and is left out of `cmake --install`.
if(NOT WIN32 OR NOT TARVEL_BUILD_WINDOW)
    return()
endif()
if(NOT TARVEL_USE_STAND_IN)
    message(STATUS "No Windows packages: they are made from the build with the stand-in, and "
                   "choose the driver on the user's machine")
    return()
endif()

set(TARVEL_SIMULATED_FOLDER "Simulated board")

# What the program's folder holds, relative to it: the program, and what the build deploys beside
# it (cmake/windows-runtime.cmake, included before this file). The uninstaller's file lists and
# the packaging tests' are made from the same list, so it removes exactly what was installed.
#
# Adds one file to the program's folder, in FOLDER below it: ENTRY is a target or a file's path.
function(tarvel_package_program_file entry)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "")
    tarvel_deployed_file(${entry} source name)
    set(destination .)
    set(relative "${name}")
    if(arg_FOLDER AND NOT arg_FOLDER STREQUAL ".")
        set(destination "${arg_FOLDER}")
        set(relative "${arg_FOLDER}\\${name}")
        set_property(GLOBAL APPEND PROPERTY tarvel_program_folders "${arg_FOLDER}")
    endif()
    install(PROGRAMS "${source}" DESTINATION "${destination}"
            COMPONENT program EXCLUDE_FROM_ALL)
    install(PROGRAMS "${source}" DESTINATION "${TARVEL_SIMULATED_FOLDER}/${destination}"
            COMPONENT zip_simulated_board EXCLUDE_FROM_ALL)
    set_property(GLOBAL APPEND PROPERTY tarvel_program_files "${relative}")
endfunction()
function(tarvel_package_deployed entry folder)
    tarvel_package_program_file(${entry} FOLDER ${folder})
endfunction()

tarvel_package_program_file(tarvel-panel)
tarvel_for_each_deployed(tarvel_package_deployed)
get_property(tarvel_program_files GLOBAL PROPERTY tarvel_program_files)
get_property(tarvel_program_folders GLOBAL PROPERTY tarvel_program_folders)
list(REMOVE_DUPLICATES tarvel_program_folders)

# The stand-in: beside the program (the installer decides) or in the simulated copy's folder.
set(tarvel_stand_in_files "$<TARGET_FILE_NAME:ZELTIX>" "$<TARGET_FILE_NAME:zeltix-sim>")
install(PROGRAMS "$<TARGET_FILE:ZELTIX>" "$<TARGET_FILE:zeltix-sim>" DESTINATION .
        COMPONENT simulated_board EXCLUDE_FROM_ALL)
install(PROGRAMS "$<TARGET_FILE:ZELTIX>" "$<TARGET_FILE:zeltix-sim>"
        DESTINATION "${TARVEL_SIMULATED_FOLDER}" COMPONENT zip_simulated_board EXCLUDE_FROM_ALL)

# The installer script's file lists, as NSIS macros that apply a macro to each entry.
function(tarvel_nsis_list name)
    set(text "!macro ${name} MACRO\n")
    foreach(entry IN LISTS ARGN)
        string(APPEND text "  !insertmacro \${MACRO} \"${entry}\"\n")
    endforeach()
    string(APPEND text "!macroend\n")
    set(tarvel_nsis_lists "${tarvel_nsis_lists}${text}" PARENT_SCOPE)
endfunction()
set(tarvel_nsis_lists "; Made by cmake/packaging.cmake: what the packages put in each folder.\n")
tarvel_nsis_list(ForEachProgramFile ${tarvel_program_files})
tarvel_nsis_list(ForEachProgramFolder ${tarvel_program_folders})
tarvel_nsis_list(ForEachStandInFile ${tarvel_stand_in_files})
set(TARVEL_NSIS_LISTS ${CMAKE_BINARY_DIR}/installer/file_lists.nsh)
file(GENERATE OUTPUT ${TARVEL_NSIS_LISTS} CONTENT "${tarvel_nsis_lists}")

# The same lists for the packaging tests: a path a line, relative to the folder.
function(tarvel_test_list file)
    string(REPLACE "\\" "/" paths "${ARGN}")
    list(JOIN paths "\n" text)
    file(GENERATE OUTPUT ${file} CONTENT "${text}\n")
endfunction()
set(TARVEL_PROGRAM_FILES_LIST ${CMAKE_BINARY_DIR}/installer/program_files.txt)
set(TARVEL_STAND_IN_FILES_LIST ${CMAKE_BINARY_DIR}/installer/stand_in_files.txt)
tarvel_test_list(${TARVEL_PROGRAM_FILES_LIST} ${tarvel_program_files})
tarvel_test_list(${TARVEL_STAND_IN_FILES_LIST} ${tarvel_stand_in_files})

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME tarvel-panel)
set(CPACK_PACKAGE_VENDOR "Tarvel Family test panel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sample and test panel for Tarvel Family digital I/O boards")
set(CPACK_PACKAGE_FILE_NAME tarvel-panel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tarvel Family Test Panel")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tarvel Family Test Panel")
set(CPACK_NSIS_DISPLAY_NAME "Tarvel Family Test Panel")
set(CPACK_NSIS_PACKAGE_NAME "Tarvel Family Test Panel")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/app/tarvel-panel.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/app/tarvel-panel.ico)
# The installer's own script replaces CPack's default one.
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/installer)
# Read by that script.
set(CPACK_TARVEL_NSIS_LISTS ${TARVEL_NSIS_LISTS})
set(CPACK_TARVEL_SIMULATED_FOLDER "${TARVEL_SIMULATED_FOLDER}")
if(CMAKE_STRIP)
    set(CPACK_TARVEL_STRIP ${CMAKE_STRIP})
    set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/installer/strip_binaries.cmake)
endif()
# Which components each package holds.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/installer/cpack_components.cmake)
set(CPACK_COMPONENTS_ALL program simulated_board)
include(CPack)
