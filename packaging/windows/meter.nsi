; The installer of one edition of the program for 64-bit Windows, made by
; scripts/windows.sh:
;   makensis -DEDITION=English -DVERSION=1.0.0 -DSTAGE=<folder> -DOUTFILE=<file>
;            -DICON=<meter.ico> meter.nsi
; STAGE holds meter.exe, licences\, relink\ and, for German and Turkish,
; translations\. A silent install: setup.exe /S
; (and /D=<folder> as the last argument for another folder); a silent
; uninstall: uninstall.exe /S.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"

!define PRODUCT "Meter"
; Each edition has a folder, a start-menu entry and an uninstall key of its
; own, so that editions install side by side; the English one keeps the plain
; name, which an update finds.
!if "${EDITION}" == "German"
    !define ENTRY "${PRODUCT} (Deutsch)"
!else if "${EDITION}" == "Turkish"
    !define ENTRY "${PRODUCT} (Türkçe)"
!else
    !define ENTRY "${PRODUCT}"
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${ENTRY}"

Name "${ENTRY}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${ENTRY}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION} (${EDITION})"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup (${EDITION} edition)"
VIAddVersionKey /LANG=0 "CompanyName" "Meter developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "Meter developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\meter.exe"

; The notice is for reading, not a licence agreement to accept: the page says
; so in the edition's language, and goes on with Next.
!define MUI_PAGE_HEADER_TEXT "$(NoticeHeader)"
!define MUI_PAGE_HEADER_SUBTEXT "$(NoticeSubheader)"
!define MUI_LICENSEPAGE_TEXT_TOP "$(NoticeTop)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(NoticeBottom)"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\licences\NOTICE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The installer speaks the edition's language.
!insertmacro MUI_LANGUAGE "${EDITION}"

!if "${EDITION}" == "German"
    LangString NoticeHeader ${LANG_GERMAN} "Hinweise"
    LangString NoticeSubheader ${LANG_GERMAN} "Die Hinweise zum Programm und die Lizenzen seiner Teile"
    LangString NoticeTop ${LANG_GERMAN} "Die Hinweise stehen auf Englisch, wie die Lizenzen, auf die sie verweisen:"
    LangString NoticeBottom ${LANG_GERMAN} "Sie werden mit dem Programm im Ordner licences installiert. Es gibt nichts zu bestätigen."
!else if "${EDITION}" == "Turkish"
    LangString NoticeHeader ${LANG_TURKISH} "Bildirimler"
    LangString NoticeSubheader ${LANG_TURKISH} "Programın bildirimleri ve parçalarının lisansları"
    LangString NoticeTop ${LANG_TURKISH} "Bildirimler, değindikleri lisanslar gibi İngilizcedir:"
    LangString NoticeBottom ${LANG_TURKISH} "Programla birlikte licences klasörüne kurulurlar. Onaylanacak bir şey yoktur."
!else
    LangString NoticeHeader ${LANG_ENGLISH} "Notices"
    LangString NoticeSubheader ${LANG_ENGLISH} "The program's notices and the licences of its parts"
    LangString NoticeTop ${LANG_ENGLISH} "The notices, and the licences they refer to:"
    LangString NoticeBottom ${LANG_ENGLISH} "They are installed with the program in the licences folder. There is nothing to accept."
!endif

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Meter"
    SetOutPath "$INSTDIR"
    File "${STAGE}\meter.exe"
    SetOutPath "$INSTDIR\licences"
    File /r "${STAGE}\licences\*"
    SetOutPath "$INSTDIR\relink"
    File /r "${STAGE}\relink\*"
!if /FileExists "${STAGE}\translations\*.qm"
    SetOutPath "$INSTDIR\translations"
    File "${STAGE}\translations\*.qm"
!endif
    ; The start-menu entry starts the program in the user's own folder, as
    ; the system's own command-line entry does: not in the program's folder,
    ; where a user may not write. The shortcut's working folder is the output
    ; folder, here a text the system expands when the entry is started.
    StrCpy $OUTDIR "%USERPROFILE%"
    CreateShortCut "$SMPROGRAMS\${ENTRY}.lnk" "$INSTDIR\meter.exe"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${ENTRY}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Meter developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\meter.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${ENTRY}.lnk"
    Delete "$INSTDIR\meter.exe"
    RMDir /r "$INSTDIR\licences"
    RMDir /r "$INSTDIR\relink"
    RMDir /r "$INSTDIR\translations"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
