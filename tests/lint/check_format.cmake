# Fails when any C++ file of the listed folders differs from what clang-format makes of it.
set(files)
foreach(dir IN LISTS DIRS)
    file(GLOB_RECURSE found ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
    list(APPEND files ${found})
endforeach()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
    WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "clang-format finds files out of format; run clang-format -i on them")
endif()
