# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for arm64 (a Raspberry Pi's Debian 12) on a Debian machine
# with crossbuild-essential-arm64, the arm64 -dev packages beside its own
# (multiarch) and its own Qt's tools (qt6-base-dev-tools, qt6-base-dev):
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# With qemu-user-static installed, the tests run under qemu-aarch64-static.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# moc, rcc and the CMake files that describe them come from the build
# machine's Qt.
include(${CMAKE_CURRENT_LIST_DIR}/qthosttools.cmake)

find_program(CIFRELIA_QEMU_AARCH64 qemu-aarch64-static)
if(CIFRELIA_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CIFRELIA_QEMU_AARCH64})
endif()
