# The Linux build's end-to-end test, driving tarvel-panel.exe and zeltix-sim.exe under Wine in
# a Wine session of its own; the screenshot it takes is then checked for whole captions by
# the Windows build's own caption check, which sees the fonts the program saw.
add_test(NAME e2e.panel_under_wine
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/wine/wine_session.sh ${TARVEL_WINE_PREFIX}
            ${TARVEL_LINUX_END_TO_END_TEST})
set_tests_properties(e2e.panel_under_wine PROPERTIES
    ENVIRONMENT
        "E2E_PANEL_COMMAND=${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:tarvel-panel>;E2E_SIM_COMMAND=${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:zeltix-sim>;E2E_SCREENSHOT=${CMAKE_CURRENT_BINARY_DIR}/panel.png;QT_QPA_PLATFORM=xcb"
    TIMEOUT 300
    # Made by the Linux build, which has to be built first.
    REQUIRED_FILES ${TARVEL_LINUX_END_TO_END_TEST}
    FIXTURES_SETUP wine_panel_screenshot
)
tarvel_runs_in_wine_prefix(e2e.panel_under_wine)
add_window_run(e2e.screenshot_shows_whole_captions tst_caption_ink
               TARVEL_CAPTION_SCREENSHOT=Z:${CMAKE_CURRENT_BINARY_DIR}/panel.png)
set_property(TEST e2e.screenshot_shows_whole_captions APPEND PROPERTY
    FIXTURES_REQUIRED wine_panel_screenshot)
