; The install folder: which folders are acceptable, whether Melodeck runs from it, and the
; write through a staging folder that is swapped in only when every file was written.

Function TrimInstDir
  StrCpy $R9 $INSTDIR "" -1
  ${If} $R9 == "\"
    StrCpy $INSTDIR $INSTDIR -1
  ${EndIf}
FunctionEnd

; $0 := "" when the folder may be installed into, else why not. Only a new or empty folder, or
; the one the uninstall record names, and nothing that Sweepkit's removal guard would refuse:
; SetupFolderCheck answers with the guard's own rules (its exit code: 0, or 10 + the verdict).
Function FolderAcceptable
  StrCpy $0 ""
  InitPluginsDir
  File "/oname=$PLUGINSDIR\FolderCheck.exe" "${FOLDERCHECK}"
  ReadRegStr $3 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ; A trailing backslash would escape the closing quote of the argument.
  StrCpy $4 $3 "" -1
  ${If} $4 == "\"
    StrCpy $3 $3 -1
  ${EndIf}
  ClearErrors
  ExecWait '"$PLUGINSDIR\FolderCheck.exe" "$INSTDIR" "$3"' $1
  ${If} ${Errors}
    StrCpy $1 ""
  ${EndIf}
  ${Switch} $1
    ${Case} 0
      Return
    ${Case} 11
      StrCpy $5 "is not a full path on a local drive"
      ${Break}
    ${Case} 12
      StrCpy $5 "is the root of a drive"
      ${Break}
    ${Case} 13
      StrCpy $5 "is a system or shell folder, or holds one"
      ${Break}
    ${Case} 15
      StrCpy $5 "is reached through a link (a junction or symbolic link), so where it really is cannot be told"
      ${Break}
    ${Case} 18
      StrCpy $0 "The folder $INSTDIR already holds other files. Please choose an empty or a new folder for Melodeck."
      Return
    ${Case} 19
      StrCpy $5 "is a file, not a folder"
      ${Break}
    ${Default}
      StrCpy $0 "Setup could not check the folder $INSTDIR. Please choose another folder."
      Return
  ${EndSwitch}
  StrCpy $0 "Melodeck cannot be installed in $INSTDIR: it $5. Please choose another folder."
FunctionEnd

; $0 := 1 when the installed Melodeck.exe cannot be opened for writing: a running program's
; image cannot.
Function MelodeckInUse
  StrCpy $0 0
  ${IfNot} ${FileExists} "$INSTDIR\Melodeck.exe"
    Return
  ${EndIf}
  ClearErrors
  FileOpen $1 "$INSTDIR\Melodeck.exe" a
  ${If} ${Errors}
    StrCpy $0 1
  ${Else}
    FileClose $1
  ${EndIf}
FunctionEnd

; $0 := "" once no Melodeck runs from the folder. The update hand-off waits (bounded) for the
; copy that has just started it to end; otherwise the user is asked to close it.
Function WaitUntilMelodeckEnded
  StrCpy $3 0
  ${Do}
    Call MelodeckInUse
    ${If} $0 == 0
      StrCpy $0 ""
      Return
    ${EndIf}
    ${If} $UpdateMode == 1
      IntOp $3 $3 + 1
      ${If} $3 > 60
        ${Break}
      ${EndIf}
      Sleep 500
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Melodeck is running from $INSTDIR. Please close it and choose Retry." /SD IDCANCEL IDRETRY +2
      ${Break}
    ${EndIf}
  ${Loop}
  StrCpy $0 "Melodeck is running from $INSTDIR and cannot be replaced while it runs. Please close Melodeck and run Setup again."
FunctionEnd

; A macro, not a function: files written in the section count for the space shown.
!macro WriteStagedFiles
  StrCpy $0 ""
  RMDir /r "$INSTDIR\${STAGING}"
  ClearErrors
  SetOutPath "$INSTDIR\${STAGING}"
  File "${BINDIR}\Melodeck.exe"
  File "${BINDIR}\WebView2Loader.dll"
  File "${BINDIR}\md_xhost"
  File "${BINDIR}\Sweepkit.exe"
  SetOutPath "$INSTDIR\${STAGING}\Extensions"
  File /r "${BINDIR}\Extensions\*"
  ${If} ${Errors}
    SetOutPath "$TEMP"
    RMDir /r "$INSTDIR\${STAGING}"
    StrCpy $0 "Setup could not write Melodeck's files to $INSTDIR. The installed copy was left as it was."
  ${EndIf}
  SetOutPath "$TEMP"
!macroend

!macro Retire ITEM
  ${If} $0 == ""
  ${AndIf} ${FileExists} "$INSTDIR\${ITEM}"
    ClearErrors
    Rename "$INSTDIR\${ITEM}" "$INSTDIR\${RETIRED}\${ITEM}"
    ${If} ${Errors}
      StrCpy $0 "Setup could not replace $INSTDIR\${ITEM}. The installed copy was left as it was."
    ${EndIf}
  ${EndIf}
!macroend

!macro PutInPlace ITEM
  ${If} $0 == ""
    ClearErrors
    Rename "$INSTDIR\${STAGING}\${ITEM}" "$INSTDIR\${ITEM}"
    ${If} ${Errors}
      StrCpy $0 "Setup could not write $INSTDIR\${ITEM}. The installed copy was left as it was."
    ${EndIf}
  ${EndIf}
!macroend

!macro Restore ITEM
  ${If} ${FileExists} "$INSTDIR\${RETIRED}\${ITEM}"
    RMDir /r "$INSTDIR\${ITEM}"
    Delete "$INSTDIR\${ITEM}"
    ClearErrors
    Rename "$INSTDIR\${RETIRED}\${ITEM}" "$INSTDIR\${ITEM}"
    ${If} ${Errors}
      StrCpy $4 1
    ${EndIf}
  ${EndIf}
!macroend

!macro ForEachItem MACRO
  !insertmacro ${MACRO} "Melodeck.exe"
  !insertmacro ${MACRO} "WebView2Loader.dll"
  !insertmacro ${MACRO} "md_xhost"
  !insertmacro ${MACRO} "Sweepkit.exe"
  !insertmacro ${MACRO} "Extensions"
!macroend

; The previous copy's items move aside, the staged ones take their place; when any rename
; fails, the previous items are put back.
Function SwapInStagedFiles
  StrCpy $0 ""
  RMDir /r "$INSTDIR\${RETIRED}"
  CreateDirectory "$INSTDIR\${RETIRED}"
  !insertmacro ForEachItem Retire
  !insertmacro ForEachItem PutInPlace
  StrCpy $4 0
  ${If} $0 != ""
    !insertmacro ForEachItem Restore
  ${EndIf}
  ; What could not be put back stays in the retired folder: it is the only copy left.
  ${If} $4 == 0
    RMDir /r "$INSTDIR\${RETIRED}"
  ${EndIf}
  RMDir /r "$INSTDIR\${STAGING}"
FunctionEnd
