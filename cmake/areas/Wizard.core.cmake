# Portable sources and native tests of the uninstaller's wizard window.
list(APPEND MD_AREA_CORE_SOURCES uninstaller/WizardRules.cpp)
list(APPEND MD_CORE_TEST_SOURCES tests/uninstaller/WizardRulesTest.cpp)
