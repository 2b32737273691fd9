# Windows: what the programs need beside them at run time, laid out as windeployqt lays it out:
# Qt's DLLs, the plugins Qt loads from platforms/ and styles/, and the compiler's run-time DLLs.
# This one list serves the build, which puts the files beside its binaries so that the build
# folder runs as it is; `cmake --install` and the packages (cmake/packaging.cmake), which put
# them beside the installed program; and, through the packages' file lists, the packaging tests.
#
# tarvel_deployed_folders: the folders, relative to the program's ("." for its own);
# tarvel_deployed_<folder>: what goes there with the program, each a target or a file's path;
# tarvel_deployed_for_tests_<folder>: what only the tests load, never installed.

set(tarvel_deployed_folders .)
set(tarvel_deployed_.)
if(MINGW)
    # The run-time DLLs of the GCC that builds this tree (mingw-w64 with posix threads).
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
        endif()
        get_filename_component(path "${path}" REALPATH)
        list(APPEND tarvel_deployed_. ${path})
    endforeach()
endif()
if(TARVEL_BUILD_WINDOW)
    list(APPEND tarvel_deployed_folders platforms styles)
    list(APPEND tarvel_deployed_. Qt6::Core Qt6::Gui Qt6::Widgets)
    set(tarvel_deployed_platforms Qt6::QWindowsIntegrationPlugin)
    set(tarvel_deployed_styles Qt6::QWindowsVistaStylePlugin)
    if(TARVEL_BUILD_TESTS)
        find_package(Qt6 REQUIRED COMPONENTS Test)
        set(tarvel_deployed_for_tests_. Qt6::Test)
        set(tarvel_deployed_for_tests_platforms Qt6::QOffscreenIntegrationPlugin
            Qt6::QMinimalIntegrationPlugin)
    endif()
endif()

# The file an entry of the list stands for, as a path or a generator expression, and its name.
function(tarvel_deployed_file entry file_var name_var)
    if(TARGET ${entry})
        set(${file_var} "$<TARGET_FILE:${entry}>" PARENT_SCOPE)
        set(${name_var} "$<TARGET_FILE_NAME:${entry}>" PARENT_SCOPE)
    else()
        get_filename_component(name "${entry}" NAME)
        set(${file_var} "${entry}" PARENT_SCOPE)
        set(${name_var} "${name}" PARENT_SCOPE)
    endif()
endfunction()

# Calls COMMAND(entry folder) for each entry deployed with the program.
function(tarvel_for_each_deployed command)
    foreach(folder IN LISTS tarvel_deployed_folders)
        foreach(entry IN LISTS tarvel_deployed_${folder})
            cmake_language(CALL ${command} ${entry} ${folder})
        endforeach()
    endforeach()
endfunction()

# Installed beside the program by `cmake --install`.
function(tarvel_install_deployed entry folder)
    tarvel_deployed_file(${entry} file name)
    install(FILES "${file}" DESTINATION ${CMAKE_INSTALL_BINDIR}/${folder})
endfunction()
tarvel_for_each_deployed(tarvel_install_deployed)

# Put beside the build's binaries.
get_property(tarvel_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(tarvel_multi_config)
    set(tarvel_runtime_dir ${CMAKE_BINARY_DIR}/bin/$<CONFIG>)
else()
    set(tarvel_runtime_dir ${CMAKE_BINARY_DIR}/bin)
endif()
set(tarvel_runtime_commands)
set(tarvel_runtime_sources)
foreach(folder IN LISTS tarvel_deployed_folders)
    set(files)
    foreach(entry IN LISTS tarvel_deployed_${folder} tarvel_deployed_for_tests_${folder})
        tarvel_deployed_file(${entry} file name)
        list(APPEND files "${file}")
    endforeach()
    if(NOT files)
        continue()
    endif()
    list(APPEND tarvel_runtime_commands
         COMMAND ${CMAKE_COMMAND} -E make_directory ${tarvel_runtime_dir}/${folder}
         COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} ${tarvel_runtime_dir}/${folder})
    list(APPEND tarvel_runtime_sources ${files})
endforeach()
set(tarvel_runtime_stamp ${CMAKE_BINARY_DIR}/windows_runtime/$<CONFIG>.stamp)
add_custom_command(OUTPUT ${tarvel_runtime_stamp}
    ${tarvel_runtime_commands}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows_runtime
    COMMAND ${CMAKE_COMMAND} -E touch ${tarvel_runtime_stamp}
    DEPENDS ${tarvel_runtime_sources}
    COMMENT "Putting the run-time DLLs beside the binaries"
    VERBATIM)
add_custom_target(windows_runtime DEPENDS ${tarvel_runtime_stamp})

# Every program of the tree, the tests among them, gets the run-time with it, so building one
# target alone gives a binary that starts.
function(tarvel_give_windows_runtime directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY")
            add_dependencies(${target} windows_runtime)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        tarvel_give_windows_runtime(${subdirectory})
    endforeach()
endfunction()
