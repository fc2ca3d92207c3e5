# SPDX-License-Identifier: GPL-3.0-or-later
# CIFRELIA_PROBLEM_COUNT: how many problems the catalogue holds, counted from
# its table's keys ({u"1", ... up), for the texts that say it: the manual
# pages, the metainfo and the package description. CMake counts again
# whenever the catalogue changes; tst_problemcatalogue checks the count
# against the table the program is built with.
set(catalogue_source ${PROJECT_SOURCE_DIR}/src/quiz/problemcatalogue.cpp)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${catalogue_source})
file(STRINGS ${catalogue_source} catalogue_keys REGEX "^[ \t]*{u\"[0-9]+\",")
list(LENGTH catalogue_keys CIFRELIA_PROBLEM_COUNT)
if(CIFRELIA_PROBLEM_COUNT EQUAL 0)
    message(FATAL_ERROR "no problem found in ${catalogue_source}")
endif()
# For debian/rules, which gives it to the Debian package's description.
file(WRITE ${PROJECT_BINARY_DIR}/problem-count "${CIFRELIA_PROBLEM_COUNT}\n")
unset(catalogue_source)
unset(catalogue_keys)
