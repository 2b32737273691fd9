# A build for the board maker's library, which has no simulated board: it compiles nothing of
# the simulated board, and builds and installs neither the stand-in nor zeltix-sim, which would
# have nothing to steer.
#   cmake -DSOURCE=TREE -DWORK=DIR -DGENERATOR=NAME -DMAKER_LIBRARY=libZELTIX.so
#         -P without_the_stand_in.cmake
file(REMOVE_RECURSE ${WORK})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(failed)
        string(JOIN " " command ${ARGN})
        message(FATAL_ERROR "${command} failed:\n${out}")
    endif()
endfunction()

# The window needs nothing of the driver's, so it is left out to keep this quick.
run(${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CONFIGURATION_TYPES=Release -DTARVEL_USE_STAND_IN=OFF -DTARVEL_BUILD_WINDOW=OFF
    -DTARVEL_BUILD_TESTS=OFF -DZELTIX_LIBRARY=${MAKER_LIBRARY})
run(${CMAKE_COMMAND} --build ${WORK}/build --config Release)
run(${CMAKE_COMMAND} --install ${WORK}/build --config Release --prefix ${WORK}/prefix)

file(GLOB_RECURSE simulated_board_objects LIST_DIRECTORIES false ${WORK}/build/sim/*.o
     ${WORK}/build/sim/*.obj)
if(simulated_board_objects)
    string(JOIN "\n  " objects ${simulated_board_objects})
    message(FATAL_ERROR "made without the stand-in, yet compiled:\n  ${objects}")
endif()

file(GLOB_RECURSE built LIST_DIRECTORIES false ${WORK}/build/bin/* ${WORK}/build/lib/*)
file(GLOB_RECURSE installed LIST_DIRECTORIES false ${WORK}/prefix/*)
foreach(file IN LISTS built installed)
    get_filename_component(name ${file} NAME)
    if(name MATCHES "^zeltix-sim|ZELTIX")
        message(FATAL_ERROR "made without the stand-in: ${file}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
