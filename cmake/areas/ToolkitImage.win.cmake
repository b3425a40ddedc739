# Windows sources and tests of the picture control and the icon font.
# The icon font comes from Debian's fonts-materialdesignicons-webfont (scripts/setup.sh) and is
# compiled in as a byte array.
find_file(MD_ICON_FONT materialdesignicons-webfont.ttf
  PATHS /usr/share/fonts/truetype/materialdesignicons-webfont NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(MD_ICON_FONT_CPP ${CMAKE_BINARY_DIR}/generated/EmbeddedIconFont.cpp)
add_custom_command(OUTPUT ${MD_ICON_FONT_CPP}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${MD_ICON_FONT} -DOUTPUT=${MD_ICON_FONT_CPP}
    -P ${CMAKE_SOURCE_DIR}/toolkit/fonts/EmbedFont.cmake
  DEPENDS ${MD_ICON_FONT} ${CMAKE_SOURCE_DIR}/toolkit/fonts/EmbedFont.cmake VERBATIM)
target_sources(mdtoolkit PRIVATE toolkit/IconFont.cpp ${MD_ICON_FONT_CPP})
list(APPEND MD_TOOLKIT_TEST_SOURCES tests/toolkit/IconFontTest.cpp)
target_sources(mdtoolkit PRIVATE toolkit/Vex.Visual.Image.cpp)
list(APPEND MD_TOOLKIT_TEST_SOURCES tests/toolkit/ImageTest.cpp tests/toolkit/ImageTestPictures.cpp)
list(APPEND MD_TOOLKIT_TEST_SOURCES tests/toolkit/TestForm.cpp tests/toolkit/TestFormTest.cpp)

# Benchmark of the toolkit's painting (run by scripts/bench.sh, not a test).
add_executable(toolkit_bench bench/toolkit_bench.cpp tests/toolkit/TestForm.cpp tests/toolkit/ImageTestPictures.cpp
  ${MD_MANIFEST_RC})
target_link_libraries(toolkit_bench PRIVATE mdtoolkit mduitestsupport GTest::gtest)
