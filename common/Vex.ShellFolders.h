#pragma once
// Turns configuration texts such as "%APPDATA%\Vantrel Software\Melodeck" or
// "shell:Start Menu" into real paths, and finds the user's shell folders.
#include <string>
#include <string_view>

#include "PathExpansion.h"

namespace vex {

enum class TUserFolder {
    Profile,
    AppData,
    LocalAppData,
    Documents,
    Pictures,
    Desktop,
    Music,
    Videos,
    NetHood,
    Recent,
    StartMenu,
    Startup,
    Downloads,
    Programs,
};

enum class TAppDataKind { Local = 0, Roaming = 1, LowIntegrity = 2 };

inline constexpr wchar_t kCompanyFolder[] = L"Vantrel Software";

// The variable's value; "" when it is not set.
std::wstring EnvironmentVariable(const std::wstring& name);

std::wstring ExpandEnvironmentPath(std::wstring_view path);
std::wstring ExpandShellPath(std::wstring_view path);
// Shell names first, then environment variables.
std::wstring ExpandPath(std::wstring_view path);

// As stored under "User Shell Folders", expanded; "" when the value is missing.
std::wstring GetUserShellFolder(TUserFolder folder);

// Base folder + Company + "\" + AppName + "\"; with create, missing folders are made and a
// failure raises EOSError.
std::wstring GetAppDataPath(std::wstring_view appName, std::wstring_view company, TAppDataKind kind,
                            bool create);
std::wstring GetAppDataPath(std::wstring_view appName, TAppDataKind kind, bool create);

std::wstring GetSystemDrive();
using paths::ValidateFileName;

} // namespace vex
