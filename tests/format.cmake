# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file of the source tree is as the committed .clang-format lays it
# out. The files are gathered when the test runs, so a new file is checked
# without a change here.
#   cmake -D CLANG_FORMAT=... -D SOURCE_DIR=... -P format.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false
    ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
    ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
    ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h)
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
    message(FATAL_ERROR "no C++ files under ${SOURCE_DIR}")
endif()

# One run over all of them; clang-format names each file that differs.
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_QUIET ERROR_VARIABLE complaints RESULT_VARIABLE status)
set(unformatted "")
if(NOT status EQUAL 0)
    string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: error" lines "${complaints}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE ":[0-9]+:[0-9]+: error$" "" file "${line}")
        file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
        list(APPEND unformatted ${name})
    endforeach()
    list(REMOVE_DUPLICATES unformatted)
    if(NOT unformatted)
        message(FATAL_ERROR "${CLANG_FORMAT} failed:\n${complaints}")
    endif()
endif()

if(unformatted)
    execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(JOIN unformatted "\n  " listed)
    message(FATAL_ERROR "not laid out as .clang-format says (${version}); "
        "clang-format -i them:\n  ${listed}")
endif()
message(STATUS "${count} C++ files checked")
