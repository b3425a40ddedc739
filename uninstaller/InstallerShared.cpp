/*
 * Looks up the Windows uninstall record of an installed copy and builds the key and hive a removal
 * deletes. The per-user key is tried before the machine key, and the folder and version are read
 * from the last key tried.
 */
#include "InstallerShared.h"

#include "common/Vex.Registry.h"

namespace vex {
namespace {
constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
}

TPreviousInstall GetPreviousInstall(const std::wstring& appName, TInstallSupport filter) {
    TPreviousInstall result;
    TWinRegistry registry;
    std::wstring key;
    if (filter != TInstallSupport::AllUser) {
        key = L"HKEY_CURRENT_USER\\" + std::wstring(kUninstallKey) + appName;
        result.Exists = registry.KeyExists(key);
        result.Kind = TInstallSupport::ThisUser;
    }
    // With the Both filter, the machine key is tried only when the user key is missing. When
    // neither key exists, Kind ends as AllUser.
    if (!result.Exists && filter != TInstallSupport::ThisUser) {
        key = L"HKEY_LOCAL_MACHINE\\" + std::wstring(kUninstallKey) + appName;
        result.Exists = registry.KeyExists(key);
        result.Kind = TInstallSupport::AllUser;
    }
    // Every filter sets key at least once, so the values always come from the last key tried,
    // which is the found one when a record exists.
    if (registry.GetValueExists(key, L"InstallLocation"))
        result.InstallPath = registry.GetStringValue(key, L"InstallLocation");
    if (registry.GetValueExists(key, L"DisplayVersion")) {
        // Written by the installer, not by us, and used for nothing here: a text that is no
        // version must not stop the removal.
        try {
            result.Version.Parse(registry.GetStringValue(key, L"DisplayVersion"));
        } catch (const EConvertError&) {
            result.Version.Clear();
        }
    }
    return result;
}

void GetUninstallRecord(std::wstring& key, std::wstring& hive, const std::wstring& appName,
                        bool userInstall) {
    // The key carries no hive prefix, unlike the paths above; the hive goes separately as text,
    // which DeleteUninstallRecord turns back into a hive.
    key = kUninstallKey + appName;
    hive = userInstall ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
}

} // namespace vex
