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

#include <functional>
#include <stdexcept>

namespace vex {

int UninstallStep = 0;
bool UninstallFailed = false;
bool UninstallSucceeded = false;
bool Closing = false;
TProcess FoundProcess;
std::function<bool()> CloseWizard;
int FinishExitCode = 1;
std::vector<std::pair<TRemovalNote, std::wstring>> RemovalNotes;

void AddRemovalNote(TRemovalNote kind, const std::wstring& text) {
    RemovalNotes.emplace_back(kind, text);
}

std::wstring RemovalNoteText(bool failures) {
    std::wstring text;
    for (const auto& [kind, line] : RemovalNotes)
        if ((kind == TRemovalNote::Failure) == failures)
            text += (text.empty() ? L"" : L"\n") + line;
    return text;
}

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

// Runs one part of Prepare; a part that fails is told and marks the removal failed, and the
// rest goes on, so that a second run (the record stays) only has that part left to do.
void PrepareStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        AddRemovalNote(TRemovalNote::Failure, text::FromUtf8(e.what()));
        UninstallFailed = true;
    }
}

void Prepare() {
    PrepareStep([] { DeleteShortcutIn(TUserFolder::Programs); });
    PrepareStep([] { DeleteShortcutIn(TUserFolder::Desktop); });
    // "Start at logon" of Melodeck's settings: left behind, Windows would start a deleted
    // program at every logon.
    PrepareStep([] { DeleteShortcutIn(TUserFolder::Startup); });
    if (AppInfo.HasAppModelID() && AppInfo.AppModelUninstallUnregister) {
        PrepareStep([] {
            TAppRegistration registration;
            registration.SetAppUserModelID(AppInfo.AppModelID);
            registration.SetAppName(AppInfo.AppName);
            if (AppInfo.UserInstall)
                registration.UnRegisterApp(false);
            else
                registration.UnRegisterAll();
        });
    }
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SameFolder(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && !b.empty() && removal::PathWithin(a, b) && removal::PathWithin(b, a);
}

// The installer's per-user default, which only ever holds Melodeck's own items: it goes whole.
bool IsDefaultInstallFolder(const std::wstring& folder) {
    if (!AppInfo.UserInstall)
        return false;
    // As the installer knows it (the known folder) and as the environment tells it.
    for (const std::wstring& base :
         {GetUserShellFolder(TUserFolder::LocalAppData), ExpandEnvironmentPath(L"%LOCALAPPDATA%")})
        if (!base.empty() && base.find(L'%') == std::wstring::npos &&
            SameFolder(folder, FullPath(removal::JoinPath(base, L"Programs\\Melodeck"))))
            return true;
    return false;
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
    facts.OnlyOurItems = true;
    for (const std::wstring& name : FolderEntries(folder))
        facts.OnlyOurItems = facts.OnlyOurItems && removal::IsInstalledItem(name);
    facts.DefaultFolder = IsDefaultInstallFolder(folder);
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

// The default folder goes whole; any other folder may have come to hold files of the user's
// since it was chosen, so only Melodeck's items go, and the folder with them when it is empty.
void DeleteInstallFolder(const std::wstring& install) {
    // The program goes last: a folder that keeps a file in use keeps the program too, and a
    // second run still recognises the folder as ours.
    if (IsDefaultInstallFolder(install)) {
        DeleteFolderTree(install, L"Melodeck.exe");
        return;
    }
    const bool kept = DeleteOwnEntries(
        install, [](const std::wstring& name) { return removal::IsInstalledItem(name); }, L"Melodeck.exe");
    if (kept)
        AddRemovalNote(TRemovalNote::Kept, L"The folder " + AppInfo.InstallPath +
                                               L" was kept: it holds files that were not installed with " +
                                               AppInfo.AppName + L".");
}

// Each folder is judged on its own before anything is deleted. A refused install folder fails
// the step and nothing is deleted, the data staying with the program that stays; a refused
// data folder is kept and told, and the program and its record still go. A record that names
// no folder leaves only the data.
void DeleteFiles() {
    const std::vector<std::wstring> protectedFolders = ProtectedFolders();
    std::wstring install;
    const removal::TGuardVerdict verdict = JudgeInstallFolder(protectedFolders, install);
    if (verdict != removal::TGuardVerdict::Allowed && verdict != removal::TGuardVerdict::NothingToRemove) {
        AddRemovalNote(TRemovalNote::Failure, L"The install folder " + AppInfo.InstallPath +
                                                  L" was not removed: it " + removal::RefusalReason(verdict) +
                                                  L".");
        throw std::runtime_error("Refusing to delete the install location " +
                                 text::ToUtf8(AppInfo.InstallPath));
    }
    const std::wstring data = FullPath(AppInfo.AppDataPath);
    bool removeData = AppInfo.RemoveProgramData && IsFolder(data);
    if (removeData) {
        const removal::TGuardVerdict dataVerdict =
            removal::CheckDataFolder(data, Examine(data, DataLinksFrom(data)), protectedFolders);
        if (dataVerdict != removal::TGuardVerdict::Allowed) {
            AddRemovalNote(TRemovalNote::Kept, L"The data folder " + AppInfo.AppDataPath + L" was kept: it " +
                                                   removal::RefusalReason(dataVerdict) + L".");
            removeData = false;
        }
    }
    if (verdict == removal::TGuardVerdict::Allowed)
        DeleteInstallFolder(install);
    if (removeData)
        DeleteFolderTree(data);
}

// A removal that failed keeps the record, so that running the uninstaller again finishes it.
void RemoveRecords() {
    if (UninstallFailed)
        return;
    DeleteUninstallRecord();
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
        Prepare();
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

void ScheduleSelfDelete() {
    static bool scheduled = false;
    if (!AutoDelete || scheduled)
        return;
    scheduled = true;
    const std::wstring self = RunningExecutablePath();
    const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
    // Our own temporary folder goes with the copy; any other folder stays.
    const bool ownFolder = folder.find(L"\\Sweepkit-") != std::wstring::npos &&
                           SamePath(self.substr(self.find_last_of(L'\\') + 1), kTempCopyName);
    if (const auto parameters = removal::SelfDeleteParameters(self, ownFolder ? folder : L""))
        ExecuteProgram(SystemProgramPath(L"cmd.exe"), false, *parameters, false, ExpandPath(L"%SYSTEMROOT%"));
}

void FinishUninstall() {
    Closing = true;
    ScheduleSelfDelete();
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
