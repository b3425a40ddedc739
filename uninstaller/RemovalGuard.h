#pragma once
// The decision whether a folder may be deleted with everything in it. Pure text rules over
// full paths; the Windows side supplies the folders that must never go.
#include <string>
#include <string_view>
#include <vector>

namespace vex::removal {

enum class TGuardVerdict {
    Allowed,
    NotLocalAbsolute, // empty, relative, network or device path
    DriveRoot,
    Protected,  // a system or shell folder, or a parent of one
    ExeOutside, // the program's executable does not lie inside
};

// target, protectedFolders and exeLocation are full paths ("C:\..."); letter case does not
// matter. exeLocation empty: that check is skipped.
TGuardVerdict CheckRemoval(std::wstring_view target, const std::vector<std::wstring>& protectedFolders,
                           std::wstring_view exeLocation);

// Whether inner is outer or lies below it.
bool PathWithin(std::wstring_view inner, std::wstring_view outer);

// A folder and a file name joined with exactly one delimiter.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

} // namespace vex::removal
