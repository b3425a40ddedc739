// Asked by Melodeck's installer before it writes anything: may Melodeck be installed in this
// folder? The answer is the one Sweepkit's removal guard gives, so that nothing is installed
// that can never be removed. Arguments: the folder and the folder the uninstall record names
// (may be empty). Exit code 0: yes; otherwise kExitRefused plus the guard's verdict, which the
// installer turns into its message.
#include "common/FolderRemoval.h"
#include "uninstaller/RemovalGuard.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

constexpr int kExitRefused = 10;
// Folders.nsh names these numbers.
using vex::removal::TGuardVerdict;
static_assert(static_cast<int>(TGuardVerdict::NotLocalAbsolute) == 1 &&
              static_cast<int>(TGuardVerdict::DriveRoot) == 2 &&
              static_cast<int>(TGuardVerdict::Protected) == 3 &&
              static_cast<int>(TGuardVerdict::LinkInPath) == 5 &&
              static_cast<int>(TGuardVerdict::NotEmpty) == 8 &&
              static_cast<int>(TGuardVerdict::NotAFolder) == 9 &&
              static_cast<int>(TGuardVerdict::OtherCopy) == 10);

bool SameFolder(const std::wstring& a, const std::wstring& b) {
    using vex::removal::PathWithin;
    return !a.empty() && !b.empty() && PathWithin(a, b) && PathWithin(b, a);
}

// The final path of the nearest existing folder on the way, with the rest of the path after it.
std::wstring FinalPlace(const std::wstring& full) {
    std::wstring existing = full;
    while (existing.size() > 3 && ::GetFileAttributesW(existing.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const auto cut = existing.find_last_of(L'\\');
        if (cut == std::wstring::npos || cut < 2)
            return {};
        existing.resize(cut < 3 ? 3 : cut);
    }
    const std::wstring resolved = vex::FinalPath(existing);
    if (resolved.empty())
        return {};
    return existing.size() >= full.size()
               ? resolved
               : vex::removal::JoinPath(resolved, full.substr(existing.size() + 1));
}

vex::removal::TTargetFacts Examine(const std::wstring& full, const std::wstring& recorded) {
    vex::removal::TTargetFacts facts;
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    facts.Exists = attributes != INVALID_FILE_ATTRIBUTES;
    facts.IsFolder = facts.Exists && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    facts.Empty = facts.IsFolder && vex::FolderEntries(full).empty();
    facts.Recorded = !recorded.empty() && SameFolder(full, vex::FullPath(recorded));
    if (!recorded.empty() && !facts.Recorded) {
        const DWORD program = ::GetFileAttributesW((recorded + L"\\Melodeck.exe").c_str());
        facts.OtherCopy = program != INVALID_FILE_ATTRIBUTES && !(program & FILE_ATTRIBUTE_DIRECTORY);
    }
    facts.LinkInPath = vex::LinkInPath(full, 0);
    facts.Remote = ::GetDriveTypeW(full.substr(0, 3).c_str()) == DRIVE_REMOTE;
    facts.FinalPath = FinalPlace(full);
    return facts;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments || count < 2)
        return 1;
    const std::wstring location = arguments[1];
    const std::wstring recorded = count > 2 ? arguments[2] : L"";
    ::LocalFree(arguments);

    // A malformed location is judged by its text: made full, it would land wherever this runs.
    TGuardVerdict verdict = vex::removal::CheckRemoval(location, {}, L"");
    if (verdict == TGuardVerdict::Allowed) {
        const std::wstring full = vex::FullPath(location);
        verdict = full.empty() ? TGuardVerdict::NotLocalAbsolute
                               : vex::removal::CheckInstallTarget(full, Examine(full, recorded),
                                                                  vex::ProtectedFolders());
    }
    return verdict == TGuardVerdict::Allowed ? 0 : kExitRefused + static_cast<int>(verdict);
}
