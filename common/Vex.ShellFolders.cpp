/*
 * Expands "shell:" names and %variables% in configuration paths and builds per-application data
 * folders. Shell names come from the registry's Shell Folders values, first under the local
 * machine and then under the current user, each read through a TWinRegistry fixed to that hive.
 * Environment names are looked up through EnvironmentVariable. ExpandPath runs shell expansion
 * before environment expansion, so a shell folder value that holds a %variable% is expanded too.
 * GetAppDataPath picks a base folder by Windows version and kind, then appends the company and
 * application folders, creating each one on request.
 */
#include "Vex.ShellFolders.h"

#include "Vex.Registry.h"
#include "WinError.h"
#include "WinProc.h"

#include <shlobj.h>

namespace vex {
namespace {

// Carries its hive name, so it is read by a default TWinRegistry whose automatic hive recognises
// the prefix.
constexpr wchar_t kUserShellFolders[] =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// The manual hive makes keyPath hive-relative, and errors stay silenced, so a missing key yields
// an empty list rather than an exception.
paths::ShellFolderList ShellFolders(HKEY hive, const wchar_t* keyPath) {
    paths::ShellFolderList folders;
    TWinRegistry registry;
    registry.SetManualHive(hive);
    for (auto& name : registry.GetValueNames(keyPath))
        folders.emplace_back(name, registry.GetStringValue(keyPath, name));
    return folders;
}

double WindowsVersion() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    const auto rtlGetVersion = SystemProc<RtlGetVersionFn>(L"ntdll.dll", "RtlGetVersion");
    if (!rtlGetVersion || rtlGetVersion(&info) != 0)
        return 10.0;
    return info.dwMajorVersion + info.dwMinorVersion / 10.0;
}

// The first call only asks for the size, which includes the terminator. After a successful second
// call, size still counts the terminator, so a four-letter name gives size 5 and is resized to 4.
std::wstring UserName() {
    DWORD size = 0;
    ::GetUserNameW(nullptr, &size);
    std::wstring name(size, L'\0');
    if (!::GetUserNameW(name.data(), &size))
        RaiseLastOSError();
    name.resize(size > 0 ? size - 1 : 0);
    return name;
}

// Any existing entry, including a file, counts as present. SHCreateDirectoryExW makes intermediate
// folders, and the already-exists codes are accepted in case the folder appears between the check
// and the call.
void EnsureFolder(const std::wstring& folder) {
    if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    const int result = ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS)
        throw EOSError(static_cast<DWORD>(result));
}

} // namespace

// When the buffer is too small, the first call returns the size including the terminator, and the
// second returns the length without it. For a value "C:", size is 3 and length is 2. If the value
// grew between the calls, length is not below size and the result is "".
std::wstring EnvironmentVariable(const std::wstring& name) {
    const DWORD size = ::GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(name.c_str(), value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

std::wstring ExpandEnvironmentPath(std::wstring_view path) {
    return paths::ExpandEnvironmentText(path, EnvironmentVariable);
}

std::wstring ExpandShellPath(std::wstring_view path) {
    // Paths without "shell:" return unchanged, without touching the registry.
    if (path.find(L"shell:") == std::wstring_view::npos)
        return std::wstring(path);
    constexpr wchar_t kShellFolders[] =
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";
    // Machine-wide names are tried first.
    std::wstring result = paths::ExpandShellText(path, ShellFolders(HKEY_LOCAL_MACHINE, kShellFolders));
    // Names the machine-wide pass left unmatched get a second chance from the current user's
    // values.
    return paths::ExpandShellText(result, ShellFolders(HKEY_CURRENT_USER, kShellFolders));
}

std::wstring ExpandPath(std::wstring_view path) {
    return ExpandEnvironmentPath(ExpandShellPath(path));
}

std::wstring GetUserShellFolder(TUserFolder folder) {
    // Entries follow TUserFolder's order, so the enum's value is the index; Profile (0) has no
    // value name.
    static constexpr const wchar_t* kValueNames[] = {
        nullptr,
        L"AppData",
        L"Local AppData",
        L"Personal",
        L"My Pictures",
        L"Desktop",
        L"My Music",
        L"My Video",
        L"NetHood",
        L"Recent",
        L"Start Menu",
        L"Startup",
        L"{374DE290-123F-4565-9164-39C4925E467B}",
        L"Programs",
    };
    const auto index = static_cast<std::size_t>(folder);
    // A value cast outside the enum's range gives "" rather than reading past the table.
    if (index >= std::size(kValueNames))
        return {};
    if (!kValueNames[index])
        return ExpandPath(L"%USERPROFILE%");
    const std::wstring stored = TWinRegistry().GetStringValue(kUserShellFolders, kValueNames[index]);
    // Stored values can hold %variables%, so they go through ExpandPath; a missing value stays "".
    return stored.empty() ? std::wstring() : ExpandPath(stored);
}

std::wstring GetAppDataPath(std::wstring_view appName, std::wstring_view company, TAppDataKind kind,
                            bool create) {
    std::wstring base;
    // Before version 6.0, the path is built from the system drive and the user name, and kind is
    // ignored.
    if (WindowsVersion() < 6.0) {
        base = GetSystemDrive() + L"\\Documents and Settings\\" + UserName() + L"\\Application Data\\";
    } else {
        switch (kind) {
        case TAppDataKind::Local:
            base = ExpandPath(L"%LOCALAPPDATA%\\");
            break;
        case TAppDataKind::LowIntegrity:
            base = ExpandPath(L"%userprofile%\\AppData\\LocalLow\\");
            break;
        // Roaming and any other value fall here.
        default:
            base = ExpandPath(L"%APPDATA%\\");
            break;
        }
    }
    std::wstring result = base;
    // An empty company skips that folder level entirely. For example, base "...\\Roaming\\",
    // company "Co" and application "App" give "...\\Roaming\\Co\\App\\".
    if (!company.empty()) {
        result += std::wstring(company) + L"\\";
        if (create)
            EnsureFolder(result);
    }
    result += std::wstring(appName) + L"\\";
    // The result always ends with a backslash, whether or not folders are created.
    if (create)
        EnsureFolder(result);
    return result;
}

std::wstring GetAppDataPath(std::wstring_view appName, TAppDataKind kind, bool create) {
    return GetAppDataPath(appName, kCompanyFolder, kind, create);
}

std::wstring GetSystemDrive() {
    return ExpandEnvironmentPath(L"%SYSTEMDRIVE%");
}

} // namespace vex
