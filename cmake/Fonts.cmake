# The bitmap fonts of the text cells, converted at build time from the
# console fonts of Debian's console-setup-linux package.
#
#   hoofbeat_add_fonts(TARGET_NAME)
#
# builds tools/psf2cpp, unpacks Lat15-VGA8 and Lat15-VGA14, turns each into a
# C++ source and collects the sources in the static library TARGET_NAME,
# which exposes machine/font.h.

# Script mode, run by the build rule below: unpack FONT_GZ into FONT_PSF.
# Going through a temporary file leaves no half-written font on failure.
if(CMAKE_SCRIPT_MODE_FILE)
    execute_process(
        COMMAND "${GZIP}" -dc "${FONT_GZ}"
        OUTPUT_FILE "${FONT_PSF}.part"
        RESULT_VARIABLE gzip_status)
    if(NOT gzip_status EQUAL 0)
        file(REMOVE "${FONT_PSF}.part")
        message(FATAL_ERROR "gzip -dc ${FONT_GZ} failed: ${gzip_status}")
    endif()
    file(RENAME "${FONT_PSF}.part" "${FONT_PSF}")
    return()
endif()

set(HOOFBEAT_CONSOLE_FONT_DIR "/usr/share/consolefonts"
    CACHE PATH "Folder of the console fonts (Debian package console-setup-linux)")

function(hoofbeat_add_fonts TARGET_NAME)
    set(project_root "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..")
    set(this_file "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/fonts")
    file(MAKE_DIRECTORY "${out_dir}")

    find_program(HOOFBEAT_GZIP gzip)
    if(NOT HOOFBEAT_GZIP)
        message(FATAL_ERROR "gzip is needed to unpack the console fonts")
    endif()

    if(NOT TARGET psf2cpp)
        add_executable(psf2cpp "${project_root}/tools/psf2cpp.cpp")
        target_compile_features(psf2cpp PRIVATE cxx_std_20)
        target_include_directories(psf2cpp PRIVATE "${project_root}/src")
        if(EMSCRIPTEN)
            # Run by node at build time, on the real files.
            target_link_options(psf2cpp PRIVATE -sNODERAWFS -sENVIRONMENT=node)
        endif()
    endif()

    # font file name : symbol in hoofbeat::font_data (see machine/font.h)
    set(fonts "Lat15-VGA8:cell8x8" "Lat15-VGA14:cell8x14")
    set(sources "")
    foreach(entry IN LISTS fonts)
        string(REPLACE ":" ";" parts "${entry}")
        list(GET parts 0 font_name)
        list(GET parts 1 symbol)
        set(font_gz "${HOOFBEAT_CONSOLE_FONT_DIR}/${font_name}.psf.gz")
        if(NOT EXISTS "${font_gz}")
            message(FATAL_ERROR
                "Font ${font_gz} is missing. Install the Debian package "
                "console-setup-linux (apt-get install console-setup-linux).")
        endif()
        set(font_psf "${out_dir}/${font_name}.psf")
        set(font_cpp "${out_dir}/${symbol}.cpp")
        add_custom_command(
            OUTPUT "${font_psf}"
            COMMAND "${CMAKE_COMMAND}" -DGZIP=${HOOFBEAT_GZIP} -DFONT_GZ=${font_gz}
                    -DFONT_PSF=${font_psf} -P "${this_file}"
            DEPENDS "${font_gz}" "${this_file}"
            COMMENT "Unpacking ${font_name}.psf.gz"
            VERBATIM)
        add_custom_command(
            OUTPUT "${font_cpp}"
            COMMAND psf2cpp "${font_psf}" "${font_cpp}" ${symbol}
            DEPENDS psf2cpp "${font_psf}"
            COMMENT "Converting ${font_name} to C++"
            VERBATIM)
        list(APPEND sources "${font_cpp}")
    endforeach()

    add_library(${TARGET_NAME} STATIC ${sources} "${project_root}/src/machine/font.h")
    target_include_directories(${TARGET_NAME} PUBLIC "${project_root}/src")
    target_compile_features(${TARGET_NAME} PUBLIC cxx_std_20)
endfunction()
