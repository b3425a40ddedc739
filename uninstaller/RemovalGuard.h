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
};

// What the file system says about a folder before it is removed.
struct TFolderFacts {
    bool Exists = false;
    bool LinkInPath = false; // a component that is checked (the folder included) is a link
    std::wstring FinalPath;  // where the folder really is ("C:\..."); "" when it cannot be told
    bool HasProgram = false; // the program's executable is a plain file in the folder
};

// target, protectedFolders and exeLocation are full paths ("C:\..."); letter case does not
// matter. exeLocation empty: that check is skipped.
TGuardVerdict CheckRemoval(std::wstring_view target, const std::vector<std::wstring>& protectedFolders,
                           std::wstring_view exeLocation);

// The install folder: NothingToRemove for an empty location or a folder that does not exist,
// Allowed only for an existing folder without links that is no protected folder (by its text
// and by its final path) and holds the program. protectedFolders holds both the text and the
// final paths of the folders that must stay.
TGuardVerdict CheckInstallFolder(std::wstring_view location, const TFolderFacts& facts,
                                 const std::vector<std::wstring>& protectedFolders);

// The data folder: the same rules, without the program; only existing folders are asked about.
TGuardVerdict CheckDataFolder(std::wstring_view location, const TFolderFacts& facts,
                              const std::vector<std::wstring>& protectedFolders);

// Whether inner is outer or lies below it.
bool PathWithin(std::wstring_view inner, std::wstring_view outer);

// A folder and a file name joined with exactly one delimiter.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

} // namespace vex::removal
