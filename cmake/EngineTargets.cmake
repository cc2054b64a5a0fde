# Tests, tools and benchmarks link the plug-in's shared-code library itself
# (one engine, compiled once). The framework's modules are private to it, so
# consumers take its include folders and definitions explicitly rather than
# the modules' sources a second time.
function(k48_link_engine target)
    target_link_libraries(${target} PRIVATE K48Vorl)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:K48Vorl,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:K48Vorl,COMPILE_DEFINITIONS>)
endfunction()
