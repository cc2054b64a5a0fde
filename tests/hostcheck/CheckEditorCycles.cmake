# Opens, resizes and closes the plug-in's editor many times through the VST3
# host, then destroys the instance right after the last close. The module is
# built with the framework's leak detector and logged assertions, so a leak or
# a misuse shows up in what the host process prints.
# Usage: cmake -DHOSTCHECK=<program> -DMODULE=<.vst3 folder> -DCYCLES=<n> -P CheckEditorCycles.cmake

execute_process(COMMAND "${HOSTCHECK}" --editor-cycles "${CYCLES}" "${MODULE}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 240)

message("${output}")
message("${errors}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the host failed (${result})")
endif()

string(FIND "${output}" "editor cycles: ${CYCLES} done" done)
if(done EQUAL -1)
    message(FATAL_ERROR "the editor cycles did not finish")
endif()

foreach(sign IN ITEMS "Leaked objects" "Dangling pointer" "JUCE Assertion failure")
    string(FIND "${output}${errors}" "${sign}" found)
    if(NOT found EQUAL -1)
        message(FATAL_ERROR "the host process reported: ${sign}")
    endif()
endforeach()
