# Windows: the DLLs the binaries need at run time, put beside them in the build folder as
# windeployqt lays them out (Qt's DLLs, platforms/, styles/, and the compiler's run-time), so
# the build folder runs as it is, and installed beside the program.

include(GNUInstallDirs)

get_property(tarvel_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(tarvel_multi_config)
    set(tarvel_runtime_dir ${CMAKE_BINARY_DIR}/bin/$<CONFIG>)
else()
    set(tarvel_runtime_dir ${CMAKE_BINARY_DIR}/bin)
endif()

# The run-time DLLs of the GCC that builds this tree (mingw-w64 with posix threads).
set(tarvel_compiler_runtime)
if(MINGW)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
        endif()
        list(APPEND tarvel_compiler_runtime ${path})
    endforeach()
endif()

# folder -> files, relative to the program's folder.
set(tarvel_runtime_folders .)
set(tarvel_runtime_files_. ${tarvel_compiler_runtime})
if(TARVEL_BUILD_WINDOW)
    list(APPEND tarvel_runtime_files_. $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui>
         $<TARGET_FILE:Qt6::Widgets>)
    list(APPEND tarvel_runtime_folders platforms styles)
    set(tarvel_runtime_files_platforms $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>)
    set(tarvel_runtime_files_styles $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)

    install(FILES ${tarvel_runtime_files_.} DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${tarvel_runtime_files_platforms}
            DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
    install(FILES ${tarvel_runtime_files_styles} DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)

    if(TARVEL_BUILD_TESTS)
        # Only the tests need these; they are not installed.
        find_package(Qt6 REQUIRED COMPONENTS Test)
        list(APPEND tarvel_runtime_files_. $<TARGET_FILE:Qt6::Test>)
        list(APPEND tarvel_runtime_files_platforms
             $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin>
             $<TARGET_FILE:Qt6::QMinimalIntegrationPlugin>)
    endif()
elseif(MINGW)
    install(FILES ${tarvel_runtime_files_.} DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(tarvel_runtime_commands)
set(tarvel_runtime_sources)
foreach(folder IN LISTS tarvel_runtime_folders)
    if(NOT tarvel_runtime_files_${folder})
        continue()
    endif()
    list(APPEND tarvel_runtime_commands
         COMMAND ${CMAKE_COMMAND} -E make_directory ${tarvel_runtime_dir}/${folder}
         COMMAND ${CMAKE_COMMAND} -E copy_if_different ${tarvel_runtime_files_${folder}}
                 ${tarvel_runtime_dir}/${folder})
    list(APPEND tarvel_runtime_sources ${tarvel_runtime_files_${folder}})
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
