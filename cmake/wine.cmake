# SPDX-License-Identifier: GPL-3.0-or-later
# A Windows build's tests run under Wine, through a wrapper that tells Wine
# where Qt's and the compiler's libraries are (WINEPATH: Windows paths, the
# root being Wine's Z: drive) and keeps Wine's own chatter out of the
# tests' output. Wine keeps the toolkit's QT_ variables of the Linux side
# from Windows programs; given as WINEQT_, they reach them as QT_. Each run
# uses the Wine prefix that WINEPREFIX names, or
# Wine's default.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR))
    return()
endif()
get_target_property(qt_core_location Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin ${qt_core_location} DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE compiler_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(compiler_runtime ${compiler_runtime} DIRECTORY)
set(wine_path "Z:${qt_bin};Z:${compiler_runtime};Z:/usr/x86_64-w64-mingw32/lib")
set(wine_run ${PROJECT_BINARY_DIR}/wine-run)
file(CONFIGURE OUTPUT ${wine_run} CONTENT [[#!/bin/sh
# Runs a Windows program of this build under Wine.
WINEPATH='@wine_path@'
WINEDEBUG=${WINEDEBUG:--all}
export WINEPATH WINEDEBUG
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "value=\${$name}"
    export "WINE$name=$value"
done
exec '@CMAKE_CROSSCOMPILING_EMULATOR@' "$@"
]] @ONLY)
file(CHMOD ${wine_run} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_run})
