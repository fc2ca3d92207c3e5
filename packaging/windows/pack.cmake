# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Windows packages from the program as it is installed, run by
# the cifrelia_windows_packages target:
#   cmake -D BUILD_DIR=... -D PACKAGE_DIR=... -D SOURCE_DIR=... -D NSI=...
#         -D MAKENSIS=... -D ZIP=... -D VERSION=... -D DISPLAY_VERSION=...
#         -D ICON=... -P pack.cmake
#
# PACKAGE_DIR/Cifrelia/                       the installed folder
# PACKAGE_DIR/cifrelia-VERSION-setup.exe      its installer
# PACKAGE_DIR/cifrelia-VERSION-windows-x64.zip  the folder, zipped
#
# Two runs on one commit give the same files: every file and folder carries
# the date of the sources and the same permissions, the installer and the
# zip list them in one order and keep no other dates.
cmake_minimum_required(VERSION 3.25)

# SOURCE_DATE_EPOCH: the last commit's date, as the Debian package's.
set(CPACK_CIFRELIA_SOURCE_DIR ${SOURCE_DIR})
include(${SOURCE_DIR}/packaging/sourcedate.cmake)
set(date $ENV{SOURCE_DATE_EPOCH})

set(folder ${PACKAGE_DIR}/Cifrelia)
set(installer ${PACKAGE_DIR}/cifrelia-${VERSION}-setup.exe)
set(zip ${PACKAGE_DIR}/cifrelia-${VERSION}-windows-x64.zip)
set(work ${BUILD_DIR}/packaging/windows)

file(REMOVE_RECURSE ${folder})
file(REMOVE ${installer} ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${folder} --strip
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/*)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
list(SORT files)
list(SORT entries)
set(folders ${entries})
list(REMOVE_ITEM folders ${files})
if(NOT files MATCHES "(^|;)cifrelia\\.exe(;|$)")
    message(FATAL_ERROR "cmake --install put no cifrelia.exe into ${folder}")
endif()

# Permissions and dates of the sources, whoever builds and whenever.
set(folder_paths ${folder})
foreach(name IN LISTS folders)
    list(APPEND folder_paths ${folder}/${name})
endforeach()
set(file_paths "")
foreach(name IN LISTS files)
    list(APPEND file_paths ${folder}/${name})
endforeach()
file(CHMOD ${folder_paths} DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD ${file_paths} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND find ${folder} -exec touch -h -d @${date} {} +
    COMMAND_ERROR_IS_FATAL ANY)

# What the installer puts in place and what its uninstaller takes away:
# these files and folders and nothing else, so that a folder chosen by the
# user keeps whatever else it holds.
set(install_list "")
set(current_dir "-")
foreach(name IN LISTS files)
    get_filename_component(dir ${name} DIRECTORY)
    if(NOT dir STREQUAL current_dir)
        string(REPLACE "/" "\\" windows_dir "${dir}")
        if(dir STREQUAL "")
            string(APPEND install_list "SetOutPath \"$INSTDIR\"\n")
        else()
            string(APPEND install_list "SetOutPath \"$INSTDIR\\${windows_dir}\"\n")
        endif()
        set(current_dir "${dir}")
    endif()
    string(APPEND install_list "File \"${folder}/${name}\"\n")
endforeach()
set(uninstall_list "")
foreach(name IN LISTS files)
    string(REPLACE "/" "\\" windows_name "${name}")
    string(APPEND uninstall_list "Delete \"$INSTDIR\\${windows_name}\"\n")
endforeach()
# Deepest first: a folder goes once it is empty.
list(REVERSE folders)
foreach(name IN LISTS folders)
    string(REPLACE "/" "\\" windows_name "${name}")
    string(APPEND uninstall_list "RMDir \"$INSTDIR\\${windows_name}\"\n")
endforeach()
set(CIFRELIA_INSTALL_LIST ${work}/install-files.nsh)
set(CIFRELIA_UNINSTALL_LIST ${work}/uninstall-files.nsh)
file(WRITE ${CIFRELIA_INSTALL_LIST} "${install_list}")
file(WRITE ${CIFRELIA_UNINSTALL_LIST} "${uninstall_list}")

set(PROJECT_VERSION ${VERSION})
set(CIFRELIA_DISPLAY_VERSION ${DISPLAY_VERSION})
set(CIFRELIA_ICON_FILE ${ICON})
set(CIFRELIA_INSTALLER ${installer})
configure_file(${NSI} ${work}/cifrelia.nsi @ONLY)
execute_process(COMMAND ${MAKENSIS} -V2 -WX -NOCD ${work}/cifrelia.nsi
    WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)

# The zip: the folder and its files in one order, with no extra fields
# (-X: no owners, no second set of dates), times read in UTC.
string(REPLACE ";" "\n" zip_list "Cifrelia;${entries}")
string(REPLACE "\n" "\nCifrelia/" zip_list "${zip_list}")
file(WRITE ${work}/zip-list "${zip_list}\n")
set(ENV{TZ} UTC)
execute_process(COMMAND ${ZIP} -X -9 -q ${zip} -@
    INPUT_FILE ${work}/zip-list WORKING_DIRECTORY ${PACKAGE_DIR} COMMAND_ERROR_IS_FATAL ANY)
