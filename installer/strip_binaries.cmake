# Run by CPack once a package's files are staged: strips from every DLL and program the symbols
# that Windows never reads (the exports stay), which more than halves the packages.
file(GLOB_RECURSE binaries "${CPACK_TEMPORARY_DIRECTORY}/*.dll"
     "${CPACK_TEMPORARY_DIRECTORY}/*.exe")
foreach(binary IN LISTS binaries)
    execute_process(COMMAND "${CPACK_TARVEL_STRIP}" --strip-unneeded "${binary}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
