# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files: CPack strips the debug symbols, and this
# takes out the compiler's notes as well, as Debian's own packages do.
# The build's own strip, which in a cross build is the target's.
set(STRIP_EXECUTABLE ${CPACK_CIFRELIA_STRIP})
if(NOT STRIP_EXECUTABLE)
    find_program(STRIP_EXECUTABLE strip REQUIRED)
endif()
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
    execute_process(COMMAND ${STRIP_EXECUTABLE} --remove-section=.comment --remove-section=.note ${program}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "strip failed on ${program}")
    endif()
endforeach()
