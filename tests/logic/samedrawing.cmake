# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the target's own art generator (through the emulator in a cross build)
# into WORK_DIR and requires every file it writes to equal, byte for byte,
# the one the build machine's generator wrote into EXPECTED_DIR.
#   cmake -D GENERATOR=... [-D EMULATOR=...] -D EXPECTED_DIR=... -D WORK_DIR=... -P samedrawing.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${EMULATOR} ${GENERATOR} ${WORK_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
file(GLOB written RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
file(GLOB expected RELATIVE ${EXPECTED_DIR} ${EXPECTED_DIR}/*)
list(SORT written)
list(SORT expected)
if(NOT written STREQUAL expected OR NOT written)
    message(FATAL_ERROR "wrote \"${written}\", expected \"${expected}\"")
endif()
set(different "")
foreach(name IN LISTS written)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${name} ${EXPECTED_DIR}/${name}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(APPEND different ${name})
    endif()
endforeach()
if(different)
    message(FATAL_ERROR "drawn differently: ${different}")
endif()
message(STATUS "the same ${written}")
