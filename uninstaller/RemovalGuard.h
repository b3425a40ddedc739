#pragma once
// The decision whether a folder may be deleted with everything in it. Pure text rules over
// full paths; the Windows side supplies the folders that must never go.
#include <string>
#include <string_view>
#include <vector>

namespace vex::removal {

enum class TGuardVerdict {
    Allowed,
    NotLocalAbsolute, // empty, relative, network, device or stream path
    DriveRoot,
    Protected,       // a system or shell folder, or a parent of one
    ExeOutside,      // the program's executable does not lie inside
    LinkInPath,      // a component is a link: the text does not say where the folder is
    NotOurs,         // the program's executable is not in the folder
    NothingToRemove, // no folder is named, or the one named does not exist
    NotEmpty,        // (installer) an existing folder that holds something and is not the recorded one
    NotAFolder,      // (installer) a file is in the way
    OtherCopy,       // (installer) Melodeck is still installed in the folder the record names
};

// What the file system says about a folder before it is removed.
struct TFolderFacts {
    bool Exists = false;
    bool LinkInPath = false;    // a component that is checked (the folder included) is a link
    std::wstring FinalPath;     // where the folder really is ("C:\..."); "" when it cannot be told
    bool HasProgram = false;    // the program's executable is a plain file in the folder
    bool OnlyOurItems = false;  // every entry is one of kInstalledItems (none at all included)
    bool DefaultFolder = false; // the installer's own per-user default, which holds nothing else
};

// What the installer puts in the install folder and what Melodeck makes there (the update's
// work folders): the only entries a removal takes from a folder that is not the default.
inline constexpr const wchar_t* kInstalledItems[] = {L"Melodeck.exe", L"WebView2Loader.dll", L"Sweepkit.exe",
                                                     L"Extensions",   L"~setup-new",         L"~setup-old"};
bool IsInstalledItem(std::wstring_view name);

// target, protectedFolders and exeLocation are full paths ("C:\..."); letter case does not
// matter. exeLocation empty: that check is skipped.
TGuardVerdict CheckRemoval(std::wstring_view target, const std::vector<std::wstring>& protectedFolders,
                           std::wstring_view exeLocation);

// The install folder: NothingToRemove for an empty location or a folder that does not exist,
// Allowed only for an existing folder without links that is no protected folder (by its text
// and by its final path) and is Melodeck's: it holds the program, or nothing but Melodeck's
// items (a program lost to a failed update or a virus scanner), or it is the default folder. protectedFolders
// holds both the text and the final paths of the folders that must stay.
TGuardVerdict CheckInstallFolder(std::wstring_view location, const TFolderFacts& facts,
                                 const std::vector<std::wstring>& protectedFolders);

// The data folder: the same rules, without the program; only existing folders are asked about.
TGuardVerdict CheckDataFolder(std::wstring_view location, const TFolderFacts& facts,
                              const std::vector<std::wstring>& protectedFolders);

// What the file system says about a folder Melodeck is about to be installed in.
struct TTargetFacts {
    bool Exists = false;
    bool IsFolder = false;
    bool Empty = false;
    bool Recorded = false; // the folder the uninstall record names (an update or a repair)
    // Another folder is recorded and still holds the program: once the record named the new
    // folder, that copy could never be removed.
    bool OtherCopy = false;
    bool LinkInPath = false; // an existing component (the folder included) is a link
    bool Remote = false;     // on a network drive
    // Where the folder is (or will be): the nearest existing folder's final path and the rest
    // of the location; "" when it cannot be told.
    std::wstring FinalPath;
};

// The installer takes only a location that the removal will take back: a new or empty folder,
// or the recorded one, and nothing the guard above would refuse.
TGuardVerdict CheckInstallTarget(std::wstring_view location, const TTargetFacts& facts,
                                 const std::vector<std::wstring>& protectedFolders);

// Why a folder is not deleted, as a clause after "it": "" for Allowed and NothingToRemove.
std::wstring RefusalReason(TGuardVerdict verdict);

// Whether inner is outer or lies below it.
bool PathWithin(std::wstring_view inner, std::wstring_view outer);

// A folder and a file name joined with exactly one delimiter.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

} // namespace vex::removal
