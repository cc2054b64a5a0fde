# Use ccache when the machine has it; rebuilding the framework's modules in
# several build folders is then nearly free.
find_program(K48_CCACHE ccache)
if(K48_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_C_COMPILER_LAUNCHER "${K48_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${K48_CCACHE}")
endif()
