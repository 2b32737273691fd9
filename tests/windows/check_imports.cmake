# The program must bind ZELTIX.dll at load time, through the import library, so that Windows
# looks for the DLL beside the program first and then on the system's search path.
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} failed on ${PROGRAM}")
endif()
if(NOT headers MATCHES "DLL Name: ZELTIX\\.dll")
    message(FATAL_ERROR "${PROGRAM} does not bind ZELTIX.dll at load time")
endif()
