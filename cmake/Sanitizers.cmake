# K48_SANITIZE=thread|address|undefined (or a list such as address,undefined)
# builds everything with those sanitizers. GCC's "undefined" group leaves out
# float-cast-overflow (a double too large for a float, or a NaN cast to int),
# so it is named on its own whenever "undefined" is asked for.
set(K48_SANITIZE "" CACHE STRING "Sanitizers to build with: thread, address, undefined, address,undefined or empty")
if(K48_SANITIZE)
    set(k48_sanitize_flags -fsanitize=${K48_SANITIZE})
    if(K48_SANITIZE MATCHES "undefined")
        list(APPEND k48_sanitize_flags -fsanitize=float-cast-overflow)
    endif()
    add_compile_options(${k48_sanitize_flags} -fno-omit-frame-pointer -g)
    add_link_options(${k48_sanitize_flags})
endif()
# GCC's instrumentation makes it see uninitialised values in the standard
# library's own inlined code (std::function inside std::regex); the plain
# builds keep the warning.
if(K48_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND K48_WARNING_FLAGS -Wno-maybe-uninitialized)
endif()

# K48_FUZZ=ON (Clang only) builds the libFuzzer target of the state bytes,
# with everything instrumented for it and checked by AddressSanitizer and
# UndefinedBehaviorSanitizer. Not part of the test suite: scripts/fuzz.sh
# runs it for as long as a developer likes.
option(K48_FUZZ "Build the libFuzzer target of the state bytes (Clang)" OFF)
if(K48_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "K48_FUZZ needs Clang (libFuzzer): configure with CXX=clang++-14")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fsanitize=float-cast-overflow
        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()
