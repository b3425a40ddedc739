#pragma once
// The uninstaller's built-in configuration and everything before its window opens: lookup of
// the installed copy, the hand-over to a temporary copy, the switches, help, console lines
// and the restart with administrator rights.
#include <cstdint>
#include <string>

#include "common/WinHandles.h"
#include "ui/Dialogs.h"

namespace vex {

struct TAppInfo {
    std::wstring AppName;
    std::wstring InstallPath;
    std::wstring AppDataPath;
    std::wstring ExeLocation;
    std::wstring AppModelID;
    bool AppModelUninstallUnregister = false;
    bool UserInstall = false;
    std::wstring RegistryRecord;
    std::wstring RegistryHIVE;
    bool RemoveProgramData = true;
    bool HasAppModelID() const { return !AppModelID.empty(); }
};

extern TAppInfo AppInfo;
extern bool IsAdmin;
extern bool AutoDelete;
extern bool CloseAfterFinish;
extern std::uint8_t StartPage;
extern const std::wstring HelpText;

inline constexpr wchar_t kProductName[] = L"Melodeck";
inline constexpr wchar_t kTempCopyName[] = L"uninstaller_temp.exe";

// Full control for SYSTEM and the administrators, nothing else, nothing inherited.
inline constexpr wchar_t kAdminOnlyFolderSddl[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

void LoadConfiguration();
// An all-users install without rights: restart with them, from where the program stands.
void ElevateFirst();
// A copy in the installed folder hands over to a copy in a new folder of its own; a process
// with rights makes that folder in the system's temporary folder, writable by administrators
// only.
void RelocateToTemp();
// The security descriptor of kAdminOnlyFolderSddl.
UniqueLocalMemory AdminOnlyFolderSecurity();
// A new folder named "Sweepkit-" and random letters in parent; adminOnly: made with
// AdminOnlyFolderSecurity.
std::wstring NewTempFolder(const std::wstring& parent, bool adminOnly);
// In the copy that took over: waits (at most 10 s) until the uninstaller in the installed
// folder that started it has ended, so that its file can be deleted too.
void WaitForHandOver();
void ProcessParameters();
bool CheckElevation();
// Starts this executable with the "runas" verb, "-alluser -force" and the arguments received.
[[noreturn]] void RestartAsAdministrator();

// A line for the console of the shell that started the program; nothing otherwise.
void ConsoleLog(const std::wstring& text);
[[noreturn]] void FatalError(const std::wstring& text, int exitCode);
void ShowMessageDialog(const std::wstring& title, const std::wstring& text, ui::TMsgDlgButtons buttons);

// The switches as the start reads them before anything else.
bool AutoDeleteRequested();
bool SilentRun();

// Ends the process with the code, after the self-delete when AutoDelete is set; nothing after
// it runs.
[[noreturn]] void EndProgram(int exitCode);

// Set by the wizard window while it exists; the silent mode has none.
extern HWND WizardWindow;

} // namespace vex
