; The Windows installer, made by tools/windows-package with
;   makensis -DVERSION=x.y.z -DFILES=<files.nsh> -DICON=<.ico> -DOUTFILE=<setup.exe> nuvelo.nsi
; For this user alone, without administrator rights: the program goes to
; %LOCALAPPDATA%\Programs\Nuvelo, the diary's files to %USERPROFILE%\Nuvelo,
; the folder its shortcut starts it in. The uninstaller removes the program
; and leaves that folder and everything in it.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Nuvelo"
!define DATA "$PROFILE\Nuvelo"

Name "Nuvelo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Nuvelo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Nuvelo ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "Nuvelo"
VIAddVersionKey /LANG=1041 "FileDescription" "Nuvelo setup"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "CompanyName" "Nuvelo project"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Nuvelo project"

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartDiary

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

; Every file of the portable folder, and their removal (FILES, made from that folder).
!include "${FILES}"

; As the shortcut starts it: in the data folder.
Function StartDiary
  SetOutPath "${DATA}"
  Exec '"$INSTDIR\nuvelo.exe"'
FunctionEnd

Section "Nuvelo"
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${DATA}"
  ; A shortcut's working folder is the output path when it is made.
  SetOutPath "${DATA}"
  CreateShortcut "$SMPROGRAMS\Nuvelo.lnk" "$INSTDIR\nuvelo.exe" "" "$INSTDIR\nuvelo.exe" 0 SW_SHOWNORMAL "" "Nuvelo"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Nuvelo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Nuvelo project"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\nuvelo.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there: the data folder, and anything else the
; user keeps beside the program, stays.
Section "Uninstall"
  !insertmacro RemoveFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Nuvelo.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
