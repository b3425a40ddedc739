#pragma once
#include <string>

namespace melodeck {

// A shell link at linkPath that starts target with the arguments, in target's folder.
// An existing file is overwritten. Needs COM on the calling thread.
void CreateShortcutLink(const std::wstring& target, const std::wstring& linkPath,
                        const std::wstring& description, const std::wstring& arguments);

// The start-at-logon link: the user's Startup folder + "Melodeck.lnk".
std::wstring StartupShortcutPath();

} // namespace melodeck
