; The Windows installer: the bundle into the system's VST 3 folder; tovrin-host.exe, the manual
; (README.md), LICENSE, THIRD-PARTY-NOTICES and the icon into Program Files\Quorbel\Tovrin; an
; Apps & features entry; and an uninstaller that removes exactly what was installed and returns
; only when it has. Built by scripts/package:
;   makensis -DVERSION=1.2.3.4 -DSTAGE=<folder> -DOUTFILE=<setup.exe> -DSIZE_KB=<n>
;            -DURL=<maker's web site> [-DSIGN=<command signing the file given>] tovrin.nsi
; STAGE holds the files (windows\tovrin.vst3\..., windows\tovrin-host.exe, windows\README.md,
; windows\LICENSE, windows\THIRD-PARTY-NOTICES), tovrin.ico, welcome.bmp (the picture of the
; welcome and finish pages), uninstall.exe (the launcher of uninstall_launcher_win32.cpp) and
; the lists made from them: install.nsh (SetOutPath and File lines) and uninstall.nsh (Delete
; and RMDir lines).
;
; The uninstaller proper is uninstall-core.exe. uninstall.exe, which Apps & features and scripts
; run, starts a temporary copy of it in place and waits for it: NSIS's own uninstaller returns
; before it has removed anything.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; No file times in the installer: the same files give the same installer.
SetDateSave off
RequestExecutionLevel admin
ManifestSupportedOS all

!include LogicLib.nsh
!include x64.nsh
!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovrin"
!define BUNDLE_DIR "$COMMONFILES64\VST3\tovrin.vst3"

Name "Tovrin ${VERSION}"
Caption "Tovrin ${VERSION} Setup"
UninstallCaption "Tovrin ${VERSION} Uninstall"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quorbel\Tovrin"
BrandingText "Tovrin ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "Tovrin"
VIAddVersionKey /LANG=1033 "CompanyName" "Quorbel"
VIAddVersionKey /LANG=1033 "FileDescription" "Tovrin ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) Quorbel, GPL-3.0-or-later"

!ifdef SIGN
  !uninstfinalize `${SIGN} "%1"` = 0
!endif

!define MUI_ICON "${STAGE}/tovrin.ico"
!define MUI_UNICON "${STAGE}/tovrin.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${STAGE}/welcome.bmp"
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_WELCOME
; The GPL asks for no acceptance: the page informs, Next goes on.
!define MUI_LICENSEPAGE_TEXT_TOP "Tovrin is free software: the GNU General Public License version 3 or later."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You need not accept this licence to use Tovrin. It gives you the right to share and change Tovrin; THIRD-PARTY-NOTICES, installed beside tovrin-host.exe, lists the parts of other authors and where the source is."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/windows/LICENSE"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Tovrin ${VERSION} will be removed from your computer: the plug-in from ${BUNDLE_DIR}, and tovrin-host with the manual and licence files from the folder below."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP|MB_OK "Tovrin needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Tovrin"
  ; An earlier installation is removed by its own uninstaller first, so that an update leaves
  ; one entry and none of the earlier version's files.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    ; Returns when it is done; an earlier version's NSIS uninstaller runs in place with _?=.
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  !include "${STAGE}/install.nsh"
  SetOutPath "$INSTDIR"
  File "${STAGE}/tovrin.ico"
  File "${STAGE}/uninstall.exe"
  WriteUninstaller "$INSTDIR\uninstall-core.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tovrin"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quorbel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\tovrin.ico"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${URL}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  !include "${STAGE}/uninstall.nsh"
  Delete "$INSTDIR\tovrin.ico"
  Delete "$INSTDIR\uninstall-core.exe"
  ; uninstall.exe may be running, waiting for this uninstaller: a running program cannot be
  ; deleted, but it can be moved out of the folder, to be deleted at the next reboot.
  GetTempFileName $0
  Delete "$0"
  Rename "$INSTDIR\uninstall.exe" "$0"
  ${If} ${FileExists} "$0"
    Delete /REBOOTOK "$0"
  ${Else}
    Delete /REBOOTOK "$INSTDIR\uninstall.exe"
  ${EndIf}
  ; Not inside the folder to remove: a folder in use cannot be.
  SetOutPath "$TEMP"
  RMDir /REBOOTOK "$INSTDIR"
  RMDir "$PROGRAMFILES64\Quorbel"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
