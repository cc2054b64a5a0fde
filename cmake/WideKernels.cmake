# The signal path's wide kernels (files named *Avx2.cpp) are the only code
# built for AVX2 with FMA; the processor picks them at run time, so the rest of
# the module keeps the baseline instruction set and runs on any x86-64.
function(k48_wide_kernels)
    # Elsewhere the files compile to stubs that are never called.
    if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64")
        return()
    endif()
    foreach(source IN LISTS ARGN)
        if(source MATCHES "Avx2\\.cpp$")
            if(MSVC)
                set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_OPTIONS /arch:AVX2)
            else()
                set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_OPTIONS -mavx2 -mfma)
            endif()
        endif()
    endforeach()
endfunction()
