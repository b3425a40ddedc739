# Windows sources and tests of forms, title bar, blur material, dialogs, standard icons.
target_sources(mdtoolkit PRIVATE toolkit/Lumo.TitleBar.cpp toolkit/Lumo.Forms.cpp toolkit/Lumo.Panels.cpp
  toolkit/Lumo.StandardIcons.cpp toolkit/Lumo.Dialogs.cpp toolkit/Lumo.QuickDialogs.cpp toolkit/Lumo.BlurMaterial.cpp)
list(APPEND MD_TOOLKIT_TEST_SOURCES tests/toolkit/FormsTest.cpp tests/toolkit/DialogsTest.cpp
  tests/toolkit/GalleryTest.cpp tests/toolkit/FormWindowTest.cpp tests/toolkit/DialogWindowTest.cpp
  tests/toolkit/DisplayScaleTest.cpp)
