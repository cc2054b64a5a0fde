# Strict warnings for the project's own code only. The framework's module
# sources compile inside the plug-in target, so the flags go on our files.
# Shadowing is checked among locals only: the framework's base classes carry many
# private members whose names are natural for locals in derived classes.
set(K48_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Woverloaded-virtual -Wcast-align -Wunused -Wnull-dereference -Wdouble-promotion
    -Wformat=2 -Wimplicit-fallthrough)
# GCC 12 reports the framework's ListenerList iterator (inlined into our code)
# as a dangling pointer; it is a known false positive of that compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    list(APPEND K48_WARNING_FLAGS -Wno-dangling-pointer)
endif()
option(K48_WARNINGS_AS_ERRORS "Treat warnings in the project's own code as errors" ON)
if(K48_WARNINGS_AS_ERRORS)
    list(APPEND K48_WARNING_FLAGS -Werror)
endif()

# The framework's headers are not held to these flags: its module folder is
# searched as a system folder for our files.
function(k48_framework_as_system out)
    if(JUCE_MODULES_DIR)
        set(${out} -isystem "${JUCE_MODULES_DIR}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

function(k48_project_warnings target)
    if(NOT MSVC)
        k48_framework_as_system(system_flags)
        target_compile_options(${target} PRIVATE ${system_flags} ${K48_WARNING_FLAGS})
    endif()
endfunction()

function(k48_source_warnings)
    if(NOT MSVC)
        k48_framework_as_system(system_flags)
        set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${system_flags};${K48_WARNING_FLAGS}")
    endif()
endfunction()
