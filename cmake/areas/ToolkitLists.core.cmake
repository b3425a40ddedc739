# Portable sources and native tests of layouts, lists, scroll bars.
list(APPEND MD_AREA_CORE_SOURCES toolkit/ScrollbarRules.cpp toolkit/DrawListRules.cpp)
list(APPEND MD_CORE_TEST_SOURCES tests/core/ScrollbarRulesTest.cpp tests/core/DrawListRulesTest.cpp)
