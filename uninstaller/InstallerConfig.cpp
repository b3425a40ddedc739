/*
 * Holds the uninstaller's global state and the start-up steps that work on it. LoadConfiguration
 * finds the installed copy and fills AppInfo. ElevateFirst and RelocateToTemp each ask
 * startup::NextStartStep whether this run should restart with rights or move to a fresh temporary
 * copy, and end the process if so. WaitForHandOver lets that copy wait for its parent in the
 * install folder to exit. ProcessParameters then reads the switches and either shows help, sets
 * the wizard's start page or runs a silent uninstall to the end, reporting to the console when one
 * is attached.
 */
#include "InstallerConfig.h"

#include "InstallerShared.h"
#include "Removal.h"
#include "RemovalGuard.h"
#include "StartupRules.h"

#include "common/Vex.CommandLine.h"
#include "common/Vex.Console.h"
#include "common/Vex.ShellFolders.h"
#include "common/Vex.Strings.h"
#include "common/Vex.Windows.h"
#include "common/WinError.h"
#include "common/WinHandles.h"
#include "toolkit/Lumo.Dialogs.h"
#include "toolkit/Lumo.QuickDialogs.h"

#include <sddl.h>
#include <tlhelp32.h>

namespace vex {

TAppInfo AppInfo;
bool IsAdmin = false;
bool AutoDelete = false;
bool CloseAfterFinish = false;
// The wizard's first page, unless the start switch moves it to page 3.
std::uint8_t StartPage = 1;
// When set and visible, it becomes the owner of message dialogs.
HWND WizardWindow = nullptr;

const std::wstring HelpText = L"Avalabile Parameters:\r"
                              L"\r"
                              L"------------------------\r"
                              L"-help -> Shows this information\r"
                              L"-silent -> Installs the program in the background with no GUI\r"
                              L"-start -> Starts the instalation process after opening the program\r"
                              L"-auto-close -> Close the uninstaller after the operation completed\r"
                              L"-keep-app-data -> Set the install path\r"
                              L"-auto-delete -> Auto-delete installer when closed\r"
                              L"-r <filename> -> Load installer report\r";

namespace {

// Adds a trailing backslash and lowercases ASCII letters only, so "C:\App" and "c:\app\" both
// become "c:\app\"; other letters are left as they are.
std::wstring WithDelimiterLowered(std::wstring path) {
    if (path.empty() || path.back() != L'\\')
        path.push_back(L'\\');
    for (auto& c : path)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return path;
}

bool InInstalledFolder() {
    const std::wstring self = RunningExecutablePath();
    // The executable's folder is taken up to and including its last backslash; a path without one
    // gives an empty string, which is compared as a lone backslash.
    return WithDelimiterLowered(self.substr(0, self.find_last_of(L'\\') + 1)) ==
           WithDelimiterLowered(AppInfo.InstallPath);
}

std::wstring WindowsFolder() {
    wchar_t buffer[MAX_PATH]{};
    const UINT length = ::GetWindowsDirectoryW(buffer, MAX_PATH);
    // An empty result covers both a failed call and a result that did not fit, since the returned
    // length is then the size needed.
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

} // namespace

// The API allocates the descriptor with LocalAlloc, hence the local-memory holder; a failed
// conversion raises the last OS error.
UniqueLocalMemory AdminOnlyFolderSecurity() {
    PSECURITY_DESCRIPTOR made = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdminOnlyFolderSddl, SDDL_REVISION_1, &made,
                                                                nullptr))
        RaiseLastOSError();
    return UniqueLocalMemory(made);
}

std::wstring NewTempFolder(const std::wstring& parent, bool adminOnly) {
    // SYSTEM and the administrators only, nothing inherited from the parent: no process of
    // the user can put a file (or a library) beside a copy that runs with rights.
    const UniqueLocalMemory descriptor = adminOnly ? AdminOnlyFolderSecurity() : UniqueLocalMemory();
    // When adminOnly is false the descriptor is empty and these attributes are not passed.
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    // Only a name collision is retried; any other error is raised, and 100 collisions in a row end
    // in EOSError(ERROR_ALREADY_EXISTS).
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A new name every time: a folder that already exists may have been made by anyone.
        const std::wstring folder =
            removal::JoinPath(parent, L"Sweepkit-" + RandomString(10, csUpper | csLower | csNumbers));
        if (::CreateDirectoryW(folder.c_str(), adminOnly ? &security : nullptr))
            return folder;
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            RaiseLastOSError();
    }
    throw EOSError(ERROR_ALREADY_EXISTS);
}

void EndProgram(int exitCode) {
    // Self-deletion is scheduled first; ExitProcess does not return, so no later cleanup runs.
    ScheduleSelfDelete();
    ::ExitProcess(static_cast<UINT>(exitCode));
}

bool AutoDeleteRequested() {
    return HasParameter(L"auto-delete") || HasParameter(L"ad");
}

bool SilentRun() {
    return HasParameter(L"silent");
}

void ConsoleLog(const std::wstring& text) {
    // Writes nothing when no console was attached.
    if (sysconsole::ConsoleCalled())
        sysconsole::QuickOutput(text);
}

void ShowMessageDialog(const std::wstring& title, const std::wstring& text, ui::TMsgDlgButtons buttons) {
    ui::TForm* owner = nullptr;
    // The dynamic_cast yields null for a window that is not a TForm, and the dialog then has no
    // owner.
    if (WizardWindow && ::IsWindowVisible(WizardWindow))
        owner = dynamic_cast<ui::TForm*>(ui::TWinControl::FromHandle(WizardWindow));
    lumo::FXModalDialog dialog(owner);
    dialog.Title = title;
    dialog.Text = text;
    dialog.Buttons = lumo::MsgButtonsOf(buttons);
    dialog.Execute();
}

void FatalError(const std::wstring& text, int exitCode) {
    // An attached console takes precedence: the message is printed there even in a silent run.
    if (sysconsole::ConsoleCalled())
        sysconsole::QuickOutput(text);
    else if (!SilentRun()) // an unattended run must never wait for a click
        ShowMessageDialog(L"Error", text, ui::TMsgDlgButtons::mbOK);
    // Does not return, so callers such as LoadConfiguration stop here on error.
    EndProgram(exitCode);
}

void LoadConfiguration() {
    // The copy restarted with rights removes the all-users install it was restarted for, and
    // no process with rights is steered by the per-user record.
    const TInstallSupport filter =
        startup::ReadsOnlyAllUsersRecord(HasParameter(L"alluser"), IsElevatedAboveUser())
            ? TInstallSupport::AllUser
            : TInstallSupport::Both;
    const TPreviousInstall previous = GetPreviousInstall(kProductName, filter);
    if (!previous.Exists)
        FatalError(L"There is no version of this software installed.", 10);

    AppInfo.AppName = kProductName;
    AppInfo.InstallPath = previous.InstallPath;
    AppInfo.AppDataPath = ExpandPath(L"%APPDATA%\\Vantrel Software\\Melodeck");
    AppInfo.ExeLocation = removal::JoinPath(previous.InstallPath, L"Melodeck.exe");
    AppInfo.AppModelID = L"com.vantrelsoft.melodeck";
    AppInfo.AppModelUninstallUnregister = true;
    AppInfo.UserInstall = previous.UserInstall();
    // Fills the registry record and hive in AppInfo for the per-user or all-users install.
    GetUninstallRecord(AppInfo.RegistryRecord, AppInfo.RegistryHIVE, AppInfo.AppName, AppInfo.UserInstall);
    AppInfo.RemoveProgramData = true;
}

void ElevateFirst() {
    // Acts only when the start decision is Elevate; in every other case the run goes on.
    if (startup::NextStartStep(CheckElevation(), HasParameter(L"help"), InInstalledFolder()) !=
        startup::TStartStep::Elevate)
        return;
    ConsoleLog(L"");
    ConsoleLog(L"(!) Restarting as administrator");
    RestartAsAdministrator();
}

void RelocateToTemp() {
    if (startup::NextStartStep(CheckElevation(), HasParameter(L"help"), InInstalledFolder()) !=
        startup::TStartStep::Relocate)
        return;
    const std::wstring self = RunningExecutablePath();
    const std::wstring tempFolder =
        NewTempFolder(startup::TempCopyParent(IsAdmin, WindowsFolder(), ExpandPath(L"%TEMP%\\")), IsAdmin);
    const std::wstring target = tempFolder + L"\\" + kTempCopyName;
    // The copy fails rather than overwrite an existing file, and the failure is raised.
    if (!::CopyFileW(self.c_str(), target.c_str(), TRUE))
        RaiseLastOSError();
    // The switches are passed through HandOverParameters, and the temporary folder becomes the
    // copy's working folder.
    ExecuteProgram(target, true, startup::HandOverParameters(GetParameters()), false, tempFolder);
    ::Sleep(500);
    ::ExitProcess(0); // no self-delete: this copy is the one being removed
}

void WaitForHandOver() {
    const std::wstring self = RunningExecutablePath();
    // Compares only the file name, ignoring case, with the temporary copy's name.
    if (::CompareStringOrdinal(self.substr(self.find_last_of(L'\\') + 1).c_str(), -1, kTempCopyName, -1,
                               TRUE) != CSTR_EQUAL)
        return; // only the temporary copy was handed over to
    UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || AppInfo.InstallPath.empty())
        return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    // Scans the snapshot for this process's entry to find its parent; if none is found, parent
    // stays 0 and OpenProcess fails below.
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry))
        if (entry.th32ProcessID == ::GetCurrentProcessId())
            parent = entry.th32ParentProcessID;
    UniqueKernelHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parent));
    if (!process)
        return;
    wchar_t image[MAX_PATH]{};
    DWORD length = MAX_PATH;
    // Waits for the parent to exit, for at most 10 seconds, and only when its image lies inside
    // the install folder.
    if (::QueryFullProcessImageNameW(process.get(), 0, image, &length) &&
        removal::PathWithin(std::wstring(image, length), AppInfo.InstallPath))
        ::WaitForSingleObject(process.get(), 10000);
}

bool CheckElevation() {
    // Rights are needed only for an all-users install run without admin.
    return !AppInfo.UserInstall && !IsAdmin;
}

void RestartAsAdministrator() {
    ExecuteProgram(RunningExecutablePath(), true, startup::ElevatedParameters(GetParameters()), true, L"");
    ::Sleep(500);
    ::ExitProcess(3); // no self-delete: the copy with rights runs from this same file
}

void ProcessParameters() {
    const bool console = sysconsole::ConsoleCalled();
    if (HasParameter(L"help")) {
        if (console) {
            std::size_t start = 0;
            while (true) {
                // Prints the help text one line per "\r"; as the text ends in "\r", the last pass
                // prints an empty line and meets npos.
                const auto end = HelpText.find(L'\r', start);
                sysconsole::QuickOutput(
                    HelpText.substr(start, end == std::wstring::npos ? end : end - start));
                if (end == std::wstring::npos)
                    break;
                start = end + 1;
            }
            // The console is released before the program ends.
            sysconsole::Disconnect();
        } else {
            ShowMessageDialog(L"Help", HelpText, ui::TMsgDlgButtons::mbOK);
        }
        EndProgram(0);
    }
    ConsoleLog(L"");
    AutoDelete = HasParameter(L"auto-delete") || HasParameter(L"ad");
    if (HasParameter(L"auto-close") || HasParameter(L"closeafterfinish"))
        CloseAfterFinish = true;
    int mode = 0;
    if (HasParameter(L"start"))
        mode = 1;
    // Silent wins when both start and silent are given: mode becomes 2.
    if (HasParameter(L"silent"))
        mode = 2;
    // Overrides the true set by LoadConfiguration unless keep-app-data is given.
    AppInfo.RemoveProgramData = !HasParameter(L"keep-app-data");
    // The restart with rights happened before the hand-over (ElevateFirst).
    if (mode == 0)
        return;
    if (AppInfo.UserInstall && !IsAdmin)
        ConsoleLog(L"(!) User Install Type: false");
    if (mode == 1) {
        ConsoleLog(L"(!) Uninstall type: normal");
        // A normal run opens the wizard at page 3 and leaves the uninstall to it.
        StartPage = 3;
        return;
    }
    ConsoleLog(L"(!) Uninstall type: silent");
    // Steps 1 and 2 always run, and step 3 runs only when no earlier step failed.
    RunUninstallStep(1);
    RunUninstallStep(2);
    // A failed file removal keeps the record, so that a second run can finish the job.
    if (!UninstallFailed)
        RunUninstallStep(3);
    for (const auto& [kind, line] : RemovalNotes)
        ConsoleLog((kind == TRemovalNote::Failure ? L"<!> " : L"(!) ") + line);
    ConsoleLog(UninstallSucceeded ? L"(!) Successfully uninstalled!" : L"<!> Error: an error occured");
    // A silent run always closes when it finishes.
    CloseAfterFinish = true;
    FinishUninstall();
}

} // namespace vex
