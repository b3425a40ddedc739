#pragma once
// Files that must never be left half-written (the INI files, the known-extensions list) are
// changed on a copy beside them, which then replaces them in one step.
#include <functional>
#include <string>
#include <string_view>

namespace vex {

// Makes a fresh copy beside file (in the same folder, so that the replace is a rename), lets
// change make its change there and moves the copy over the file. Returns false, with the file
// as it was and no copy left behind, when anything failed: the file is read-only or a folder,
// the copy cannot be made, change returns false, or the replace is refused.
bool ChangeFileThroughCopy(const std::wstring& file,
                           const std::function<bool(const std::wstring& copy)>& change);

// Replaces file's contents with bytes the same way; false when any step failed.
bool WriteFileThroughCopy(const std::wstring& file, std::string_view bytes);

} // namespace vex
