; The ExpendTime installer for Windows: the 64-bit program on 64-bit
; Windows, the 32-bit one elsewhere, with a Start-menu entry and an
; uninstaller. scripts/windows.sh gives VERSION, STAGE (the installed
; files of each architecture, under i686/ and x86_64/) and OUTFILE.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include LogicLib.nsh
!include x64.nsh

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ExpendTime"

Name "ExpendTime ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\ExpendTime"
ShowInstDetails show
ShowUninstDetails show

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles
LicenseData "${STAGE}/x86_64/LICENSE"

Function .onInit
    ${If} ${RunningX64}
        SetRegView 64
        StrCpy $INSTDIR "$PROGRAMFILES64\ExpendTime"
    ${EndIf}
FunctionEnd

Section "ExpendTime"
    SetOutPath "$INSTDIR"
    ${If} ${RunningX64}
        File "${STAGE}/x86_64/expendtime.exe"
    ${Else}
        File "${STAGE}/i686/expendtime.exe"
    ${EndIf}
    File "${STAGE}/x86_64/LICENSE"
    File "${STAGE}/x86_64/README.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    SetShellVarContext all
    CreateShortcut "$SMPROGRAMS\ExpendTime.lnk" "$INSTDIR\expendtime.exe"

    WriteRegStr HKLM "${KEY}" "DisplayName" "ExpendTime"
    WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${KEY}" "Publisher" "The ExpendTime developers"
    WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\expendtime.exe"
    WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
    ${If} ${RunningX64}
        SetRegView 64
    ${EndIf}
FunctionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\ExpendTime.lnk"
    Delete "$INSTDIR\expendtime.exe"
    Delete "$INSTDIR\LICENSE"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${KEY}"
SectionEnd
