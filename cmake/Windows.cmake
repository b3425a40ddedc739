# The Windows programs, their libraries and the tests that run under Wine.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00 WINVER=0x0A00)
# Debian's header-only JSON library, seen alone: the rest of /usr/include is the host's.
find_path(NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers)
file(CREATE_LINK ${NLOHMANN_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/host-headers/nlohmann SYMBOLIC)
target_include_directories(mdcore SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/host-headers)

# Wine maps a program's sections straight from its file only when they start on page boundaries
# there; otherwise it copies each section into private memory (over 3 MB for Melodeck and its
# runtime).
add_link_options(-Wl,--file-alignment,0x1000)

enable_language(RC)
# Every executable carries the manifest (common controls 6, Windows 10, per-monitor DPI).
set(MD_MANIFEST_RC ${CMAKE_SOURCE_DIR}/cmake/app.rc)

# The MELODECK_* environment overrides (home address, version service, browser) are honoured only
# in development builds: scripts/build-env.sh turns this on for the build the tests and the demo
# use; a release is configured without it.
option(MELODECK_DEV_OVERRIDES "Honour the MELODECK_* environment overrides (never in a release)" OFF)

# Common library: registry, shell folders, processes, command line, console.
add_library(mdcommon STATIC
  common/WinError.cpp
  common/Vex.Registry.cpp
  common/Vex.ShellFolders.cpp
  common/Vex.CommandLine.cpp
  common/Vex.Windows.cpp
  common/Vex.Console.cpp
  common/Vex.Strings.cpp
  common/FolderRemoval.cpp
  common/StartTimeline.cpp
)
target_link_libraries(mdcommon PUBLIC mdcore advapi32 shell32 shlwapi psapi ole32 uuid ntdll)


add_library(mdinstances STATIC shell/Vex.Instances.cpp)
target_link_libraries(mdinstances PUBLIC mdcommon user32)

# The window base and the GUI-thread hand-off, shared by the GUI layer and the browser runtime.
add_library(mdwindow STATIC common/WindowBase.cpp common/TaskWindow.cpp)
target_link_libraries(mdwindow PUBLIC mdcore user32)

# The GUI component layer.
add_library(mdui STATIC
  ui/Component.cpp ui/Graphics.cpp ui/Controls.cpp ui/Application.cpp ui/Forms.cpp ui/Timers.cpp
  ui/Menus.cpp ui/TrayIcon.cpp ui/Taskbar.cpp ui/StdCtrls.cpp ui/Dialogs.cpp
)
target_link_libraries(mdui PUBLIC mdcore mdwindow comctl32 gdiplus gdi32 user32 shell32 ole32 uuid)

# The drawn toolkit's Windows side: theme manager, animators, registry variant.
add_library(mdtoolkit STATIC toolkit/AnimationThread.cpp toolkit/Lumo.Animation.cpp toolkit/Lumo.ThemeManager.cpp
  toolkit/Lumo.Registry.cpp)
target_link_libraries(mdtoolkit PUBLIC mdui mdcommon)

add_library(mdsettings STATIC settings/Vex.IniSettings.cpp settings/FileReplace.cpp settings/FormPosition.cpp)
target_link_libraries(mdsettings PUBLIC mdcommon mdui)

# The browser control over our runtime interface declarations.
add_library(mdbrowser STATIC
  browser/EdgeLoader.cpp browser/EnvironmentOptions.cpp browser/Edge2.cpp browser/Edge2Operations.cpp
  browser/Edge2Extensions.cpp
)
target_link_libraries(mdbrowser PUBLIC mdui mdcommon shlwapi ole32)

# The browser runtime's parts: starting the browser and talking to it.
add_library(mdruntime STATIC runtime/BrowserProcess.cpp runtime/DevToolsPipe.cpp runtime/CdpConnection.cpp
  runtime/Dispatcher.cpp runtime/RuntimeObjects.cpp runtime/RuntimeWebView.cpp runtime/RuntimeProfile.cpp
  runtime/ScreencastView.cpp runtime/JpegDecoder.cpp runtime/RuntimeRequests.cpp runtime/ResponsivenessWatch.cpp
  runtime/WindowedHost.cpp)
include(cmake/Jpeg.cmake)
target_link_libraries(mdruntime PUBLIC mdcommon mdwindow shell32 shlwapi version ole32 gdiplus windowscodecs dwmapi mdjpeg)
# A music player is on for hours: the page is shown at no more frames a second than this.
set(MELODECK_SCREENCAST_FPS 30 CACHE STRING "The most frames a second the page is shown at (0: no limit)")
target_compile_definitions(mdruntime PRIVATE MELODECK_DEV_OVERRIDES=$<BOOL:${MELODECK_DEV_OVERRIDES}>
  MELODECK_SCREENCAST_FPS=${MELODECK_SCREENCAST_FPS})

# Our "WebView2Loader.dll": the runtime behind the loader's entry points.
add_library(WebView2Loader SHARED runtime/Loader.cpp)
set_target_properties(WebView2Loader PROPERTIES PREFIX "" OUTPUT_NAME WebView2Loader)
target_link_libraries(WebView2Loader PRIVATE mdruntime)
include(cmake/XHost.cmake)
add_dependencies(WebView2Loader md_xhost_helper)

# The demo web app: its files beside the programs, a server for them, and the sample
# extensions in the folder the shell installs from.
add_library(mddemo STATIC tools/LocalHttpServer.cpp)
target_include_directories(mddemo PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(mddemo PUBLIC mdcommon ws2_32)
file(GLOB_RECURSE MD_DEMO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/demo/* ${CMAKE_SOURCE_DIR}/tools/extensions/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/demo/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/tools/demo ${CMAKE_BINARY_DIR}/demo
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/tools/extensions ${CMAKE_BINARY_DIR}/Extensions
  COMMAND ${CMAKE_COMMAND} -E remove -f ${CMAKE_BINARY_DIR}/Extensions/README.md
  DEPENDS ${MD_DEMO_FILES})
add_custom_target(demo_files DEPENDS ${CMAKE_BINARY_DIR}/demo/index.html)
add_executable(demo_server tools/demo_server.cpp ${MD_MANIFEST_RC})
target_link_options(demo_server PRIVATE -municode)
target_link_libraries(demo_server PRIVATE mddemo)
add_dependencies(demo_server demo_files)

# The update client's transport and the installer's signature check.
add_library(mdupdate STATIC update/Vex.Internet.cpp update/InstallerSignature.cpp update/Digest.cpp
  update/HeldInstaller.cpp)
target_link_libraries(mdupdate PUBLIC mdcommon winhttp urlmon wintrust crypt32 bcrypt advapi32)
set(MELODECK_MAX_DOWNLOAD_MIB 512 CACHE STRING "The largest installer download in MiB")
target_compile_definitions(mdupdate PRIVATE MELODECK_MAX_DOWNLOAD_MIB=${MELODECK_MAX_DOWNLOAD_MIB})

# Melodeck, the shell: its window and parts in a library the tests use too.
set(MELODECK_HOME_URL "https://music.vantrelsoft.example/" CACHE STRING "The web app's home address")
add_library(mdshell STATIC
  shell/MainForm.cpp shell/MainBrowser.cpp shell/DebugPanel.cpp shell/Playback.cpp shell/BrowserRecovery.cpp shell/ExtensionSync.cpp
  shell/TrayAndChrome.cpp shell/ShellEnvironment.cpp shell/DarkFrame.cpp shell/SettingsForm.cpp
  shell/ShortcutLink.cpp shell/UpdateCheck.cpp shell/MediaKeys.cpp)
set(MELODECK_UPDATE_ENDPOINT "https://api.vantrelsoft.example/" CACHE STRING "The version service's address")
set(MELODECK_PUBLISHER "Vantrel Software" CACHE STRING "The signer an installer must carry")
target_compile_definitions(mdshell PRIVATE MELODECK_HOME_URL=L"${MELODECK_HOME_URL}"
  MELODECK_UPDATE_ENDPOINT=L"${MELODECK_UPDATE_ENDPOINT}" MELODECK_PUBLISHER=L"${MELODECK_PUBLISHER}"
  MELODECK_DEV_OVERRIDES=$<BOOL:${MELODECK_DEV_OVERRIDES}>)
target_link_libraries(mdshell PUBLIC mdbrowser mdsettings mdinstances mdui mdupdate wininet dwmapi oleaut32)
add_executable(Melodeck WIN32 shell/main.cpp shell/Melodeck.rc ${MD_MANIFEST_RC})
target_link_options(Melodeck PRIVATE -municode)
target_link_libraries(Melodeck PRIVATE mdshell)
target_compile_definitions(Melodeck PRIVATE MELODECK_DEV_OVERRIDES=$<BOOL:${MELODECK_DEV_OVERRIDES}>)
add_dependencies(Melodeck WebView2Loader demo_files)

# Sweepkit, the uninstaller.
add_library(mduninstaller STATIC
  uninstaller/InstallerShared.cpp uninstaller/InstallerConfig.cpp uninstaller/Removal.cpp
  uninstaller/Vex.WindowsRT.AppRegistration.cpp
)
target_link_libraries(mduninstaller PUBLIC mdcommon mdui)
add_executable(Sweepkit WIN32 uninstaller/main.cpp uninstaller/Sweepkit.rc ${MD_MANIFEST_RC})
target_link_options(Sweepkit PRIVATE -municode)
target_link_libraries(Sweepkit PRIVATE mduninstaller)
# A copy with rights may start from an all-users install folder that users can write to.
include(cmake/DelayLoad.cmake)
md_delay_load(Sweepkit gdiplus oleacc msimg32 comctl32)

set(MD_TOOLKIT_TEST_SOURCES)
set(MD_UNINSTALLER_TEST_SOURCES)
foreach(area IN LISTS MD_AREAS)
  include(cmake/areas/${area}.win.cmake)
endforeach()

include(cmake/Dist.cmake)
include(cmake/Installer.cmake)
include(cmake/WindowsTests.cmake)
include(cmake/LifeCycleTests.cmake)
include(cmake/Precompiled.cmake)
include(cmake/Benches.cmake)
