#pragma once
// Deleting a folder with its content, bottom-up, without ever following a link out of it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vex {

// The folders no removal may touch, nor any parent of them: Windows, system, program and
// data roots, the profile root and profile, the per-user program folder, and every known shell
// folder; each both as written and where it really is.
std::vector<std::wstring> ProtectedFolders();

// Where an existing file or folder really is: its path with every link resolved, in the
// form "C:\..." ("\\?\UNC\..." for a network path); "" when it cannot be opened.
std::wstring FinalPath(const std::wstring& path);

// Whether path, or a folder on the way to it whose path is longer than from characters, is a
// link (junction, symbolic link, mount point). Parts that do not exist are not links.
bool LinkInPath(const std::wstring& path, std::size_t from = 0);

// The path made full, with short (8.3) names of existing parts written out long, so that
// two spellings of one folder compare equal; "" when it cannot be made one.
std::wstring FullPath(const std::wstring& path);

// Removes everything below folder and then folder itself. Links (junctions, symbolic links)
// are removed as entries; what they point at is never entered. Entries that cannot be
// deleted stay. Raises std::runtime_error when folder is no existing folder, and when
// anything is left at the end. lastFile, a file directly in folder, goes only once nothing
// else is left, so that a removal cut short leaves the mark a second run looks for.
void DeleteFolderTree(const std::wstring& folder, const std::wstring& lastFile = L"");

// The names of the entries directly in folder ("." and ".." left out); empty when it cannot be
// read.
std::vector<std::wstring> FolderEntries(const std::wstring& folder);

// Removes the entries of folder that ours names, each with its content (links as links),
// lastFile only once no other entry of ours is left, and then folder itself when nothing else
// is in it. Returns true when folder stays because it holds entries of others. Raises
// std::runtime_error when folder is no existing folder, and when an entry of ours is left.
bool DeleteOwnEntries(const std::wstring& folder, const std::function<bool(const std::wstring&)>& ours,
                      const std::wstring& lastFile = L"");

} // namespace vex
