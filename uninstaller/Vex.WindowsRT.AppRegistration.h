#pragma once
// An application user model ID registered the two ways Windows knows: a Start-menu shortcut
// that carries the ID, and a key under "Software\Classes\AppUserModelId" with the display
// name, icon and settings visibility. Per user or for all users.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "common/WinHandles.h"

namespace vex {

enum class TWinBoolean { WinDefault, WinFalse, WinTrue };
enum TRegistrationOption : unsigned { StartMenu = 1, Registry = 2 };
using TRegistrationOptions = unsigned;

// "App User Model ID is empty." and the other registration failures.
class ERegistrationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TAppRegistration {
public:
    TAppRegistration() = default;
    virtual ~TAppRegistration() = default;
    TAppRegistration(const TAppRegistration&) = delete;
    TAppRegistration& operator=(const TAppRegistration&) = delete;

    // The application's icon, or none.
    virtual UniqueIcon GetAppIcon();
    virtual std::wstring AppName();
    virtual std::wstring AppUserModelID();
    virtual std::wstring AppExecutable();
    virtual void SetAppName(const std::wstring& value) { FAppName = value; }
    virtual void SetAppUserModelID(const std::wstring& value) { FAppUserModelID = value; }
    virtual void SetAppExecutable(const std::wstring& value) { FAppExecutable = value; }

    bool WantsAppIconPath = true;
    // The explicit icon location, or (when empty and WantsAppIconPath) the generated icon file.
    std::wstring AppIconPath();
    void SetAppIconPath(const std::wstring& value) { FAppIconPath = value; }
    std::wstring AppDescription;
    std::wstring AppLaunchArguments;
    TWinBoolean AppShowInSettings = TWinBoolean::WinDefault;
    TRegistrationOptions RegistrationOptions = StartMenu | Registry;

    void RegisterApp(bool global);
    void UnRegisterApp(bool global);
    void UnRegisterAll();
    bool Registered(bool global);
    bool RegisteredAny() { return Registered(false) || Registered(true); }

    // "...\AppUserModelId\<id>" under HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE.
    std::wstring RegistryKey(bool global);
    // The generated icon file's path; computing it creates the folder.
    std::wstring IconFilePath();

private:
    std::wstring FAppUserModelID;
    std::wstring FAppName;
    std::wstring FAppIconPath;
    std::wstring FAppExecutable;
};

// The running process.
class TCurrentAppRegistration : public TAppRegistration {
public:
    UniqueIcon GetAppIcon() override;
    std::wstring AppUserModelID() override;
    std::wstring AppExecutable() override;
    void SetAppUserModelID(const std::wstring& value) override;
};

TCurrentAppRegistration& CurrentAppRegistration();

std::wstring GetShortcutPath(const std::wstring& name, bool allUsers);
bool CreateShortcut(const std::wstring& name, const std::wstring& aumid, const std::wstring& target,
                    const std::wstring& description, const std::wstring& arguments,
                    const std::wstring& iconFile, int iconIndex, bool allUsers);
// True unless deleting raised an error.
bool DeleteShortcut(const std::wstring& name, bool allUsers);
bool CreateShellLink(const std::wstring& aumid, const std::wstring& target, const std::wstring& linkFile,
                     const std::wstring& description, const std::wstring& arguments,
                     const std::wstring& iconFile, int iconIndex);

// Writes the icon as an .ico file (one PNG-compressed image).
bool SaveIconFile(HICON icon, const std::wstring& path);

} // namespace vex
