; The application user model ID on a shortcut, through the shell link's property store.

!define CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define IID_IPersistFile "{0000010B-0000-0000-C000-000000000046}"
!define IID_IPropertyStore "{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}"
!define PKEY_AppUserModel_ID_FMTID "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}"
!define VT_LPWSTR 31
!define STGM_READWRITE 2

; Stack: the AUMID on top, the shortcut's path below it.
Function SetShortcutAppUserModelId
  Exch $1 ; AUMID
  Exch
  Exch $0 ; shortcut
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  Push $8
  Push $9
  System::Call 'ole32::CoInitialize(p 0) i.r9'
  System::Call 'ole32::CoCreateInstance(g "${CLSID_ShellLink}", p 0, i 1, g "${IID_IShellLinkW}", *p .r2) i.r8'
  ${If} $8 = 0
    System::Call '$2->0(g "${IID_IPersistFile}", *p .r3) i.r8'
    ${If} $8 = 0
      System::Call '$3->5(w r0, i ${STGM_READWRITE}) i.r8'
      System::Call '$2->0(g "${IID_IPropertyStore}", *p .r4) i.r8'
      ${If} $8 = 0
        System::Call '*(g "${PKEY_AppUserModel_ID_FMTID}", i 5) p.r5'
        System::Call '*(&w1024 r1) p.r6'
        ; PROPVARIANT: vt and three reserved words, then the string pointer; 24 bytes.
        System::Call '*(&i2 ${VT_LPWSTR}, &i2 0, &i2 0, &i2 0, p r6, p 0, p 0) p.r7'
        System::Call '$4->6(p r5, p r7) i.r8'
        ${If} $8 = 0
          System::Call '$4->7() i.r8'
        ${EndIf}
        ${If} $8 = 0
          System::Call '$3->6(p 0, i 1) i.r8'
        ${EndIf}
        ${If} $8 <> 0
          DetailPrint "The shortcut's application ID could not be set ($8)."
        ${EndIf}
        System::Free $7
        System::Free $6
        System::Free $5
        System::Call '$4->2()'
      ${EndIf}
      System::Call '$3->2()'
    ${EndIf}
    System::Call '$2->2()'
  ${EndIf}
  ${If} $9 >= 0
    System::Call 'ole32::CoUninitialize()'
  ${EndIf}
  Pop $9
  Pop $8
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $0
  Pop $1
FunctionEnd
