# The Standalone app opens the editor in a real window on a virtual X screen;
# the screenshot is kept in the test artifacts. Needs xvfb, x11-apps and
# imagemagick (scripts/deps.sh).
if(TARGET K48Vorl_Standalone)
    add_test(NAME Editor.StandaloneWindowScreenshot
        COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/standalone_screenshot.sh"
            "$<TARGET_FILE:K48Vorl_Standalone>" "${K48_TEST_ARTIFACTS_DIR}")
    set_tests_properties(Editor.StandaloneWindowScreenshot PROPERTIES
        LABELS "gui;standalone"
        TIMEOUT 120)
endif()
