# Keeps each layer to the layers below it: a file of a layer that includes a
# header of a folder above it fails the build.
#
#   hoofbeat_layer_rule(TARGET FORBIDDEN folder...)
#
# checks every source and header of TARGET's folders, and of the folders
# below them, before TARGET builds.
# The folders are paths under src/, as they stand in an #include.

# Script mode, run by the build rule below.
if(CMAKE_SCRIPT_MODE_FILE)
    string(REPLACE "|" ";" files "${FILES}")
    set(broken "")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${FORBIDDEN})/")
        foreach(line IN LISTS lines)
            string(APPEND broken "\n  ${file}: ${line}")
        endforeach()
    endforeach()
    if(broken)
        message(FATAL_ERROR "The ${LAYER} layer includes a layer above it:${broken}")
    endif()
    file(TOUCH "${STAMP}")
    return()
endif()

function(hoofbeat_layer_rule TARGET)
    cmake_parse_arguments(PARSE_ARGV 1 rule "" "" "FOLDERS;FORBIDDEN")
    set(files "")
    foreach(folder IN LISTS rule_FOLDERS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.h"
             "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
        list(APPEND files ${found})
    endforeach()
    list(JOIN files "|" file_arg)
    list(JOIN rule_FORBIDDEN "|" forbidden_arg)
    # The layer rule's own test checks each layer against its real list.
    set_property(GLOBAL PROPERTY hoofbeat_forbidden_${TARGET} "${forbidden_arg}")
    file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/layer-rules")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/layer-rules/${TARGET}.stamp")
    add_custom_command(
        OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" "-DLAYER=${TARGET}" "-DFILES=${file_arg}" "-DFORBIDDEN=${forbidden_arg}"
                "-DSTAMP=${stamp}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
        DEPENDS ${files} "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
        COMMENT "Checking the includes of ${TARGET}"
        VERBATIM)
    add_custom_target(${TARGET}_layer_rule DEPENDS "${stamp}")
    add_dependencies(${TARGET} ${TARGET}_layer_rule)
endfunction()
