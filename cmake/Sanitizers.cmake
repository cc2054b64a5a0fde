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
