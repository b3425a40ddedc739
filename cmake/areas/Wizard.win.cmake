# Windows sources and tests of the uninstaller's wizard window.
target_sources(mduninstaller PRIVATE uninstaller/MainUnit.cpp)
target_link_libraries(mduninstaller PUBLIC mdtoolkit)
list(APPEND MD_UNINSTALLER_TEST_SOURCES tests/uninstaller/WizardDriver.cpp tests/uninstaller/WizardFlowTest.cpp
  tests/uninstaller/WizardLookTest.cpp tests/uninstaller/WizardWindowTest.cpp)

# The wizard's pictures, drawn at build time and embedded in Sweepkit.exe.
set(MD_WIZARD_ART ${CMAKE_BINARY_DIR}/art/Cover_Image.png ${CMAKE_BINARY_DIR}/art/Installer_Logo.png)
add_custom_command(OUTPUT ${MD_WIZARD_ART}
  COMMAND bash ${CMAKE_SOURCE_DIR}/uninstaller/art/make-artwork.sh ${CMAKE_BINARY_DIR}/art
  DEPENDS ${CMAKE_SOURCE_DIR}/uninstaller/art/make-artwork.sh ${CMAKE_SOURCE_DIR}/uninstaller/art/note.mvg
  COMMENT "Drawing the wizard's pictures")
add_custom_target(wizard_art DEPENDS ${MD_WIZARD_ART})
add_dependencies(Sweepkit wizard_art)
set_source_files_properties(uninstaller/Sweepkit.rc PROPERTIES OBJECT_DEPENDS "${MD_WIZARD_ART}")
target_include_directories(Sweepkit PRIVATE ${CMAKE_BINARY_DIR}/art)

# Benchmark: the wizard's start to its first page against a bare window (scripts/bench.sh).
add_executable(wizard_bench bench/wizard_bench.cpp tests/uninstaller/FakeInstall.cpp tests/uninstaller/WizardDriver.cpp
  ${MD_MANIFEST_RC})
target_link_libraries(wizard_bench PRIVATE mduninstaller mdtestsupport)
add_dependencies(wizard_bench Sweepkit test_child)
