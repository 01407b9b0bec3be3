; The configurator's setup program (NSIS 3, Unicode). scripts/package-windows
; makes it from the program folder:
;   makensis -DVERSION=1.02 -DBUNDLE=<folder> -DFILES=<files.nsh>
;            -DUNFILES=<unfiles.nsh> -DOUTFILE=<setup.exe>
;            -DPUBLISHER=<company> -DHELPLINK=<address or empty> installer.nsi
; It installs into Program Files, adds a Start-menu entry (and, when asked, a
; desktop shortcut) and the .ptm file type, and its uninstaller removes
; exactly the files it installed: what the user made there (image files,
; plans, backups) stays, and so does the folder. Neither replaces nor removes
; the files of a configurator that is running: the setup asks to close it
; first, the uninstaller refuses. Silent with /S (exit code 2 while the
; configurator runs).

Target amd64-unicode   ; a 64-bit setup for the 64-bit programs (Unicode)
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define APPNAME "Конфигуратор ДК Зенод"
!define APPKEY "ZenodConfigurator"
!define EXE "zenod-configurator.exe"
!define PROGID "Zenod.Project"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPKEY}"
; The configurator's single-instance mutex (src/shell/main.cpp).
!define RUNNING_MUTEX "Mutex Object Zenod"

; The Russian pages put the name after "Установка", "мастер установки" and
; the like: in the genitive it reads "Установка программы «…»".
Name "программы «${APPNAME}»"
Caption "Установка программы «${APPNAME}»"
UninstallCaption "Удаление программы «${APPNAME}»"
BrandingText " "
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Zenod Configurator"
InstallDirRegKey HKLM "Software\${APPKEY}" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

; The setup program's own file properties.
VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1049 "ProductName" "Конфигуратор ДК «Зенод»"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы «${APPNAME}» ${VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© ${PUBLISHER}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"

!define MUI_ICON "${BUNDLE}\zenod-configurator.ico"
!define MUI_UNICON "${BUNDLE}\zenod-configurator.ico"
!define MUI_ABORTWARNING
; "Вас приветствует мастер установки программы «…»" takes three lines.
!define MUI_WELCOMEPAGE_TITLE_3LINES
!define MUI_FINISHPAGE_TITLE_3LINES
!define MUI_WELCOMEPAGE_TEXT "Программа установит «${APPNAME}» ${VERSION} на этот компьютер.$\r$\n$\r$\nЕсли конфигуратор запущен, сохраните проект и закройте его.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!define MUI_DIRECTORYPAGE_TEXT_TOP "Конфигуратор будет установлен в указанную папку. Чтобы установить его в другую папку, нажмите кнопку «Обзор» и укажите её. $_CLICK"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; Started through Explorer: as the user, not with the setup's rights.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Запустить конфигуратор"
!define MUI_FINISHPAGE_RUN_FUNCTION startConfigurator
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Создать ярлык на рабочем столе"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION desktopShortcut
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Конфигуратор будет удалён с этого компьютера. Проекты, образы и резервные копии в его папке останутся. $_CLICK"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; $0: 1 while a configurator runs (its mutex in this session, or its
; executable in the folder held by a copy in another session), else 0.
!macro RUNNING_CHECK prefix
Function ${prefix}configuratorRunning
  StrCpy $0 0
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r1'
  ${If} $1 P<> 0
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 1
  ${ElseIf} ${FileExists} "$INSTDIR\${EXE}"
    ClearErrors
    FileOpen $1 "$INSTDIR\${EXE}" a
    ${If} ${Errors}
      StrCpy $0 1
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro RUNNING_CHECK ""
!insertmacro RUNNING_CHECK "un."

; Waits for the user to close a running configurator; silent, or when the
; user gives up: nothing is changed and the setup ends with exit code 2.
Function waitForConfigurator
  ${Do}
    Call configuratorRunning
    ${If} $0 == 0
      Return
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel 2
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Конфигуратор ДК запущен: его файлы сейчас заменить нельзя.$\r$\n$\r$\nСохраните проект, закройте конфигуратор и нажмите «Повтор»; «Отмена» прерывает установку, ничего не изменив." IDRETRY retry
    SetErrorLevel 2
    Quit
    retry:
  ${Loop}
FunctionEnd

Function .onInit
  SetRegView 64
  Call waitForConfigurator
FunctionEnd

Function un.onInit
  SetRegView 64
  Call un.configuratorRunning
  ${If} $0 == 1
    ${IfNot} ${Silent}
      MessageBox MB_OK|MB_ICONSTOP "Конфигуратор ДК запущен. Сохраните проект, закройте конфигуратор и запустите удаление снова."
    ${EndIf}
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

Function startConfigurator
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\${EXE}"'
FunctionEnd

Function desktopShortcut
  SetShellVarContext all
  CreateShortCut "$DESKTOP\${APPNAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
FunctionEnd

Section "Install"
  SetShellVarContext all
  SetRegView 64
  ; Started while the pages were shown: asked again before the first file.
  Call waitForConfigurator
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
  WriteRegStr HKLM "${UNINSTKEY}" "Publisher" "${PUBLISHER}"
  !if "${HELPLINK}" != ""
    WriteRegStr HKLM "${UNINSTKEY}" "HelpLink" "${HELPLINK}"
    WriteRegStr HKLM "${UNINSTKEY}" "URLInfoAbout" "${HELPLINK}"
  !else
    WriteRegStr HKLM "${UNINSTKEY}" "HelpLink" "$INSTDIR\manual\index.html"
  !endif
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTKEY}" "EstimatedSize" $0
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
  Delete "$DESKTOP\${APPNAME}.lnk"
  ; The file type only while it is still ours.
  ReadRegStr $0 HKCR ".ptm" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegKey HKCR ".ptm"
  DeleteRegKey HKCR "${PROGID}"
  DeleteRegKey HKLM "Software\${APPKEY}"
  DeleteRegKey HKLM "${UNINSTKEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
