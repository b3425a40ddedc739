# Windows sources and tests of buttons, check box, text box, icon view, progress.
target_sources(mdtoolkit PRIVATE)
list(APPEND MD_TOOLKIT_TEST_SOURCES)
