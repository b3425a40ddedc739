# Windows sources and tests of the toolkit's control base.
target_sources(mdtoolkit PRIVATE toolkit/Lumo.Controls.cpp toolkit/Lumo.Graphics.cpp toolkit/Lumo.Accessibility.cpp)
target_link_libraries(mdtoolkit PUBLIC oleacc oleaut32 msimg32)
list(APPEND MD_TOOLKIT_TEST_SOURCES tests/toolkit/ControlBaseTest.cpp tests/toolkit/ControlBaseInputTest.cpp
  tests/toolkit/ControlBaseAccessibilityTest.cpp tests/toolkit/ThemeSwitchTest.cpp)
