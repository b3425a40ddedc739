#include "Removal.h"

#include "common/FolderRemoval.h"
#include "InstallerConfig.h"
#include "RemovalGuard.h"
#include "SelfDeleteCommand.h"
#include "Vex.WindowsRT.AppRegistration.h"

#include "common/Utf.h"
#include "common/Vex.Registry.h"
#include "common/Vex.ShellFolders.h"
#include "common/WinHandles.h"

#include <psapi.h>

#include <stdexcept>

namespace vex {

int UninstallStep = 0;
bool UninstallFailed = false;
bool UninstallSucceeded = false;
bool Closing = false;
TProcess FoundProcess;
std::function<bool()> CloseWizard;

namespace {

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

DWORD CurrentSession() {
    DWORD session = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
    return session;
}

std::wstring ImagePath(HANDLE process) {
    wchar_t path[MAX_PATH]{};
    DWORD length = MAX_PATH;
    if (!::QueryFullProcessImageNameW(process, 0, path, &length))
        return {};
    return FullPath(std::wstring(path, length));
}

void DeleteShortcutIn(TUserFolder folder) {
    const std::wstring link = removal::JoinPath(GetUserShellFolder(folder), AppInfo.AppName + L".lnk");
    if (Exists(link) && !::DeleteFileW(link.c_str()))
        throw std::runtime_error("Could not delete " + text::ToUtf8(link));
}

void Prepare() {
    DeleteShortcutIn(TUserFolder::Programs);
    DeleteShortcutIn(TUserFolder::Desktop);
    if (AppInfo.HasAppModelID() && AppInfo.AppModelUninstallUnregister) {
        TAppRegistration registration;
        registration.SetAppUserModelID(AppInfo.AppModelID);
        registration.SetAppName(AppInfo.AppName);
        if (AppInfo.UserInstall)
            registration.UnRegisterApp(false);
        else
            registration.UnRegisterAll();
    }
}

// Both folders are checked before either is touched: a record pointing at a system or
// shell folder (or at a parent of one) fails the step and deletes nothing.
void DeleteFiles() {
    const std::vector<std::wstring> protectedFolders = ProtectedFolders();
    // A relative or empty record would be taken relative to wherever this program runs.
    if (removal::CheckRemoval(AppInfo.InstallPath, {}, L"") == removal::TGuardVerdict::NotLocalAbsolute)
        throw std::runtime_error("The install location is not a full local path");
    const std::wstring install = FullPath(AppInfo.InstallPath);
    const std::wstring exe = FullPath(AppInfo.ExeLocation);
    if (removal::CheckRemoval(install, protectedFolders, exe) != removal::TGuardVerdict::Allowed)
        throw std::runtime_error("Refusing to delete the install location " +
                                 text::ToUtf8(AppInfo.InstallPath));
    const std::wstring data = FullPath(AppInfo.AppDataPath);
    const bool removeData = AppInfo.RemoveProgramData && Exists(data);
    if (removeData && removal::CheckRemoval(data, protectedFolders, L"") != removal::TGuardVerdict::Allowed)
        throw std::runtime_error("Refusing to delete the data folder " + text::ToUtf8(AppInfo.AppDataPath));
    if (Exists(install))
        DeleteFolderTree(install);
    if (removeData)
        DeleteFolderTree(data);
}

void RemoveRecords() {
    DeleteUninstallRecord();
    if (!UninstallFailed)
        UninstallSucceeded = true;
}

} // namespace

void DeleteUninstallRecord() {
    TWinRegistry registry;
    registry.SetRegistryMode(TRegistryMode::Windows64);
    registry.SetManualHive(TWinRegistry::StringToHive(AppInfo.RegistryHIVE, HKEY_CURRENT_USER));
    registry.SetSilenceErrors(false);
    if (registry.KeyExists(AppInfo.RegistryRecord))
        registry.DeleteKey(AppInfo.RegistryRecord);
}

void RunUninstallStep(int step) {
    switch (step) {
    case 1:
        Prepare(); // errors go on to the program's report, as for any handler
        break;
    case 2:
        try {
            DeleteFiles();
        } catch (const std::exception&) {
            UninstallFailed = true;
        }
        break;
    case 3:
        try {
            RemoveRecords();
        } catch (const std::exception&) {
            UninstallFailed = true;
        }
        break;
    default:
        break;
    }
}

bool AppProcessRunning() {
    const std::wstring exe = FullPath(AppInfo.ExeLocation);
    if (exe.empty() || !Exists(exe))
        return false;
    const DWORD session = CurrentSession();
    for (const TProcess& process : GetRunningProcesses()) {
        DWORD processSession = 0;
        if (!::ProcessIdToSessionId(process.PID, &processSession) || processSession != session)
            continue;
        if (SamePath(FullPath(process.FileName), exe)) {
            FoundProcess = process;
            return true;
        }
    }
    return false;
}

bool TerminateFoundProcess() {
    // The open handle keeps the id from being reused between the check and the end.
    UniqueKernelHandle process(::OpenProcess(
        PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, FoundProcess.PID));
    if (!process || !SamePath(ImagePath(process.get()), FullPath(AppInfo.ExeLocation)))
        return false;
    return ::TerminateProcess(process.get(), 1) != FALSE;
}

void FinishUninstall() {
    Closing = true;
    if (AutoDelete) {
        const std::wstring self = RunningExecutablePath();
        const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
        // Our own temporary folder goes with the copy; any other folder stays.
        const bool ownFolder = folder.find(L"\\Sweepkit-") != std::wstring::npos &&
                               SamePath(self.substr(self.find_last_of(L'\\') + 1), kTempCopyName);
        if (const auto parameters = removal::SelfDeleteParameters(self, ownFolder ? folder : L""))
            ExecuteProgram(SystemProgramPath(L"cmd.exe"), false, *parameters, false,
                           ExpandPath(L"%SYSTEMROOT%"));
    }
    const int exitCode = UninstallSucceeded ? 0 : 1;
    if (CloseWizard && CloseWizard())
        return;
    EndProgram(exitCode);
}

void FinishIfAutoClose() {
    if (CloseAfterFinish)
        FinishUninstall();
}

} // namespace vex
