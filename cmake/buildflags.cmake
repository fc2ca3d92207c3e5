# SPDX-License-Identifier: GPL-3.0-or-later
# Cifrelia::BuildFlags: what every target of ours is compiled with, as the
# usage requirements of one target rather than options of a whole directory:
# the warnings, the texts' UTF-8 rule, and with CIFRELIA_SANITIZE the
# sanitizers, compiled and linked. A new compiler warning fails the build
# with CMake's own CMAKE_COMPILE_WARNING_AS_ERROR (CI turns it on).
if(TARGET cifrelia_buildflags)
    return()
endif()
add_library(cifrelia_buildflags INTERFACE)
add_library(Cifrelia::BuildFlags ALIAS cifrelia_buildflags)
target_compile_options(cifrelia_buildflags INTERFACE -Wall -Wextra -Wpedantic)
# The texts are Unicode: never let a string literal be read as anything but UTF-8.
target_compile_definitions(cifrelia_buildflags INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)

# AddressSanitizer and UndefinedBehaviorSanitizer build: any finding aborts.
# Fortified libc calls would hide from AddressSanitizer what it checks itself.
option(CIFRELIA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(CIFRELIA_SANITIZE)
    target_compile_options(cifrelia_buildflags INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(cifrelia_buildflags INTERFACE -fsanitize=address,undefined)
elseif(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(cifrelia_buildflags INTERFACE -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
endif()
