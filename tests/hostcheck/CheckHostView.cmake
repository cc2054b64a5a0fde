# Loads the built VST3 module in the VST3 host check and compares what a host
# sees with the plug-in's published identity.
# Usage: cmake -DHOSTCHECK=<program> -DMODULE=<.vst3 folder> -P CheckHostView.cmake

execute_process(COMMAND "${HOSTCHECK}" "${MODULE}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)

message("${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the host could not load the module (${result}): ${errors}")
endif()

set(expected_lines
    "name: K48 Vorl"
    "vendor: Quorvan"
    "version: 1.0.0"
    "category: Fx|Dynamics"
    "instrument: no"
    "latency: 3"
    "midi-in: no"
    "midi-out: no"
    "double-precision: yes"
    "parameters: 5"
    "layout mono: accepted"
    "layout stereo: accepted"
    "layout 5.1: accepted"
    "layout 7.1.4: accepted"
    "layout stereo-in/mono-out: refused"
    "layout 5.1-in/5.0-out: refused"
    "layout 16ch-with-lfe: accepted"
    "layout 16ch-discrete: refused")

# Parameter lines: order, names and the texts at typed values.
list(APPEND expected_lines
    "parameter 0: Drive | default 0.0 dB"
    "typed 6 -> 6.0 dB"
    "parameter 1: Flavor | default 1"
    "parameter 2: Trim | default 0.0 | at 0 0.0 | at 1 -30.0 | typed 6 -> -6.0"
    "parameter 3: Bypass | default OFF | at 0 OFF | at 1 ON | typed 6 -> ON | typed 0.7 -> ON | typed ON -> OFF"
    "parameter 4: Match | default OFF | at 0 OFF | at 1 ON")

# Trim typed as the host shows it (negated) or as a plain number: both mean
# 6 dB of attenuation, heard in what the module plays.
foreach(typed IN ITEMS "-6" "-6.0" "6" "6 dB")
    list(APPEND expected_lines "trim typed ${typed} -> -6.0 | output peak 0.4898")
endforeach()

# The one program the module publishes has a name a host can list.
list(APPEND expected_lines
    "program lists: 1"
    "program list 0: Factory Presets | 1 programs"
    "program 0.0: \"Default\""
    "program names empty: 0")

set(missing "")
foreach(line IN LISTS expected_lines)
    string(FIND "${output}" "${line}" position)
    if(position EQUAL -1)
        string(APPEND missing "\n  ${line}")
    endif()
endforeach()

if(missing)
    message(FATAL_ERROR "the host saw something else; missing:${missing}")
endif()
