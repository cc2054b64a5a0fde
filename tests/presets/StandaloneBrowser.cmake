# The preset browser in the Standalone app's real window on a virtual X
# screen, driven by xdotool; screenshots are kept in the test artifacts.
# Needs xvfb, imagemagick and xdotool (scripts/deps.sh).
if(TARGET K48Vorl_Standalone)
    add_test(NAME Browser.StandaloneTitleOpensAndClosesTheBrowser
        COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/standalone_browser.sh"
            "$<TARGET_FILE:K48Vorl_Standalone>" "${K48_TEST_ARTIFACTS_DIR}")
    set_tests_properties(Browser.StandaloneTitleOpensAndClosesTheBrowser PROPERTIES
        LABELS "gui;standalone"
        TIMEOUT 120)
endif()
