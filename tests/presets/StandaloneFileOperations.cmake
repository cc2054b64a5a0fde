# The preset browser driven end to end in the Standalone app's real window on
# a virtual X screen (load by a click, save as, rename, delete into the desktop
# trash, each checked on disk); screenshots of every step are kept in the test
# artifacts. Needs xvfb, xdotool and imagemagick (scripts/deps.sh).
if(TARGET K48Vorl_Standalone)
    add_test(NAME Browser.StandaloneFileOperationsEndToEnd
        COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/standalone_file_operations.sh"
            "$<TARGET_FILE:K48Vorl_Standalone>" "${K48_TEST_ARTIFACTS_DIR}")
    set_tests_properties(Browser.StandaloneFileOperationsEndToEnd PROPERTIES
        LABELS "gui;standalone"
        TIMEOUT 120)
endif()
