# Windows sources and tests of forms, title bar, blur material, dialogs, standard icons.
target_sources(mdtoolkit PRIVATE)
list(APPEND MD_TOOLKIT_TEST_SOURCES)
