# Windows sources and tests of buttons, check box, text box, icon view, progress.
target_sources(mdtoolkit PRIVATE toolkit/Lumo.Button.cpp toolkit/Lumo.CheckBox.cpp toolkit/Lumo.TextBox.cpp
  toolkit/Lumo.IconView.cpp toolkit/Lumo.Progress.cpp)
list(APPEND MD_TOOLKIT_TEST_SOURCES tests/toolkit/ControlsTestSupport.cpp tests/toolkit/ButtonTest.cpp
  tests/toolkit/CheckBoxTest.cpp tests/toolkit/ProgressTest.cpp tests/toolkit/TextBoxTest.cpp
  tests/toolkit/ControlsKeyboardTest.cpp tests/toolkit/ControlsScreenshotTest.cpp)
