# The Windows programs, their libraries and the tests that run under Wine.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00 WINVER=0x0A00)
# Debian's header-only JSON library, seen alone: the rest of /usr/include is the host's.
find_path(NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers)
file(CREATE_LINK ${NLOHMANN_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/host-headers/nlohmann SYMBOLIC)
target_include_directories(mdcore SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/host-headers)

# Common library: registry, shell folders, processes, command line, console.
add_library(mdcommon STATIC
  common/WinError.cpp
  common/Vex.Registry.cpp
  common/Vex.ShellFolders.cpp
  common/Vex.CommandLine.cpp
  common/Vex.Windows.cpp
  common/Vex.Console.cpp
  common/Vex.Strings.cpp
)
target_link_libraries(mdcommon PUBLIC mdcore advapi32 shell32 shlwapi psapi ole32 uuid)

add_library(mdsettings STATIC settings/Vex.IniSettings.cpp)
target_link_libraries(mdsettings PUBLIC mdcommon)

add_library(mdinstances STATIC shell/Vex.Instances.cpp)
target_link_libraries(mdinstances PUBLIC mdcommon user32)

include(cmake/WindowsTests.cmake)
