# Windows sources and tests of the picture control and the icon font.
target_sources(mdtoolkit PRIVATE)
list(APPEND MD_TOOLKIT_TEST_SOURCES)
