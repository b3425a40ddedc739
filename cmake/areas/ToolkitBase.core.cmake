# Portable sources and native tests of the toolkit's control base.
list(APPEND MD_AREA_CORE_SOURCES)
list(APPEND MD_CORE_TEST_SOURCES)
