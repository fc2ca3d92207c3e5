# SPDX-License-Identifier: GPL-3.0-or-later
# The build machine's paths stay out of the program: the debug information,
# which the build ID is a hash of, and __FILE__ name the sources relative to
# the source tree, wherever it is and whatever the build tree is called, so
# two builds of one commit in different directories give the same binary.
# The compiler tries the last map first, so the build tree's wins where it
# lies inside the source tree; the compiler runs in the build tree, so "."
# stands for both.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

# A Windows program's header holds the time it was linked unless told not to.
if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp)
endif()
