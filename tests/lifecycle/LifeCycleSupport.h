#pragma once
// What the life-cycle tests look at: the installation as Windows sees it (folder, uninstall
// record, shortcut, registration), the programs as a user starts them, and a listing of what
// lies around them so that nothing else may change unseen.
#include <windows.h>

#include <optional>
#include <set>
#include <string>

#include "common/WinHandles.h"

namespace lifecycle {

inline constexpr wchar_t kUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Melodeck";
inline constexpr wchar_t kUninstallRoot[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr wchar_t kAumid[] = L"com.vantrelsoft.melodeck";
inline constexpr wchar_t kAumidRoot[] = L"Software\\Classes\\AppUserModelId";

// Known folders of the current user, without a trailing backslash.
std::wstring LocalAppData();
std::wstring StartMenuPrograms();
std::wstring DefaultInstallFolder();
// Melodeck's data folder, with a trailing backslash (not created).
std::wstring DataFolder();
std::wstring TempFolder();

// The installers that the build made and signed (beside the test, update-service\files).
std::wstring InstallerFile(const std::wstring& version);
// The files the installer carries, as the build made them.
std::wstring PayloadFile(const std::wstring& name);

// A value of HKCU\<key>; nullopt when absent.
std::optional<std::wstring> RecordString(const std::wstring& name, const wchar_t* key = kUninstallKey);
std::optional<DWORD> RecordDword(const std::wstring& name, const wchar_t* key = kUninstallKey);
bool KeyExists(const std::wstring& key);

// Runs a command line and waits for its exit code (0xFFFFFFFF when it did not end in time).
DWORD RunToEnd(const std::wstring& commandLine, DWORD timeoutMs = 120000);

// The running processes whose image is path; their ids.
std::set<DWORD> ProcessesOf(const std::wstring& path);
// The main window of a Melodeck process, or null.
HWND MainWindowOf(DWORD processId);
// The first copy's published single-instance record names this window.
bool Published(HWND window);
// A message box (dialog class) of the process showing text that begins so, or null.
HWND MessageBoxOf(DWORD processId, const std::wstring& textStart);
// Ends a Melodeck process as a user would (its window's close); true when it ended in time.
bool CloseMelodeck(DWORD processId, DWORD timeoutMs = 30000);

// The shortcut's target, and its application user model ID as far as it can be read back.
std::wstring ShortcutTarget(const std::wstring& link);
std::wstring ShortcutAppUserModelId(const std::wstring& link);

// Names (recursive, with sizes) under a folder, and subkey names under an HKCU key.
std::set<std::wstring> FolderListing(const std::wstring& folder);
std::set<std::wstring> SubkeyNames(const std::wstring& key);

bool UnderWine();
bool SameBytes(const std::wstring& a, const std::wstring& b);

} // namespace lifecycle
