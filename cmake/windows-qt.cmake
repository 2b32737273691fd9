# The toolchain of the Windows cross-build (the "windows" preset): Qt's own toolchain file from
# the Qt for Windows that scripts/windows-qt.sh caches, loading this tree's mingw-w64 toolchain,
# as that Qt's bin/qt-cmake would with QT_CHAINLOAD_TOOLCHAIN_FILE. The cache is looked for where
# the script puts it: TARVEL_CACHE_DIR, else XDG_CACHE_HOME/tarvel-panel, else
# ~/.cache/tarvel-panel.
if(NOT "$ENV{TARVEL_CACHE_DIR}" STREQUAL "")
    set(tarvel_cache "$ENV{TARVEL_CACHE_DIR}")
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(tarvel_cache "$ENV{XDG_CACHE_HOME}/tarvel-panel")
else()
    set(tarvel_cache "$ENV{HOME}/.cache/tarvel-panel")
endif()
set(tarvel_windows_qt "${tarvel_cache}/qt-6.4.2-mingw-w64-x86_64")
if(NOT EXISTS "${tarvel_windows_qt}/lib/cmake/Qt6/qt.toolchain.cmake")
    message(FATAL_ERROR "No Qt for Windows in ${tarvel_windows_qt}: scripts/windows-qt.sh builds "
                        "it there")
endif()
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
include("${tarvel_windows_qt}/lib/cmake/Qt6/qt.toolchain.cmake")
