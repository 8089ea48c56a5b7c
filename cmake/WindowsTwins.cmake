# Code that differs on Windows lives in a twin file beside the POSIX one:
# `name.cpp` holds the POSIX form and `name_windows.cpp` the Windows form of
# the same functions, declared once in `name.h`. The build takes one of each
# pair; a file without a twin is the same everywhere.
#
#   hoofbeat_choose_twins(SOURCES_VARIABLE)
function(hoofbeat_choose_twins sources_variable)
    set(chosen "")
    foreach(source IN LISTS ${sources_variable})
        string(REGEX REPLACE "_windows\\.cpp$" ".cpp" posix_form "${source}")
        string(REGEX REPLACE "\\.cpp$" "_windows.cpp" windows_form "${source}")
        if(NOT posix_form STREQUAL source)
            # A Windows twin, for Windows only.
            if(WIN32)
                list(APPEND chosen "${source}")
            endif()
        elseif(WIN32 AND EXISTS "${windows_form}")
            # The POSIX form, which its twin stands in for on Windows.
        else()
            list(APPEND chosen "${source}")
        endif()
    endforeach()
    set(${sources_variable} "${chosen}" PARENT_SCOPE)
endfunction()
