# Melodeck's installer, made with Debian's makensis when it is installed (scripts/setup.sh
# installs it). Written to <build>/installer/Melodeck-Setup-<version>.exe, unsigned; the tests
# sign copies with the test publisher's certificate.
find_program(MAKENSIS makensis)
if(NOT MAKENSIS)
  message(STATUS "makensis not found: Melodeck's installer and its life-cycle test are not built")
  return()
endif()

# The product version is the program's own, AppVersion().
file(READ ${CMAKE_SOURCE_DIR}/shell/ShellEnvironment.cpp MD_SHELL_ENVIRONMENT)
string(REGEX MATCH "AppVersion\\(\\) {[^}]*TVersion version\\(([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)\\)"
  MD_VERSION_MATCH "${MD_SHELL_ENVIRONMENT}")
if(NOT MD_VERSION_MATCH)
  message(FATAL_ERROR "Melodeck's version was not found in shell/ShellEnvironment.cpp")
endif()
set(MELODECK_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}.${CMAKE_MATCH_4})
math(EXPR MD_NEXT_MINOR "${CMAKE_MATCH_2} + 1")
# A later build of the same programs, for the update step of the life-cycle test.
set(MELODECK_NEWER_VERSION ${CMAKE_MATCH_1}.${MD_NEXT_MINOR}.0.0)

# The installer asks this helper, with the removal guard's own rules, whether a folder is one it
# may install into.
add_executable(SetupFolderCheck WIN32 installer/FolderCheck.cpp ${MD_MANIFEST_RC})
target_link_options(SetupFolderCheck PRIVATE -municode)
target_link_libraries(SetupFolderCheck PRIVATE mdcommon)

set(MD_INSTALLER_DIR ${CMAKE_BINARY_DIR}/installer)
set(MELODECK_INSTALLER ${MD_INSTALLER_DIR}/Melodeck-Setup-${MELODECK_VERSION}.exe)
file(GLOB MD_INSTALLER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/installer/*)

function(md_make_installer output version)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_STRIP} --strip-all -o ${folder}/SetupFolderCheck.exe $<TARGET_FILE:SetupFolderCheck>
    COMMAND ${MAKENSIS} -V2 -WX -DVERSION=${version} -DBINDIR=${MD_DIST_DIR} -DOUTFILE=${output}
            -DFOLDERCHECK=${folder}/SetupFolderCheck.exe ${CMAKE_SOURCE_DIR}/installer/Melodeck.nsi
    DEPENDS ${MD_DIST_FILES} ${MD_INSTALLER_SOURCES} SetupFolderCheck
    VERBATIM)
endfunction()

md_make_installer(${MELODECK_INSTALLER} ${MELODECK_VERSION})
add_custom_target(installer ALL DEPENDS ${MELODECK_INSTALLER})
