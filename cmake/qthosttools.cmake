# SPDX-License-Identifier: GPL-3.0-or-later
# For a cross build's toolchain file: moc, rcc and the CMake files that
# describe them come from the build machine's Qt, which Debian keeps in its
# own multiarch directory.
set(QT_HOST_PATH /usr)
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
    OUTPUT_VARIABLE build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT build_multiarch)
    set(build_multiarch ${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu)
endif()
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${build_multiarch}/cmake)
