; Melodeck's installer: a per-user install without elevation. Sweepkit is the uninstaller, so
; no uninstaller of this system's own is written.
;
; makensis -DVERSION=1.2.1.0 -DBINDIR=<folder with the programs> -DOUTFILE=<setup.exe>
;          -DFOLDERCHECK=<SetupFolderCheck.exe> Melodeck.nsi
; BINDIR holds Melodeck.exe, WebView2Loader.dll, md_xhost (the runtime's X helper under Wine),
; Sweepkit.exe and the Extensions folder.

!ifndef VERSION | BINDIR | OUTFILE | FOLDERCHECK
  !error "VERSION, BINDIR, OUTFILE and FOLDERCHECK must be defined"
!endif
!define /ifndef ICON "${__FILEDIR__}\..\shell\res\app.ico"

!define PRODUCT "Melodeck"
!define PUBLISHER "Vantrel Software"
!define AUMID "com.vantrelsoft.melodeck"
!define UNINSTALL_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define AUMID_KEY "Software\Classes\AppUserModelId\${AUMID}"
; Work folders inside the install folder, so that the swap is a rename on one volume.
!define STAGING "~setup-new"
!define RETIRED "~setup-old"
!define SETUP_REFUSED 2

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS all
ManifestDPIAware true
CRCCheck on

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PUBLISHER}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Melodeck.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

Var UpdateMode ; "-ad": the update check's hand-off

!include "${__FILEDIR__}\Folders.nsh"
!include "${__FILEDIR__}\Shortcut.nsh"

Function .onInit
  SetShellVarContext current
  SetRegView 64
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "-ad" $R1
  ${IfNot} ${Errors}
  ${AndIf} $R1 == ""
    StrCpy $UpdateMode 1
    SetSilent silent
    ; Over the copy the uninstall record names, wherever /D= or the default point.
    ReadRegStr $R2 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R2 != ""
      StrCpy $INSTDIR $R2
    ${EndIf}
  ${EndIf}
  Call TrimInstDir
FunctionEnd

Function DirectoryLeave
  Call TrimInstDir
  Call FolderAcceptable
  ${If} $0 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "$0"
    Abort
  ${EndIf}
FunctionEnd

; Refusals end the installer with a message (shown unless silent) and exit code 2.
!macro Refuse TEXT
  SetErrorLevel ${SETUP_REFUSED}
  DetailPrint "${TEXT}"
  MessageBox MB_OK|MB_ICONSTOP "${TEXT}" /SD IDOK
  Abort
!macroend

Section "Install"
  SetShellVarContext current
  SetRegView 64
  Call FolderAcceptable
  ${If} $0 != ""
    !insertmacro Refuse "$0"
  ${EndIf}
  Call WaitUntilMelodeckEnded
  ${If} $0 != ""
    !insertmacro Refuse "$0"
  ${EndIf}

  !insertmacro WriteStagedFiles
  ${If} $0 != ""
    !insertmacro Refuse "$0"
  ${EndIf}
  Call SwapInStagedFiles
  ${If} $0 != ""
    !insertmacro Refuse "$0"
  ${EndIf}

  Call WriteUninstallRecord
  Call WriteWineAppDefaults
  Call CreateStartMenuShortcut
  ${If} $UpdateMode == 1
    Exec '"$INSTDIR\Melodeck.exe"'
  ${EndIf}
SectionEnd

Function .onInstFailed
  ; An update that could not be written leaves the previous copy, which is started again.
  ${If} $UpdateMode == 1
  ${AndIf} ${FileExists} "$INSTDIR\Melodeck.exe"
    Call MelodeckInUse
    ${If} $0 == 0
      Exec '"$INSTDIR\Melodeck.exe"'
    ${EndIf}
  ${EndIf}
FunctionEnd

Function WriteUninstallRecord
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR\"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Melodeck.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Sweepkit.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Sweepkit.exe" -silent'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
FunctionEnd

; Under Wine the browser draws the page in a window inside Melodeck's own; Wine's client-side
; graphics would paint over it, so they are off for Melodeck alone. Windows never reads the key.
Function WriteWineAppDefaults
  WriteRegStr HKCU "Software\Wine\AppDefaults\Melodeck.exe\X11 Driver" "ClientSideGraphics" "N"
FunctionEnd

Function CreateStartMenuShortcut
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Melodeck.exe" "" "$INSTDIR\Melodeck.exe" 0
  Push "$SMPROGRAMS\${PRODUCT}.lnk"
  Push "${AUMID}"
  Call SetShortcutAppUserModelId
  WriteRegStr HKCU "${AUMID_KEY}" "DisplayName" "${PRODUCT}"
FunctionEnd
