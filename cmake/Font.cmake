# The interface's typeface, VT323 (SIL Open Font License 1.1), taken from its
# npm package at configure time, checked against its known hash and compiled
# into the engine as binary data: FontData::VT323Regular_ttf in FontData.h.
# A build folder that already holds the checked file never asks npm again.

set(K48_FONT_PACKAGE "@expo-google-fonts/vt323@0.4.1")
set(K48_FONT_MEMBER "package/400Regular/VT323_400Regular.ttf")
set(K48_FONT_SHA256 "cee34b1d391e4b77b07b514f2c9c98fb2f60b49d4936fde107d212cceac5e012")
set(K48_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")
set(K48_FONT_FILE "${K48_FONT_DIR}/VT323-Regular.ttf")

function(k48_file_has_hash file expected out)
    set(${out} FALSE PARENT_SCOPE)
    if(EXISTS "${file}")
        file(SHA256 "${file}" actual)
        if(actual STREQUAL expected)
            set(${out} TRUE PARENT_SCOPE)
        endif()
    endif()
endfunction()

k48_file_has_hash("${K48_FONT_FILE}" "${K48_FONT_SHA256}" k48_font_ready)

if(NOT k48_font_ready)
    find_program(K48_NPM_EXECUTABLE npm)
    if(NOT K48_NPM_EXECUTABLE)
        message(FATAL_ERROR "npm is needed once to fetch the VT323 font (${K48_FONT_PACKAGE}).")
    endif()

    set(download_dir "${K48_FONT_DIR}/download")
    file(REMOVE_RECURSE "${download_dir}")
    file(MAKE_DIRECTORY "${download_dir}")

    message(STATUS "Fetching the VT323 font: npm pack ${K48_FONT_PACKAGE}")
    execute_process(
        COMMAND "${K48_NPM_EXECUTABLE}" pack "${K48_FONT_PACKAGE}" --silent --ignore-scripts
        WORKING_DIRECTORY "${download_dir}"
        RESULT_VARIABLE npm_result
        OUTPUT_VARIABLE npm_output
        ERROR_VARIABLE npm_error)
    file(GLOB tarballs "${download_dir}/*.tgz")
    if(NOT npm_result EQUAL 0 OR NOT tarballs)
        message(FATAL_ERROR "npm pack ${K48_FONT_PACKAGE} failed (${npm_result}):\n${npm_output}${npm_error}")
    endif()
    list(GET tarballs 0 tarball)

    file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${download_dir}/extract"
        PATTERNS "${K48_FONT_MEMBER}")
    set(extracted "${download_dir}/extract/${K48_FONT_MEMBER}")
    if(NOT EXISTS "${extracted}")
        message(FATAL_ERROR "${K48_FONT_PACKAGE} holds no ${K48_FONT_MEMBER}.")
    endif()

    file(SHA256 "${extracted}" font_hash)
    if(NOT font_hash STREQUAL K48_FONT_SHA256)
        message(FATAL_ERROR "VT323 font from ${K48_FONT_PACKAGE} has SHA-256 ${font_hash}, "
            "expected ${K48_FONT_SHA256}. Refusing to build with it.")
    endif()

    file(COPY_FILE "${extracted}" "${K48_FONT_FILE}")
    file(REMOVE_RECURSE "${download_dir}")
endif()

juce_add_binary_data(k48_fonts
    HEADER_NAME FontData.h
    NAMESPACE FontData
    SOURCES "${K48_FONT_FILE}")
