# The life-cycle test: the real installer, signed by the test publisher like the update tests'
# installers, in this version and in a later one that the local version service offers.
if(NOT TARGET installer)
  return()
endif()

# The later build lives apart from the installer the build delivers.
set(MD_LIFECYCLE_DIR ${CMAKE_BINARY_DIR}/lifecycle)
md_make_installer(${MD_LIFECYCLE_DIR}/Melodeck-Setup-${MELODECK_NEWER_VERSION}.exe ${MELODECK_NEWER_VERSION})
set(MD_UNSIGNED_${MELODECK_VERSION} ${MELODECK_INSTALLER})
set(MD_UNSIGNED_${MELODECK_NEWER_VERSION} ${MD_LIFECYCLE_DIR}/Melodeck-Setup-${MELODECK_NEWER_VERSION}.exe)

set(MD_SIGNED_INSTALLERS)
foreach(version ${MELODECK_VERSION} ${MELODECK_NEWER_VERSION})
  set(signed ${MD_UPDATE_SERVICE_DIR}/files/Melodeck-Setup-${version}.exe)
  add_custom_command(OUTPUT ${signed}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${signed}
    COMMAND osslsigncode sign -certs ${MD_UPDATE_SERVICE_DIR}/publisher.pem -key ${MD_UPDATE_SERVICE_DIR}/publisher.key
            -h sha256 -n Melodeck -in ${MD_UNSIGNED_${version}} -out ${signed}
    DEPENDS ${MD_UNSIGNED_${version}} ${MD_UPDATE_SERVICE_DIR}/files/installer-signed.exe
    VERBATIM)
  list(APPEND MD_SIGNED_INSTALLERS ${signed})
endforeach()
add_custom_target(lifecycle_installers DEPENDS ${MD_SIGNED_INSTALLERS})
add_dependencies(lifecycle_installers update_service_files)

md_add_test(lifecycle_tests SOURCES tests/lifecycle/LifeCycleTest.cpp tests/lifecycle/LifeCycleSupport.cpp
  tests/update/VersionService.cpp
  LIBS mddemo mdsettings mduitestsupport propsys oleaut32
  HELPERS lifecycle_installers demo_files)
target_include_directories(lifecycle_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_compile_definitions(lifecycle_tests PRIVATE MD_INSTALLER_VERSION=L"${MELODECK_VERSION}"
  MD_NEWER_INSTALLER_VERSION=L"${MELODECK_NEWER_VERSION}")
# It installs into the user's real folders, record and Start menu, and runs the program.
set_tests_properties(lifecycle_tests PROPERTIES RUN_SERIAL TRUE)

# Install time against a plain copy of the same files, and the installer's size against theirs.
add_executable(install_bench bench/install_bench.cpp tests/lifecycle/LifeCycleSupport.cpp
  ${MD_MANIFEST_RC})
target_link_libraries(install_bench PRIVATE mdcommon mdtestsupport propsys oleaut32)
target_compile_definitions(install_bench PRIVATE MD_INSTALLER_VERSION=L"${MELODECK_VERSION}")
add_dependencies(install_bench installer)
