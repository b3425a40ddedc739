# Portable sources and native tests of forms, title bar, blur material, dialogs, standard icons.
list(APPEND MD_AREA_CORE_SOURCES toolkit/DialogRules.cpp toolkit/FormRules.cpp toolkit/BlurRules.cpp
  toolkit/StandardIconRules.cpp)
list(APPEND MD_CORE_TEST_SOURCES tests/core/DialogRulesTest.cpp tests/core/FormRulesTest.cpp
  tests/core/BlurRulesTest.cpp tests/core/StandardIconRulesTest.cpp)
