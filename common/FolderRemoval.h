#pragma once
// Deleting a folder with its content, bottom-up, without ever following a link out of it.
#include <string>
#include <vector>

namespace vex {

// The folders no removal may touch, nor any parent of them: Windows, system, program and
// data roots, the profile root and profile, and every known shell folder.
std::vector<std::wstring> ProtectedFolders();

// The path made full, with short (8.3) names of existing parts written out long, so that
// two spellings of one folder compare equal; "" when it cannot be made one.
std::wstring FullPath(const std::wstring& path);

// Removes everything below folder and then folder itself. Links (junctions, symbolic links)
// are removed as entries; what they point at is never entered. Entries that cannot be
// deleted stay. Raises std::runtime_error when folder is no existing folder, and when
// anything is left at the end.
void DeleteFolderTree(const std::wstring& folder);

} // namespace vex
