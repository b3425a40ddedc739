# Windows sources and tests of layouts, lists, scroll bars.
target_sources(mdtoolkit PRIVATE toolkit/Lumo.Layouts.cpp toolkit/Lumo.Scrollbar.cpp toolkit/Lumo.Lists.cpp
  toolkit/Lumo.Lists.Accessible.cpp)
list(APPEND MD_TOOLKIT_TEST_SOURCES tests/toolkit/ListsTest.cpp tests/toolkit/ScrollCaptureTest.cpp)
