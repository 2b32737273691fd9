# Fails when a CTest name of the build carries more than its case: GoogleTest's dump of a
# parameter (which holds pointers, so it changes from build to build) or any comment or space.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD} -C ${CONFIG} -N
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "ctest -N failed:\n${listing}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" entries "${listing}")
if(NOT entries)
    message(FATAL_ERROR "ctest -N lists no tests:\n${listing}")
endif()
set(unreadable)
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${entry}")
    if(name MATCHES "[ #<]|GetParam")
        string(APPEND unreadable "  ${name}\n")
    endif()
endforeach()
if(unreadable)
    message(FATAL_ERROR "these test names carry more than their case; give the suite a name "
                        "generator and its parameter a PrintTo:\n${unreadable}")
endif()
