# The life-cycle test: the real installer, signed by the test publisher like the update tests'
# installers, in this version and in a later one that the local version service offers.
if(NOT TARGET installer)
  return()
endif()

set(MD_NEWER_INSTALLER ${MD_INSTALLER_DIR}/Melodeck-Setup-${MELODECK_NEWER_VERSION}.exe)
md_make_installer(${MD_NEWER_INSTALLER} ${MELODECK_NEWER_VERSION})

set(MD_SIGNED_INSTALLERS)
foreach(version ${MELODECK_VERSION} ${MELODECK_NEWER_VERSION})
  set(signed ${MD_UPDATE_SERVICE_DIR}/files/Melodeck-Setup-${version}.exe)
  add_custom_command(OUTPUT ${signed}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${signed}
    COMMAND osslsigncode sign -certs ${MD_UPDATE_SERVICE_DIR}/publisher.pem -key ${MD_UPDATE_SERVICE_DIR}/publisher.key
            -h sha256 -n Melodeck -in ${MD_INSTALLER_DIR}/Melodeck-Setup-${version}.exe -out ${signed}
    DEPENDS ${MD_INSTALLER_DIR}/Melodeck-Setup-${version}.exe ${MD_UPDATE_SERVICE_DIR}/files/installer-signed.exe
    VERBATIM)
  list(APPEND MD_SIGNED_INSTALLERS ${signed})
endforeach()
add_custom_target(lifecycle_installers DEPENDS ${MD_SIGNED_INSTALLERS})
add_dependencies(lifecycle_installers update_service_files)

md_add_test(lifecycle_tests SOURCES tests/lifecycle/LifeCycleTest.cpp tests/lifecycle/LifeCycleSupport.cpp
  tests/update/VersionService.cpp tests/common/TestSupport.cpp tests/ui/UiTestSupport.cpp
  LIBS mddemo mdsettings propsys oleaut32
  HELPERS lifecycle_installers demo_files)
target_include_directories(lifecycle_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_compile_definitions(lifecycle_tests PRIVATE MD_INSTALLER_VERSION=L"${MELODECK_VERSION}"
  MD_NEWER_INSTALLER_VERSION=L"${MELODECK_NEWER_VERSION}")
# It installs into the user's real folders, record and Start menu, and runs the program.
set_tests_properties(lifecycle_tests PROPERTIES RUN_SERIAL TRUE)
