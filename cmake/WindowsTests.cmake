# GoogleTest from Debian's sources, built with the cross compiler; ctest runs every test
# executable through the emulator (Wine).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

function(md_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;HELPERS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${MD_MANIFEST_RC})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  if(T_HELPERS)
    add_dependencies(${name} ${T_HELPERS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # Test programs share one desktop, where one's window may hide another's page: the runtime
  # keeps its screencast on while unseen, but where a test turns that off for itself.
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT MELODECK_SCREENCAST_UNSEEN=1)
endfunction()

# Small programs that tests start as real child processes.
function(md_add_helper name)
  add_executable(${name} ${ARGN} ${MD_MANIFEST_RC})
  target_link_options(${name} PRIVATE -municode)
  target_link_libraries(${name} PRIVATE mdcommon mdinstances)
endfunction()

md_add_test(core_tests_win SOURCES ${MD_CORE_TEST_SOURCES} LIBS mdcore)

# What many tests share, compiled once.
add_library(mdtestsupport STATIC tests/common/TestSupport.cpp)
target_link_libraries(mdtestsupport PUBLIC mdcommon)
add_library(mduitestsupport STATIC tests/ui/UiTestSupport.cpp)
target_link_libraries(mduitestsupport PUBLIC mdui mdtestsupport)

md_add_helper(test_child tests/helpers/test_child.cpp)
md_add_helper(console_child tests/helpers/console_child.cpp)
md_add_helper(instance_child tests/helpers/instance_child.cpp)
target_link_options(console_child PRIVATE -mwindows)
target_link_options(instance_child PRIVATE -mwindows)

md_add_test(common_tests SOURCES
  tests/common/RegistryTest.cpp tests/common/ShellFoldersTest.cpp tests/common/CommandLineTest.cpp
  tests/common/ProcessTest.cpp tests/common/ConsoleTest.cpp tests/common/StringsTest.cpp
  LIBS mdcommon mdtestsupport
  HELPERS test_child console_child)

md_add_test(settings_tests SOURCES tests/settings/IniSettingsTest.cpp
  LIBS mdsettings mdtestsupport)

md_add_test(instances_tests SOURCES tests/shell/InstancesTest.cpp
  LIBS mdinstances mdtestsupport
  HELPERS instance_child)

md_add_test(ui_tests SOURCES
  tests/ui/LayoutAndFormsTest.cpp tests/ui/TimersAndShellTest.cpp
  tests/ui/SampleFormTest.cpp tests/ui/FormPositionTest.cpp
  LIBS mdui mdsettings mduitestsupport)

# A screen reader's look at a window from a second process (MSAA: uuid before oleacc).
md_add_helper(msaa_reader tests/helpers/msaa_reader.cpp)
target_link_libraries(msaa_reader PRIVATE uuid oleacc oleaut32 ole32)

md_add_test(toolkit_tests SOURCES
  tests/toolkit/AnimationTest.cpp tests/toolkit/ThemeManagerTest.cpp tests/toolkit/RegistryTest.cpp
  ${MD_TOOLKIT_TEST_SOURCES}
  LIBS mdtoolkit mduitestsupport
  HELPERS msaa_reader)

md_add_test(uninstaller_tests SOURCES
  tests/uninstaller/FakeInstall.cpp tests/uninstaller/SilentRemovalTest.cpp tests/uninstaller/RemovalGuardTest.cpp
  tests/uninstaller/AppRegistrationTest.cpp tests/uninstaller/ProcessCheckTest.cpp
  tests/uninstaller/TestIcons.rc tests/uninstaller/StartupTest.cpp
  ${MD_UNINSTALLER_TEST_SOURCES}
  LIBS mduninstaller mdtestsupport
  HELPERS Sweepkit test_child)
set_tests_properties(uninstaller_tests PROPERTIES RUN_SERIAL TRUE)

# Benchmarks: built with everything, run by scripts/bench.sh (not part of the tests).
add_executable(removal_bench bench/removal_bench.cpp tests/uninstaller/FakeInstall.cpp
  ${MD_MANIFEST_RC})
target_link_libraries(removal_bench PRIVATE mduninstaller mdtestsupport)
add_dependencies(removal_bench Sweepkit test_child)

add_executable(runtime_bench bench/runtime_bench.cpp
  ${MD_MANIFEST_RC})
target_link_libraries(runtime_bench PRIVATE mdruntime mdbrowser mddemo mduitestsupport)
add_dependencies(runtime_bench WebView2Loader demo_files)

md_add_test(browser_tests SOURCES
  tests/browser/FakeRuntime.cpp tests/browser/EdgeBrowserTest.cpp
  LIBS mdbrowser mduitestsupport)

# A foreign loader library and a test that runs beside it, in a folder of their own.
add_library(foreign_loader SHARED tests/browser/foreign_loader.cpp)
set_target_properties(foreign_loader PROPERTIES OUTPUT_NAME WebView2Loader PREFIX ""
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/foreign ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/foreign)
md_add_test(browser_foreign_tests SOURCES tests/browser/ForeignLoaderTest.cpp LIBS mdbrowser HELPERS foreign_loader)
set_target_properties(browser_foreign_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/foreign)

md_add_helper(pipe_browser tests/runtime/pipe_browser.cpp)
md_add_test(runtime_tests SOURCES tests/runtime/ScreencastViewTest.cpp tests/runtime/BrowserConnectionTest.cpp tests/runtime/RuntimeEndToEndTest.cpp
  tests/runtime/DemoAppEndToEndTest.cpp
  LIBS mdruntime mdbrowser mddemo mduitestsupport
  HELPERS WebView2Loader demo_files pipe_browser)
# The same tests with the page shown as a screencast, as a program of its own name: the test
# prefix turns Wine's client-side graphics off for runtime_tests.exe (windowed hosting needs it),
# and a screencast painted there never reaches the screen.
add_custom_command(TARGET runtime_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:runtime_tests> ${CMAKE_BINARY_DIR}/runtime_screencast_tests.exe)
add_test(NAME runtime_screencast_tests
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_BINARY_DIR}/runtime_screencast_tests.exe)
set_tests_properties(runtime_screencast_tests PROPERTIES TIMEOUT 600
  ENVIRONMENT "MELODECK_SCREENCAST_UNSEEN=1;MELODECK_VIEW_MODE=screencast")

# The browser seen from the host system while a program hosts it, and after a kill -9 of it.
add_executable(runtime_host tests/runtime/runtime_host.cpp ${MD_MANIFEST_RC})
target_link_options(runtime_host PRIVATE -municode)
target_link_libraries(runtime_host PRIVATE mdbrowser)
add_dependencies(runtime_host WebView2Loader)
add_test(NAME runtime_host_tests
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/runtime/browser_ends_with_host.sh $<TARGET_FILE:runtime_host>)
set_tests_properties(runtime_host_tests PROPERTIES TIMEOUT 300)

# A second program for the media-key tests: it holds a key or has the focus.
md_add_helper(media_key_helper tests/shell/media_key_helper.cpp)
target_link_options(media_key_helper PRIVATE -mwindows)

md_add_test(shell_tests SOURCES
  tests/shell/MainWindowTest.cpp tests/shell/PlaybackAndExtensionsTest.cpp tests/shell/SettingsDialogTest.cpp
  tests/shell/UpdateCheckTest.cpp tests/shell/BrowserRecoveryTest.cpp shell/Melodeck.rc
  LIBS mdshell mddemo mduitestsupport
  HELPERS WebView2Loader demo_files)
target_include_directories(shell_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools)

# The media keys are sent to the window in front, and through X to the window with the X focus:
# any other test program showing a window meanwhile takes the keys, so these run alone.
md_add_test(media_keys_tests SOURCES tests/shell/MediaKeysTest.cpp shell/Melodeck.rc
  LIBS mdshell mddemo mduitestsupport
  HELPERS WebView2Loader demo_files media_key_helper)
target_include_directories(media_keys_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools)
set_tests_properties(media_keys_tests PROPERTIES RUN_SERIAL TRUE)

# The program itself, started as a user would: it uses the logon's single-instance objects and
# the program's own data folder, so it runs alone.
md_add_test(melodeck_tests SOURCES tests/shell/ProgramTest.cpp
  LIBS mddemo mdsettings mduitestsupport
  HELPERS Melodeck WebView2Loader demo_files)
set_tests_properties(melodeck_tests PROPERTIES RUN_SERIAL TRUE)

# The update client against the local version service: a stand-in installer, the test CA with the
# service's certificate and the signed, unsigned and tampered installers, all made fresh in the
# build tree (the test run trusts that CA for itself only, scripts/with-test-ca.sh).
add_executable(update_installer tests/helpers/update_installer.cpp tests/helpers/update_installer.rc
  ${MD_MANIFEST_RC})
target_link_options(update_installer PRIVATE -municode -mwindows)
set(MD_UPDATE_SERVICE_DIR ${CMAKE_BINARY_DIR}/update-service)
set(MD_UPDATE_TOOLS ${CMAKE_SOURCE_DIR}/tools/update-service)
add_custom_command(
  OUTPUT ${MD_UPDATE_SERVICE_DIR}/files/installer-signed.exe ${MD_UPDATE_SERVICE_DIR}/version_service.py
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MD_UPDATE_SERVICE_DIR}
  COMMAND ${MD_UPDATE_TOOLS}/make-test-files.sh $<TARGET_FILE:update_installer> ${MD_UPDATE_SERVICE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${MD_UPDATE_TOOLS}/version_service.py ${MD_UPDATE_SERVICE_DIR}/
  DEPENDS update_installer ${MD_UPDATE_TOOLS}/make-test-files.sh ${MD_UPDATE_TOOLS}/version_service.py
  VERBATIM)
add_custom_target(update_service_files
  DEPENDS ${MD_UPDATE_SERVICE_DIR}/files/installer-signed.exe ${MD_UPDATE_SERVICE_DIR}/version_service.py)

md_add_test(update_tests SOURCES tests/update/VersionService.cpp tests/update/UpdateServiceTest.cpp
  tests/update/UpdateTransportTest.cpp tests/update/TransferHardeningTest.cpp tests/update/DevOverridesTest.cpp
  shell/Melodeck.rc
  LIBS mdshell mddemo mduitestsupport
  HELPERS WebView2Loader demo_files update_service_files test_child)
target_include_directories(update_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_compile_definitions(update_tests PRIVATE MELODECK_DEV_OVERRIDES=$<BOOL:${MELODECK_DEV_OVERRIDES}>)

# A main window takes the media keys as hot keys, and hot keys belong to the whole desktop: two
# test programs with main windows side by side would each find the keys held by the other.
set_tests_properties(shell_tests update_tests PROPERTIES RESOURCE_LOCK desktop_media_keys)
# The toolkit's tests send keys to the window in front and take pictures of the screen: another
# program's window in front (and the shell's media-key tests, whose keys go to the focused window)
# would spoil both, so they run alone.
set_tests_properties(toolkit_tests PROPERTIES RUN_SERIAL TRUE)

# The environment overrides as a release build has them: the shell's environment built with the
# setting off, whatever this build's own setting.
md_add_test(release_overrides_tests SOURCES tests/update/DevOverridesTest.cpp shell/ShellEnvironment.cpp
  LIBS mdupdate wininet shell32)
target_compile_definitions(release_overrides_tests PRIVATE MELODECK_DEV_OVERRIDES=0)

# Start-up and memory against the browser alone and a bare window (bench/start_bench.cpp).
add_executable(bare_window WIN32 bench/bare_window.cpp ${MD_MANIFEST_RC})
target_link_options(bare_window PRIVATE -municode)
add_executable(start_bench bench/start_bench.cpp ${MD_MANIFEST_RC})
target_link_options(start_bench PRIVATE -municode)
target_link_libraries(start_bench PRIVATE mdruntime mddemo mdsettings mdtestsupport psapi)
add_dependencies(start_bench Melodeck WebView2Loader demo_files bare_window)

# A fresh clone has no timings for ctest to order by: the longest programs that may run beside
# others start first, so that none of them is left running alone at the end.
set_tests_properties(shell_tests PROPERTIES COST 230)
set_tests_properties(runtime_tests PROPERTIES COST 140)
