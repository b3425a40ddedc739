# Windows sources and tests of the toolkit's control base.
target_sources(mdtoolkit PRIVATE)
list(APPEND MD_TOOLKIT_TEST_SOURCES)
