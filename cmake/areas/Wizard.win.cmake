# Windows sources and tests of the uninstaller's wizard window.
target_sources(mduninstaller PRIVATE)
list(APPEND MD_UNINSTALLER_TEST_SOURCES)
