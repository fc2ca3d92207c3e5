# SPDX-License-Identifier: GPL-3.0-or-later
# Every object in the given static libraries carries the processor's
# control-flow protection mark (FEATURE, as readelf -n prints it).
#   cmake -D READELF=... -D FEATURE=... -D LIBRARIES=a.a;b.a -P controlflow.cmake
set(unmarked "")
set(objects 0)
foreach(library IN LISTS LIBRARIES)
    execute_process(COMMAND ${READELF} -nW ${library}
        OUTPUT_VARIABLE notes RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${READELF} failed on ${library}")
    endif()
    # One block per member, each starting with "File: library(member)".
    string(REPLACE "\nFile: " ";" members "\n${notes}")
    foreach(member IN LISTS members)
        if(NOT member MATCHES "^([^\n]*\\([^)\n]+\\))")
            continue()
        endif()
        math(EXPR objects "${objects} + 1")
        string(FIND "${member}" "${FEATURE}" at)
        if(at EQUAL -1)
            list(APPEND unmarked "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endforeach()
if(objects EQUAL 0)
    message(FATAL_ERROR "no objects found in ${LIBRARIES}")
endif()
if(unmarked)
    list(JOIN unmarked "\n  " unmarked)
    message(FATAL_ERROR "without \"${FEATURE}\":\n  ${unmarked}")
endif()
message(STATUS "${objects} objects, all marked \"${FEATURE}\"")
