# Cross-compiling for 64-bit Windows with Debian's mingw-w64. The -posix
# compilers are the ones whose C++ library has threads and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs run from the build folder as they stand, under Wine too: the
# compiler's own libraries are linked in rather than placed beside them
# (SDL2 has only its DLL, which the build copies beside the game).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc")
# GCC 12 reports a string concatenation of its own library as an overlapping
# copy when it inlines it (its bug 105651); the code is not at fault.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
