# Runs a Qt Test program for Windows under Wine, in a Wine session of its own whose windows are
# managed, as users have them, on a virtual display with no window manager; shows its log,
# which Wine does not pass on, and fails when it fails.
#   cmake -DSESSION=wine_session.sh -DWINE=wine -DPROGRAM=test.exe -DLOG=FILE -P managed_under_wine.cmake
execute_process(COMMAND sh ${SESSION} ${WINE} ${PROGRAM} -o Z:${LOG},txt RESULT_VARIABLE status)
if(EXISTS ${LOG})
    file(READ ${LOG} log)
    message("${log}")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed under Wine with its windows managed: ${status}")
endif()
