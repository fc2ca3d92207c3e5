# SPDX-License-Identifier: GPL-3.0-or-later
# Hardening, as Debian builds its packages: position-independent executable,
# stack protector, fortified libc calls, read-only relocations bound at start,
# and the processor's own control-flow protection where it has one. Each
# processor-specific flag is used only if the compiler takes it, so that a
# build for arm64 (a Raspberry Pi) works as one for amd64 does.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong)
if(WIN32)
    # mingw-w64's stack protector and fortified calls live in libssp, which
    # the link must name; the PE linker marks the program for address
    # randomisation and no-execute data by itself, and has no RELRO.
    add_link_options(-fstack-protector-strong -Wl,--as-needed)
else()
    add_link_options(-Wl,-z,relro -Wl,-z,now -Wl,--as-needed)
endif()

check_cxx_compiler_flag(-fstack-clash-protection CIFRELIA_HAS_STACK_CLASH_PROTECTION)
# Windows probes every new page of a large frame itself (___chkstk_ms).
if(CIFRELIA_HAS_STACK_CLASH_PROTECTION AND NOT WIN32)
    add_compile_options(-fstack-clash-protection)
endif()

# Our code carries the marks; the linker sets them on the program only if
# every object has them, and Debian 12's start files have none, so the
# program is not forced to claim what it does not have.
if(WIN32)
    # Windows' control-flow guard is MSVC's; mingw-w64 12 has none to mark.
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    check_cxx_compiler_flag(-fcf-protection CIFRELIA_HAS_CF_PROTECTION)
    if(CIFRELIA_HAS_CF_PROTECTION)
        add_compile_options(-fcf-protection)
    endif()
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    check_cxx_compiler_flag(-mbranch-protection=standard CIFRELIA_HAS_BRANCH_PROTECTION)
    if(CIFRELIA_HAS_BRANCH_PROTECTION)
        add_compile_options(-mbranch-protection=standard)
    endif()
endif()
