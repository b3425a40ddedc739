#pragma once
// The command line that a hidden cmd runs to delete the uninstaller after it has exited.
#include <optional>
#include <string>
#include <string_view>

namespace vex::removal {

// Parameters for "cmd.exe": wait about three seconds, delete the executable and then the
// (by then empty) folder, when one is given. nullopt when a path holds "%" or a double quote,
// which cmd would read as part of the command.
std::optional<std::wstring> SelfDeleteParameters(std::wstring_view exePath, std::wstring_view folder);

} // namespace vex::removal
