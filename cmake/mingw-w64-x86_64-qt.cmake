# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model),
# linked against DLLs: the toolchain that tools/windows-qt builds Qt with.
# tools/windows-qt copies it into the Qt it installs, and that Qt's
# lib/cmake/Qt6/qt.toolchain.cmake loads the copy, so a program built against
# that Qt uses the same compiler and settings as the Qt itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Only the MinGW root (and the prefixes Qt's toolchain adds) for libraries,
# headers and packages: nothing of the Linux system may end up in the build.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
