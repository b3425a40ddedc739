#include "SelfDeleteCommand.h"

namespace vex::removal {

std::optional<std::wstring> SelfDeleteParameters(std::wstring_view exePath, std::wstring_view folder) {
    const auto unsafe = [](std::wstring_view s) {
        return s.find_first_of(L"%\"") != std::wstring_view::npos;
    };
    if (exePath.empty() || unsafe(exePath) || unsafe(folder))
        return std::nullopt;
    // ping, not timeout: it waits on every system the program runs on. /d: no AutoRun command
    // of the user's runs in a cmd that may have administrator rights.
    std::wstring command = L"/d /c \"ping -n 4 127.0.0.1 >nul & del /f /q \"" + std::wstring(exePath) + L"\"";
    if (!folder.empty())
        command += L" & rmdir \"" + std::wstring(folder) + L"\"";
    return command + L"\"";
}

} // namespace vex::removal
