# Portable sources and native tests of buttons, check box, text box, icon view, progress.
list(APPEND MD_AREA_CORE_SOURCES)
list(APPEND MD_CORE_TEST_SOURCES)
