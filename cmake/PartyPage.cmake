# The phone's page of party mode, built into the program: each file of the
# fixed list below under web/party/ becomes bytes of a C++ source, so that
# the server sends only these and never reads a path a request names.
#
#   hoofbeat_add_party_page(TARGET)   adds the source to TARGET

set(hoofbeat_party_files
    "index.html|text/html|-"
    "party.css|text/css|party.css"
    "party.js|text/javascript|party.js"
    "view.js|text/javascript|view.js")

# Script mode, run by the build rule below: writes OUT from the files in DIR.
if(CMAKE_SCRIPT_MODE_FILE)
    set(body "// Made at build time by cmake/PartyPage.cmake from web/party/.\n")
    string(APPEND body "#include \"host/party/party_files.h\"\n\nnamespace hoofbeat {\n\nnamespace {\n\n")
    set(entries "")
    set(index 0)
    foreach(entry IN LISTS hoofbeat_party_files)
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 file)
        list(GET fields 1 type)
        list(GET fields 2 name)
        if(name STREQUAL "-")
            set(name "")  # the page itself, at the address
        endif()
        file(READ "${DIR}/${file}" hex HEX)
        string(LENGTH "${hex}" hex_length)
        math(EXPR size "${hex_length} / 2")
        string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
        string(APPEND body "constexpr char file${index}[] = {${bytes} 0};\n")
        string(APPEND entries "    {\"${name}\", \"${type}; charset=utf-8\", std::string_view(file${index}, ${size})},\n")
        math(EXPR index "${index} + 1")
    endforeach()
    string(APPEND body "\nconstexpr PartyFile files[] = {\n${entries}};\n\n}  // namespace\n\n")
    string(APPEND body "std::span<const PartyFile> partyFiles() { return files; }\n\n}  // namespace hoofbeat\n")
    file(WRITE "${OUT}.part" "${body}")
    file(RENAME "${OUT}.part" "${OUT}")
    return()
endif()

function(hoofbeat_add_party_page TARGET)
    set(dir "${PROJECT_SOURCE_DIR}/web/party")
    set(out "${CMAKE_CURRENT_BINARY_DIR}/party/party_files.cpp")
    set(inputs "")
    foreach(entry IN LISTS hoofbeat_party_files)
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 file)
        list(APPEND inputs "${dir}/${file}")
    endforeach()
    file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/party")
    add_custom_command(
        OUTPUT "${out}"
        COMMAND "${CMAKE_COMMAND}" "-DDIR=${dir}" "-DOUT=${out}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
        DEPENDS ${inputs} "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
        COMMENT "Building the phone's page into the program"
        VERBATIM)
    target_sources(${TARGET} PRIVATE "${out}")
endfunction()
