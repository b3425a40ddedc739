#pragma once
// Text rules of path expansion: %NAME% tokens, "shell:" names and file-name cleaning.
// Lookups are passed in, so the rules run without Windows.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vex::paths {

// Returns the variable's value, or "" when it is not set.
using VariableLookup = std::function<std::wstring(const std::wstring& name)>;

// Replaces %NAME% tokens found in the input text; values are never scanned again.
std::wstring ExpandEnvironmentText(std::wstring_view path, const VariableLookup& lookup);

// "shell:NAME" replaced, ignoring case, for every folder in order; acts only when the text
// holds "shell:" in lower case.
using ShellFolderList = std::vector<std::pair<std::wstring, std::wstring>>; // name, path
std::wstring ExpandShellText(std::wstring_view path, const ShellFolderList& folders);

std::wstring ValidateFileName(std::wstring_view text);

} // namespace vex::paths
