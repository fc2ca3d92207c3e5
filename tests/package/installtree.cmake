# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks what a desktop finds there.
# -D BUILD_DIR=... -D WORK_DIR=... -D APPSTREAMCLI=... -D INSTALL_DOCS=ON|OFF

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/usr)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(missing "")
foreach(file
        bin/cifrelia
        share/applications/org.cifrelia.Cifrelia.desktop
        share/metainfo/org.cifrelia.Cifrelia.metainfo.xml
        share/icons/hicolor/32x32/apps/org.cifrelia.Cifrelia.png
        share/icons/hicolor/64x64/apps/org.cifrelia.Cifrelia.png
        share/icons/hicolor/128x128/apps/org.cifrelia.Cifrelia.png
        share/icons/hicolor/256x256/apps/org.cifrelia.Cifrelia.png
        share/man/man1/cifrelia.1.gz
        share/man/es/man1/cifrelia.1.gz)
    if(NOT EXISTS ${prefix}/${file})
        list(APPEND missing ${file})
    endif()
endforeach()
foreach(file share/doc/cifrelia/copyright share/doc/cifrelia/changelog.gz)
    if(INSTALL_DOCS AND NOT EXISTS ${prefix}/${file})
        list(APPEND missing ${file})
    elseif(NOT INSTALL_DOCS AND EXISTS ${prefix}/${file})
        message(FATAL_ERROR "installed although the documents are left to debhelper: ${file}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "not installed: ${missing}")
endif()

# What Debian's software-centre metadata generator does with a package: it
# fails when the metainfo, the desktop entry or the icon cannot be matched up.
execute_process(COMMAND ${APPSTREAMCLI} compose --no-net --no-color --origin=cifrelia
        --result-root=${WORK_DIR}/catalog ${WORK_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli compose found problems: ${result}")
endif()
file(GLOB_RECURSE icons ${WORK_DIR}/catalog/*/org.cifrelia.Cifrelia.png)
if(NOT icons)
    message(FATAL_ERROR "the composed catalogue carries no icon")
endif()
