; SPDX-License-Identifier: MIT
; The Windows installer: per user, without administrator rights, into
; %LOCALAPPDATA%\Programs\Velkaro, with a Start-menu shortcut, an entry in Settings > Apps and an
; uninstaller; in Simplified Chinese. packaging/windows/make_packages.sh builds it:
;   makensis -DVERSION=1.00 -DSTAGE=<install tree> -DFILES=<files.nsh> -DOUTFILE=<setup.exe>
;            -DICON=<velkaro.ico> -DCOMPANY=... -DCOPYRIGHT=... -DDESCRIPTION=... installer.nsi
; FILES defines the macros InstallFiles, RemoveFiles and ForEachFile, one line per file of the
; install tree, so that uninstalling removes what was installed and nothing else.
; Neither the installer nor the uninstaller changes anything while a file it would replace or
; remove is in use (Velkaro running): interactively they ask to close it, with Retry and
; Cancel; silently, and on Cancel, they end with status 4. A downgrade ends with status 3.
Target amd64-unicode
SetCompressor /SOLID lzma
; A dictionary that holds the whole install tree (22 MB), not 8 MB of it.
SetCompressorDictSize 32
RequestExecutionLevel user
ManifestSupportedOS Win10
ManifestDPIAware true
; A file that cannot be written stops the installation; it is never skipped.
AllowSkipFiles off

!include MUI2.nsh
!include LogicLib.nsh
!include Sections.nsh
!include WordFunc.nsh
!include FileFunc.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velkaro"

Name "Velkaro ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Velkaro"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Velkaro ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\velkaro.exe"
; NSIS's own words speak of system files and a restart, which a per-user install never needs, and
; of a licence button "我同意", where the button reads "我接受".
!define MUI_WELCOMEPAGE_TEXT "此程序将引导你完成 $(^NameDA) 的安装。$\r$\n$\r$\n它只为你自己安装，不需要管理员权限，也不需要重新启动计算机。如果 Velkaro 正在运行，请先关闭它。$\r$\n$\r$\n点击 [下一步(N)] 继续。"
!insertmacro MUI_PAGE_WELCOME
!define MUI_LICENSEPAGE_TEXT_BOTTOM "如果你接受许可证的条款，请点击 [我接受(I)] 继续安装。你必须接受后才能安装 $(^NameDA)。"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; The installer carries the version record of velkaro.exe.
VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${DESCRIPTION} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "Velkaro"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
; The uninstaller's record describes the uninstaller.
!uninstfinalize '/usr/bin/python3 "${UNINSTALLER_RECORD}" "%1"'

!define STATUS_IN_USE 4

; Sets $R9 to FOLDER\FILE when that file exists and cannot be opened for writing: Windows
; refuses that for the program and the DLLs of a running process. Nothing is written.
!macro check_file FILE
    ${If} $R9 == ""
    ${AndIf} ${FileExists} "$R8\${FILE}"
        ClearErrors
        FileOpen $R7 "$R8\${FILE}" a
        ${If} ${Errors}
            StrCpy $R9 "$R8\${FILE}"
        ${Else}
            FileClose $R7
        ${EndIf}
    ${EndIf}
!macroend

; wait_until_free FOLDER: returns once no file of the program in FOLDER is in use; until then
; asks to close Velkaro, and ends the installer (or uninstaller) on Cancel or when silent.
!macro define_wait_until_free un
Function ${un}wait_until_free
    Exch $R8
    Push $R7
    Push $R9
    retry:
    StrCpy $R9 ""
    !insertmacro ForEachFile check_file
    ${If} $R9 != ""
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Velkaro 正在运行，或它的文件正被其他程序使用：$\r$\n$R9$\r$\n$\r$\n请先关闭 Velkaro，然后点“重试”。点“取消”则不作任何更改。" /SD IDCANCEL IDRETRY retry
        SetErrorLevel ${STATUS_IN_USE}
        Quit
    ${EndIf}
    Pop $R9
    Pop $R7
    Pop $R8
FunctionEnd
!macroend
!insertmacro define_wait_until_free ""
!insertmacro define_wait_until_free "un."

Var installed_version
Var installed_folder

; Both the installed version's folder, which its uninstaller empties, and the one to install into.
Function wait_until_folders_free
    ${If} $installed_folder != ""
        Push $installed_folder
        Call wait_until_free
    ${EndIf}
    Push $INSTDIR
    Call wait_until_free
FunctionEnd

Section "Velkaro" section_program
    SectionIn RO
    ; An older version goes first, by its own uninstaller, so that no file it had and this one
    ; has not is left behind, wherever it was installed. Nothing is changed before every file
    ; of it can be removed; its uninstaller checks that again, and changes nothing either when
    ; it refuses.
    ${Do}
        Call wait_until_folders_free
        ${If} $installed_folder == ""
        ${OrIfNot} ${FileExists} "$installed_folder\uninstall.exe"
            ${Break}
        ${EndIf}
        StrCpy $0 ""
        ClearErrors
        ExecWait '"$installed_folder\uninstall.exe" /S /UPGRADE _?=$installed_folder' $0
        ${If} $0 == 0
            Delete "$installed_folder\uninstall.exe"
            RMDir "$installed_folder"
            ${Break}
        ${ElseIf} $0 != ${STATUS_IN_USE}
            MessageBox MB_OK|MB_ICONSTOP "未能卸载已安装的 Velkaro $installed_version（状态 $0），未作任何更改。" /SD IDOK
            SetErrorLevel 5
            Quit
        ${EndIf}
    ${Loop}
    ; The entry in Settings > Apps and the uninstaller come before the files, so that whatever
    ; stops the copying leaves no file without them.
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Velkaro"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velkaro.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ; _?= runs the uninstaller where it is, not from a copy in %TEMP% that would stay there (and
    ; ask for a delete at reboot under HKLM), and so its exit status is the uninstall's.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    !insertmacro InstallFiles
    CreateShortcut "$SMPROGRAMS\Velkaro.lnk" "$INSTDIR\velkaro.exe" "" "$INSTDIR\velkaro.exe" 0 \
        SW_SHOWNORMAL "" "${DESCRIPTION}"
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "桌面快捷方式" section_desktop
    CreateShortcut "$DESKTOP\Velkaro.lnk" "$INSTDIR\velkaro.exe" "" "$INSTDIR\velkaro.exe" 0 \
        SW_SHOWNORMAL "" "${DESCRIPTION}"
SectionEnd

; NSIS reads /D= only unquoted and last; a quoted "/D=folder", as a folder with spaces invites,
; it leaves aside: the folder is taken from it here rather than ignored.
Function read_quoted_folder
    ${GetParameters} $0
    StrLen $2 $0
    StrCpy $3 0
    ${DoWhile} $3 < $2
        StrCpy $4 $0 4 $3
        ${If} $4 == '"/D='
            IntOp $3 $3 + 4
            StrCpy $5 $0 "" $3
            StrLen $7 $5
            StrCpy $6 0
            ${DoWhile} $6 < $7
                StrCpy $4 $5 1 $6
                ${If} $4 == '"'
                    ${Break}
                ${EndIf}
                IntOp $6 $6 + 1
            ${Loop}
            StrCpy $INSTDIR $5 $6
            ${Break}
        ${EndIf}
        IntOp $3 $3 + 1
    ${Loop}
FunctionEnd

Function .onInit
    ReadRegStr $installed_version HKCU "${UNINSTALL_KEY}" "DisplayVersion"
    ReadRegStr $installed_folder HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $installed_version != ""
        ${VersionCompare} "$installed_version" "${VERSION}" $0
        ${If} $0 == 1
            MessageBox MB_OK|MB_ICONSTOP "已安装较新的 Velkaro $installed_version，不能用 ${VERSION} 覆盖。$\r$\n如确需使用旧版本，请先在“设置 › 应用”中卸载 Velkaro $installed_version。" /SD IDOK
            SetErrorLevel 3
            Quit
        ${EndIf}
    ${EndIf}
    Call read_quoted_folder
    Call wait_until_folders_free
    ; An upgrade keeps the desktop shortcut that the user asked for before.
    ${If} ${FileExists} "$DESKTOP\Velkaro.lnk"
        !insertmacro SelectSection ${section_desktop}
    ${EndIf}
FunctionEnd

Function un.onInit
    Push $INSTDIR
    Call un.wait_until_free
FunctionEnd

Section "Uninstall"
    Push $INSTDIR
    Call un.wait_until_free
    Delete "$SMPROGRAMS\Velkaro.lnk"
    Delete "$DESKTOP\Velkaro.lnk"
    !insertmacro RemoveFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; The running uninstaller cannot delete itself (nor, started from its folder without _?=, its
; copy in %TEMP%): cmd.exe does, hidden, once it has ended, and removes the folder if empty.
; Not when the installer of a later version runs it, which writes its own uninstaller there.
Function un.onUninstSuccess
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/UPGRADE" $1
    ${IfNot} ${Errors}
        Return
    ${EndIf}
    SetOutPath "$TEMP"
    ExecShell "" "$SYSDIR\cmd.exe" '/d /q /c for /l %i in (1,1,120) do (del /f /q "$EXEPATH" 2>nul & if not exist "$EXEPATH" (rd "$EXEDIR" 2>nul & exit) else ping -n 2 127.0.0.1 >nul )' SW_HIDE
FunctionEnd
