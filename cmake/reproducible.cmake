# SPDX-License-Identifier: GPL-3.0-or-later
# The build machine's paths stay out of the program: the debug information,
# which the build ID is a hash of, and __FILE__ name the sources relative to
# the source and build trees, wherever those are. Two builds of one commit in
# different directories then give the same binary.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE build_tree_inside)
if(NOT build_tree_inside)
    add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
