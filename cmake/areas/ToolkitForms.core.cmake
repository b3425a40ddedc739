# Portable sources and native tests of forms, title bar, blur material, dialogs, standard icons.
list(APPEND MD_AREA_CORE_SOURCES)
list(APPEND MD_CORE_TEST_SOURCES)
