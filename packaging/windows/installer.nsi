; The configurator's setup program (NSIS 3, Unicode). scripts/package-windows
; makes it from the program folder:
;   makensis -DVERSION=1.02 -DBUNDLE=<folder> -DFILES=<files.nsh>
;            -DUNFILES=<unfiles.nsh> -DOUTFILE=<setup.exe> installer.nsi
; It installs into Program Files, adds a Start-menu entry and the .ptm file
; type, and its uninstaller removes exactly the files it installed: what the
; user made there (image files, plans, backups) stays, and so does the folder.
; Silent with /S.

Target amd64-unicode   ; a 64-bit setup for the 64-bit programs (Unicode)
!include "MUI2.nsh"

!define APPNAME "Конфигуратор ДК Зенод"
!define APPKEY "ZenodConfigurator"
!define EXE "zenod-configurator.exe"
!define PROGID "Zenod.Project"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPKEY}"

Name "${APPNAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Zenod Configurator"
InstallDirRegKey HKLM "Software\${APPKEY}" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define MUI_ICON "${BUNDLE}\zenod-configurator.ico"
!define MUI_UNICON "${BUNDLE}\zenod-configurator.ico"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section "Install"
  SetShellVarContext all
  SetRegView 64
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

  ; Projects open in the configurator with a double-click.
  WriteRegStr HKCR ".ptm" "" "${PROGID}"
  WriteRegStr HKCR "${PROGID}" "" "Проект конфигуратора ДК"
  WriteRegStr HKCR "${PROGID}\DefaultIcon" "" "$INSTDIR\${EXE},0"
  WriteRegStr HKCR "${PROGID}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'

  WriteRegStr HKLM "Software\${APPKEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKLM "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoRepair" 1
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: files the user made there stay.
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${APPNAME}.lnk"
  ; The file type only while it is still ours.
  ReadRegStr $0 HKCR ".ptm" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegKey HKCR ".ptm"
  DeleteRegKey HKCR "${PROGID}"
  DeleteRegKey HKLM "Software\${APPKEY}"
  DeleteRegKey HKLM "${UNINSTKEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
