# Portable sources and native tests of buttons, check box, text box, icon view, progress.
list(APPEND MD_AREA_CORE_SOURCES toolkit/ButtonRules.cpp toolkit/CheckBoxRules.cpp toolkit/ProgressRules.cpp
  toolkit/TextBoxRules.cpp)
list(APPEND MD_CORE_TEST_SOURCES tests/core/ButtonRulesTest.cpp tests/core/CheckBoxRulesTest.cpp
  tests/core/ProgressRulesTest.cpp tests/core/TextBoxRulesTest.cpp)
