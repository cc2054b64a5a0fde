# Names in the Standalone app's real window on a virtual X screen: a name with
# dots saved whole (and Ctrl+S under the name panel saving nothing), Japanese
# folder and preset names drawn in the tree and the list; screenshots are kept
# in the test artifacts. Needs xvfb, xdotool, imagemagick and a font with
# Japanese glyphs (scripts/deps.sh).
if(TARGET K48Vorl_Standalone)
    add_test(NAME Browser.StandaloneNamesKeepTheirDotsAndJapaneseShows
        COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/standalone_names.sh"
            "$<TARGET_FILE:K48Vorl_Standalone>" "${K48_TEST_ARTIFACTS_DIR}")
    set_tests_properties(Browser.StandaloneNamesKeepTheirDotsAndJapaneseShows PROPERTIES
        LABELS "gui;standalone"
        TIMEOUT 120)
endif()
