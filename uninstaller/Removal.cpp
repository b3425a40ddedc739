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
int FinishExitCode = 1;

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

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What the guard needs to know of an existing folder. Links are looked for from the first
// component after linksFrom characters on.
removal::TFolderFacts Examine(const std::wstring& folder, std::size_t linksFrom) {
    removal::TFolderFacts facts;
    facts.Exists = IsFolder(folder);
    if (!facts.Exists)
        return facts;
    facts.LinkInPath = LinkInPath(folder, linksFrom);
    facts.FinalPath = FinalPath(folder);
    const DWORD program = ::GetFileAttributesW(removal::JoinPath(folder, L"Melodeck.exe").c_str());
    facts.HasProgram = program != INVALID_FILE_ATTRIBUTES &&
                       !(program & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    return facts;
}

// The install folder as the guard judges it: a malformed record is judged by its text alone,
// since making it full would place it relative to wherever this program runs.
removal::TGuardVerdict JudgeInstallFolder(const std::vector<std::wstring>& protectedFolders,
                                          std::wstring& install) {
    const std::wstring& recorded = AppInfo.InstallPath;
    install.clear();
    if (recorded.empty() ||
        removal::CheckRemoval(recorded, {}, L"") == removal::TGuardVerdict::NotLocalAbsolute)
        return removal::CheckInstallFolder(recorded, {}, protectedFolders);
    install = FullPath(recorded);
    if (install.empty())
        return removal::TGuardVerdict::NotLocalAbsolute;
    return removal::CheckInstallFolder(install, Examine(install, 0), protectedFolders);
}

// Only the folders below the user's roaming folder are ours; a link there could lead anywhere.
std::size_t DataLinksFrom(const std::wstring& data) {
    const std::wstring roaming = FullPath(ExpandPath(L"%APPDATA%"));
    return !roaming.empty() && removal::PathWithin(data, roaming) ? roaming.size() : 0;
}

// Both folders are checked before either is touched: a record pointing at a system or
// shell folder (or at a parent of one), through a link, or at a folder without the program
// fails the step and deletes nothing. A record that names no folder leaves only the data.
void DeleteFiles() {
    const std::vector<std::wstring> protectedFolders = ProtectedFolders();
    std::wstring install;
    const removal::TGuardVerdict verdict = JudgeInstallFolder(protectedFolders, install);
    if (verdict != removal::TGuardVerdict::Allowed && verdict != removal::TGuardVerdict::NothingToRemove)
        throw std::runtime_error("Refusing to delete the install location " +
                                 text::ToUtf8(AppInfo.InstallPath));
    const std::wstring data = FullPath(AppInfo.AppDataPath);
    const bool removeData = AppInfo.RemoveProgramData && IsFolder(data);
    if (removeData && removal::CheckDataFolder(data, Examine(data, DataLinksFrom(data)), protectedFolders) !=
                          removal::TGuardVerdict::Allowed)
        throw std::runtime_error("Refusing to delete the data folder " + text::ToUtf8(AppInfo.AppDataPath));
    // The program goes last: a folder that keeps a file in use keeps the program too, and a
    // second run still recognises the folder as ours.
    if (verdict == removal::TGuardVerdict::Allowed)
        DeleteFolderTree(install, L"Melodeck.exe");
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
    FinishExitCode = UninstallSucceeded ? 0 : 1;
    if (CloseWizard && CloseWizard())
        return;
    EndProgram(FinishExitCode);
}

void FinishIfAutoClose() {
    if (CloseAfterFinish)
        FinishUninstall();
}

} // namespace vex
