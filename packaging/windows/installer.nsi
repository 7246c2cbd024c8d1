; SPDX-License-Identifier: MIT
; The Windows installer: per user, without administrator rights, into
; %LOCALAPPDATA%\Programs\Velkaro, with a Start-menu shortcut, an entry in Settings > Apps and an
; uninstaller; in Simplified Chinese. cmake/windows/make_packages.sh builds it:
;   makensis -DVERSION=1.00 -DSTAGE=<install tree> -DFILES=<files.nsh> -DOUTFILE=<setup.exe>
;            -DICON=<velkaro.ico> -DCOMPANY=... -DCOPYRIGHT=... -DDESCRIPTION=... installer.nsi
; FILES defines the macros InstallFiles and RemoveFiles, one line per file of the install tree,
; so that uninstalling removes what was installed and nothing else.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS Win10
ManifestDPIAware true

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
!insertmacro MUI_PAGE_WELCOME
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

Var installed_version
Var installed_folder

Section "Velkaro" section_program
    SectionIn RO
    ; An older version goes first, by its own uninstaller, so that no file it had and this one
    ; has not is left behind, wherever it was installed.
    ${If} $installed_folder != ""
    ${AndIf} ${FileExists} "$installed_folder\uninstall.exe"
        ExecWait '"$installed_folder\uninstall.exe" /S _?=$installed_folder'
        Delete "$installed_folder\uninstall.exe"
        RMDir "$installed_folder"
    ${EndIf}
    SetOutPath "$INSTDIR"
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Velkaro.lnk" "$INSTDIR\velkaro.exe" "" "$INSTDIR\velkaro.exe" 0 \
        SW_SHOWNORMAL "" "${DESCRIPTION}"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Velkaro"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velkaro.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "桌面快捷方式" section_desktop
    CreateShortcut "$DESKTOP\Velkaro.lnk" "$INSTDIR\velkaro.exe" "" "$INSTDIR\velkaro.exe" 0 \
        SW_SHOWNORMAL "" "${DESCRIPTION}"
SectionEnd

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
    ; An upgrade keeps the desktop shortcut that the user asked for before.
    ${If} ${FileExists} "$DESKTOP\Velkaro.lnk"
        !insertmacro SelectSection ${section_desktop}
    ${EndIf}
FunctionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Velkaro.lnk"
    Delete "$DESKTOP\Velkaro.lnk"
    !insertmacro RemoveFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
