# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CPack before it builds the package. The .deb's members carry the
# date of the last commit instead of the time of the build, so that two
# builds of one commit give the same package. A SOURCE_DATE_EPOCH given
# outside wins; without git, the date of debian/changelog's latest entry.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    # Only the sources' own repository, not one they happen to lie in.
    execute_process(COMMAND git -C ${CPACK_CIFRELIA_SOURCE_DIR} rev-parse --show-toplevel
        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE result)
    set(date "")
    if(result EQUAL 0 AND top STREQUAL CPACK_CIFRELIA_SOURCE_DIR)
        execute_process(COMMAND git -C ${CPACK_CIFRELIA_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE result)
    endif()
    if(NOT result EQUAL 0 OR NOT date MATCHES "^[0-9]+$")
        execute_process(COMMAND dpkg-parsechangelog -l ${CPACK_CIFRELIA_SOURCE_DIR}/debian/changelog
                                -S Timestamp
            OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    endif()
    if(NOT result EQUAL 0 OR NOT date MATCHES "^[0-9]+$")
        message(FATAL_ERROR "no date for the package's members: neither git nor debian/changelog gave one")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${date})
endif()
