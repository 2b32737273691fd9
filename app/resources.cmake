# The Windows resource file: icon and version information, made from the project's version.
set(TARVEL_APP_DIR ${CMAKE_CURRENT_LIST_DIR})
configure_file(${TARVEL_APP_DIR}/tarvel-panel.rc.in ${CMAKE_CURRENT_BINARY_DIR}/tarvel-panel.rc
               @ONLY)
set(TARVEL_PANEL_RESOURCES ${CMAKE_CURRENT_BINARY_DIR}/tarvel-panel.rc)
