# zeltix-sim on the platform's default state location, named by nothing but the platform: a
# command that sets something says nothing, and show then reads back what it set.
#   cmake -DTOOL=zeltix-sim [-DEMULATOR=wine] -P tool_on_the_default_state.cmake

# Runs the tool with the given arguments; fails unless it succeeds with stdout matching.
function(expect_tool output_regex)
    execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARGN}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(JOIN " " command zeltix-sim ${ARGN})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${command}: status ${status}\n${err}")
    endif()
    if(NOT out MATCHES "${output_regex}")
        message(FATAL_ERROR "${command} printed, unlike \"${output_regex}\":\n${out}")
    endif()
endfunction()

expect_tool("^$" boards 2)
# Windows ends its lines with CR LF.
expect_tool("^State file: [^\n]+\nBoards: 2\r?\n" show)
expect_tool("^$" reset)
expect_tool("^State file: [^\n]+\nBoards: 1\r?\n")
