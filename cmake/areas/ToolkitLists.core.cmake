# Portable sources and native tests of layouts, lists, scroll bars.
list(APPEND MD_AREA_CORE_SOURCES)
list(APPEND MD_CORE_TEST_SOURCES)
