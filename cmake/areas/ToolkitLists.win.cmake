# Windows sources and tests of layouts, lists, scroll bars.
target_sources(mdtoolkit PRIVATE)
list(APPEND MD_TOOLKIT_TEST_SOURCES)
