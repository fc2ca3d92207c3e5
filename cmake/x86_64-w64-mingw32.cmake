# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows on a Debian machine with mingw-w64
# (g++-mingw-w64-x86-64-posix: its threads are the ones std::thread needs)
# and the build machine's own Qt tools (qt6-base-dev-tools, qt6-base-dev):
#   cmake -S . -B build-windows/program -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
#       -DCMAKE_PREFIX_PATH=build-windows/qt
# scripts/build-qt-windows makes that Qt. With wine64 installed, the tests
# run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers for Windows come from the compiler's own tree and
# from CMAKE_PREFIX_PATH (Qt for Windows); programs run here come from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# moc, rcc and the CMake files that describe them come from the build
# machine's Qt.
include(${CMAKE_CURRENT_LIST_DIR}/qthosttools.cmake)

find_program(CIFRELIA_WINE wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(CIFRELIA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CIFRELIA_WINE})
endif()
