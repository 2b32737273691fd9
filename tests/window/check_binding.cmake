# The program must name libZELTIX.so as needed at load time and find it through RUNPATH,
# which, unlike RPATH, lets LD_LIBRARY_PATH put another library of that name first.
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
if(NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[libZELTIX\\.so\\]")
    message(FATAL_ERROR "${PROGRAM} does not bind libZELTIX.so at load time:\n${dynamic}")
endif()
if(NOT dynamic MATCHES "\\(RUNPATH\\)" OR dynamic MATCHES "\\(RPATH\\)")
    message(FATAL_ERROR "${PROGRAM} must find its driver through RUNPATH, not RPATH:\n${dynamic}")
endif()
