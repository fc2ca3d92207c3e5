; SPDX-License-Identifier: GPL-3.0-or-later
; Cifrelia's installer for 64-bit Windows, made by makensis from the program
; as `cmake --install` lays it out (packaging/windows/pack.cmake configures
; this file and writes the lists of files it installs and removes).
;
; By default it installs for the user who runs it, with no administrator
; rights, into their own programs folder. /AllUsers, run with administrator
; rights as deployment tools run it, installs into Program Files for every
; user of the machine. /S installs silently. The uninstaller removes the
; installation it lies in, for whoever it was made for.

Unicode true
; The 64-bit stub: the program is 64-bit only, and so is Windows 10/11 on
; the machines it is made for.
Target amd64-unicode
SetCompressor /SOLID lzma
; The files carry no dates of the build machine's, so two builds of one
; commit give the same installer.
SetDateSave off

!define PRODUCT "Cifrelia"
!define VERSION "@PROJECT_VERSION@"
!define DISPLAY_VERSION "@CIFRELIA_DISPLAY_VERSION@"
!define PUBLISHER "The Cifrelia developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define UNINSTALLER "uninstall.exe"

Name "${PRODUCT}"
OutFile "@CIFRELIA_INSTALLER@"
BrandingText "${PRODUCT} ${DISPLAY_VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

; The user's own install needs no rights; /AllUsers needs an administrator,
; whom "Highest" lets Windows ask for where the account is one.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
; A second install goes where the first one went.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
; The uninstaller takes its mode from where it is (un.onInit), not from
; its command line.
!define MULTIUSER_NOUNINSTALL
!define MULTIUSER_MUI
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define MUI_ICON "@CIFRELIA_ICON_FILE@"
!define MUI_UNICON "@CIFRELIA_ICON_FILE@"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\cifrelia.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

; The installer's own version information, as Explorer shows it.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${DISPLAY_VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${DISPLAY_VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "GPL-3.0-or-later"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Section "Cifrelia"
    SetOverwrite on
    !include "@CIFRELIA_INSTALL_LIST@"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; The Start menu's entry, with the program's icon; SetOutPath makes
    ; the program's folder its working directory.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\cifrelia.exe" "" "$INSTDIR\cifrelia.exe" 0

    ; Windows' list of apps: the user's own (HKCU) or the machine's
    ; (HKLM), as SetShellVarContext chose in MULTIUSER_INIT.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\cifrelia.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${DISPLAY_VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; An install for all users is the one whose folder HKLM's key names; it
; takes an administrator to remove.
Function un.onInit
    SetShellVarContext current
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        UserInfo::GetAccountType
        Pop $1
        ${If} $1 != "Admin"
            MessageBox MB_OK|MB_ICONSTOP \
                "Hacen falta derechos de administrador para desinstalar $(^Name) para todos los usuarios." \
                /SD IDOK
            SetErrorLevel 740
            Quit
        ${EndIf}
        SetShellVarContext all
    ${EndIf}
FunctionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !include "@CIFRELIA_UNINSTALL_LIST@"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
