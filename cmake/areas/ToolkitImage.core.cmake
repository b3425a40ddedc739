# Portable sources and native tests of the picture control and the icon font.
list(APPEND MD_AREA_CORE_SOURCES toolkit/fonts/GlyphMap.cpp)
list(APPEND MD_CORE_TEST_SOURCES tests/core/IconGlyphMapTest.cpp)
