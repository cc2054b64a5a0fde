# K48_SANITIZE=thread|address|undefined builds everything with that sanitizer.
set(K48_SANITIZE "" CACHE STRING "Sanitizer to build with: thread, address, undefined or empty")
if(K48_SANITIZE)
    add_compile_options(-fsanitize=${K48_SANITIZE} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${K48_SANITIZE})
endif()
