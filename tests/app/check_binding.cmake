# The program must bind the ZELTIX library at load time, so that the system's loader looks for it
# where a board maker's would be. A Windows program imports ZELTIX.dll, which Windows looks for
# beside the program first and then on the system's search path. A Linux program needs
# libZELTIX.so and finds it through RUNPATH, which, unlike RPATH, lets LD_LIBRARY_PATH put
# another library of that name first.
#   cmake -DOBJDUMP=objdump -DPROGRAM=program -P check_binding.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} failed on ${PROGRAM}")
endif()
if(headers MATCHES "file format pei-")
    if(NOT headers MATCHES "DLL Name: ZELTIX\\.dll\n")
        message(FATAL_ERROR "${PROGRAM} does not import ZELTIX.dll at load time")
    endif()
else()
    if(NOT headers MATCHES "\n +NEEDED +libZELTIX\\.so\n")
        message(FATAL_ERROR "${PROGRAM} does not bind libZELTIX.so at load time:\n${headers}")
    endif()
    if(NOT headers MATCHES "\n +RUNPATH " OR headers MATCHES "\n +RPATH ")
        message(FATAL_ERROR "${PROGRAM} must find its driver through RUNPATH, not RPATH:\n"
                            "${headers}")
    endif()
endif()
