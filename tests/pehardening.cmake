# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the Windows program PROGRAM asks Windows for the protections
# that Debian's hardening gives a Linux program: its PE header's
# DllCharacteristics, as OBJDUMP -p prints them, and a stack protector that
# the program really calls.
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE header RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
set(missing "")
foreach(mark IN ITEMS DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT)
    if(NOT header MATCHES "DllCharacteristics[^\n]*\n([ \t]+[A-Z_]+\n)*[ \t]+${mark}\n")
        list(APPEND missing ${mark})
    endif()
endforeach()
if(NOT header MATCHES "__stack_chk_fail")
    list(APPEND missing "stack protector (__stack_chk_fail)")
endif()
if(missing)
    message(FATAL_ERROR "${PROGRAM} lacks: ${missing}")
endif()
message(STATUS "${PROGRAM}: address randomisation, high-entropy addresses, no-execute data, stack protector")
