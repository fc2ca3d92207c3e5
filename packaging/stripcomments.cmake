# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files: CPack strips the debug symbols, and this
# takes out the compiler's notes as well, as Debian's own packages do.
find_program(STRIP_EXECUTABLE strip REQUIRED)
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
    execute_process(COMMAND ${STRIP_EXECUTABLE} --remove-section=.comment --remove-section=.note ${program}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "strip failed on ${program}")
    endif()
endforeach()
