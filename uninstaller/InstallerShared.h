#pragma once
// The installed copy as the Windows uninstall keys record it.
#include <string>

#include "update/Vex.Version.h"

namespace vex {

enum class TInstallSupport { Both, AllUser, ThisUser };

struct TPreviousInstall {
    bool Exists = false;
    std::wstring InstallPath;
    TInstallSupport Kind = TInstallSupport::Both;
    TVersion Version;
    bool UserInstall() const { return Kind == TInstallSupport::ThisUser; }
};

// The per-user record wins when both exist; the filter limits the search to one hive.
TPreviousInstall GetPreviousInstall(const std::wstring& appName, TInstallSupport filter);
void GetUninstallRecord(std::wstring& key, std::wstring& hive, const std::wstring& appName, bool userInstall);

} // namespace vex
