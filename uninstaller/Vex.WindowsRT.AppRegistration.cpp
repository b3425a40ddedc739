/*
 * Registers an application with the Windows shell for notifications, and removes that registration
 * again. The registration has three parts: a Start menu shortcut carrying the AppUserModelID
 * property, a key under Software\Classes\AppUserModelId in HKEY_CURRENT_USER or
 * HKEY_LOCAL_MACHINE, and an .ico file in the ActionCenter folder under local application data.
 * TAppRegistration takes its name, ID, executable and icon path from its fields, while
 * TCurrentAppRegistration answers from the running process. RegistrationOptions picks the parts
 * RegisterApp writes. UnRegisterApp removes the shortcut, key and icon file in that order,
 * stopping at the first failure.
 */
#include "Vex.WindowsRT.AppRegistration.h"

#include "common/ComPtr.h"
#include "common/Vex.Registry.h"
#include "common/Vex.ShellFolders.h"
#include "common/Vex.Windows.h"
#include "common/WinError.h"
#include "ui/Gdiplus.h"
#include "ui/Graphics.h"

#include <objbase.h>
#include <propidl.h>
#include <propsys.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vex {
namespace {

// PKEY_AppUserModel_ID: {9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}, 5.
constexpr PROPERTYKEY kAppUserModelId = {
    {0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}}, 5};

bool FileExists(const std::wstring& path) {
    const DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring FileNameOf(const std::wstring& path) {
    // The ':' delimiter makes "C:App.exe" give "App.exe". A path with no delimiter is its own file
    // name.
    const auto slash = path.find_last_of(L"\\/:");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring FolderOf(const std::wstring& path) {
    // The folder has no trailing delimiter: "C:\Apps\App.exe" gives "C:\Apps", "C:\App.exe" gives
    // "C:", and a bare name gives "".
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

} // namespace

// Returns an empty UniqueIcon when the executable is not a file, when loading fails or when
// loading throws, so no exception reaches the caller.
UniqueIcon TAppRegistration::GetAppIcon() {
    const std::wstring exe = AppExecutable();
    if (!FileExists(exe))
        return {};
    UniqueIcon icon;
    try {
        if (!LoadIconFromLocation(exe, icon))
            return {};
    } catch (...) {
        return {}; // the half-made icon goes with `icon`
    }
    return icon;
}

std::wstring TAppRegistration::AppName() {
    return FAppName.empty() ? FileNameOf(AppExecutable()) : FAppName;
}
std::wstring TAppRegistration::AppUserModelID() {
    return FAppUserModelID;
}
std::wstring TAppRegistration::AppExecutable() {
    return FAppExecutable;
}

// Also creates the folder when nothing exists at that path, throwing EOSError when that fails, so
// UnRegisterApp can create it too. The file is named by the ID: ID "A.B" gives
// "...\ActionCenter\A.B.ico".
std::wstring TAppRegistration::IconFilePath() {
    const std::wstring folder =
        ExpandEnvironmentPath(L"%localappdata%") + L"\\Microsoft\\Windows\\Notifications\\ActionCenter";
    if (::GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const int result = ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
        if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS)
            throw EOSError(static_cast<DWORD>(result));
    }
    return folder + L"\\" + AppUserModelID() + L".ico";
}

std::wstring TAppRegistration::AppIconPath() {
    // A set FAppIconPath wins, and with none set and WantsAppIconPath false the empty field is
    // returned. Otherwise the icon file is written anew on every call, and "" stands for any
    // failure.
    if (!FAppIconPath.empty() || !WantsAppIconPath)
        return FAppIconPath;
    const std::wstring path = IconFilePath();
    UniqueIcon icon = GetAppIcon();
    if (!icon || !SaveIconFile(icon.get(), path))
        return {};
    return path;
}

// Example: global with ID "A.B" gives "HKEY_LOCAL_MACHINE\Software\Classes\AppUserModelId\A.B". An
// empty ID gives "" rather than the bare AppUserModelId key.
std::wstring TAppRegistration::RegistryKey(bool global) {
    const std::wstring id = AppUserModelID();
    if (id.empty())
        return {};
    return std::wstring(global ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER") +
           L"\\Software\\Classes\\AppUserModelId\\" + id;
}

void TAppRegistration::RegisterApp(bool global) {
    if (AppUserModelID().empty())
        throw ERegistrationError("App User Model ID is empty.");
    if (RegistrationOptions & StartMenu) {
        const IconLocation icon = ResolveIconLocation(AppIconPath());
        if (!CreateShortcut(AppName(), AppUserModelID(), AppExecutable(), AppDescription, AppLaunchArguments,
                            icon.File, icon.Index, global))
            throw ERegistrationError("Failed to register application in start menu.");
    }
    if (RegistrationOptions & Registry) {
        const std::wstring key = RegistryKey(global);
        TWinRegistry registry;
        if (!TQuickReg::KeyExists(key) && !registry.CreateKey(key))
            throw ERegistrationError("Could not create registry class.");
        registry.WriteStringValue(key, L"DisplayName", AppName());
        const std::wstring iconPath = WantsAppIconPath ? AppIconPath() : std::wstring();
        // IconUri is written only for an icon file that exists after saving. Otherwise any earlier
        // value is deleted, so the key names no icon this run did not produce.
        if (WantsAppIconPath && !iconPath.empty() && FileExists(iconPath))
            registry.WriteStringValue(key, L"IconUri", iconPath);
        else
            registry.DeleteValue(key, L"IconUri");
        if (AppShowInSettings != TWinBoolean::WinDefault)
            registry.WriteIntValue(key, L"ShowInSettings", AppShowInSettings == TWinBoolean::WinTrue ? 1 : 0);
    }
}

void TAppRegistration::UnRegisterApp(bool global) {
    if (AppUserModelID().empty())
        throw ERegistrationError("App User Model ID is empty.");
    // The first failure throws and leaves the later parts in place: a shortcut that cannot be
    // deleted keeps the key and the icon file.
    if (!DeleteShortcut(AppName(), global))
        throw ERegistrationError("Failed to unregister application in start menu.");
    const std::wstring key = RegistryKey(global);
    if (TQuickReg::KeyExists(key) && !TWinRegistry().DeleteKey(key))
        throw ERegistrationError("Could not delete registry class.");
    const std::wstring icon = IconFilePath();
    if (FileExists(icon) && !::DeleteFileW(icon.c_str()))
        RaiseLastOSError();
}

// A scope is cleared when either its shortcut or its key exists, so a half-made registration goes
// too, whereas Registered needs both. Per-user comes first, and a throw there leaves the all-users
// part untouched.
void TAppRegistration::UnRegisterAll() {
    for (const bool global : {false, true})
        if (FileExists(GetShortcutPath(AppName(), global)) || TQuickReg::KeyExists(RegistryKey(global)))
            UnRegisterApp(global);
}

bool TAppRegistration::Registered(bool global) {
    return FileExists(GetShortcutPath(AppName(), global)) && TQuickReg::KeyExists(RegistryKey(global));
}

// LoadIconW hands out a shared icon that must not be destroyed, and CopyIcon gives one the
// UniqueIcon may own. With no MAINICON resource, or no copy, the icon comes from the executable
// file.
UniqueIcon TCurrentAppRegistration::GetAppIcon() {
    // The programs name their main icon; it is not the first one in every program.
    if (HICON main = ::LoadIconW(::GetModuleHandleW(nullptr), L"MAINICON"))
        if (HICON copy = ::CopyIcon(main))
            return UniqueIcon(copy);
    return TAppRegistration::GetAppIcon();
}

std::wstring TCurrentAppRegistration::AppUserModelID() {
    wchar_t* id = nullptr;
    std::wstring result;
    // CoTaskMemFree accepts null, so it runs whether or not an ID came back. Without an explicit
    // ID, the executable's file name is used.
    if (SUCCEEDED(::GetCurrentProcessExplicitAppUserModelID(&id)) && id)
        result = id;
    ::CoTaskMemFree(id);
    return result.empty() ? FileNameOf(AppExecutable()) : result;
}

std::wstring TCurrentAppRegistration::AppExecutable() {
    return RunningExecutablePath();
}

void TCurrentAppRegistration::SetAppUserModelID(const std::wstring& value) {
    ::SetCurrentProcessExplicitAppUserModelID(value.c_str());
}

TCurrentAppRegistration& CurrentAppRegistration() {
    static TCurrentAppRegistration registration;
    return registration;
}

// The per-user folder is the shell's Start Menu with "Programs\" added, and the all-users one is a
// fixed path on the system drive. ValidateFileName is applied to the name before ".lnk" is added.
std::wstring GetShortcutPath(const std::wstring& name, bool allUsers) {
    std::wstring folder;
    if (allUsers) {
        folder = ExpandPath(L"%systemdrive%\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\");
    } else {
        folder = ExpandPath(L"shell:Start Menu");
        if (!folder.empty() && folder.back() != L'\\')
            folder.push_back(L'\\');
        folder += L"Programs\\";
    }
    return folder + ValidateFileName(name) + L".lnk";
}

bool CreateShortcut(const std::wstring& name, const std::wstring& aumid, const std::wstring& target,
                    const std::wstring& description, const std::wstring& arguments,
                    const std::wstring& iconFile, int iconIndex, bool allUsers) {
    return CreateShellLink(aumid, target, GetShortcutPath(name, allUsers), description, arguments, iconFile,
                           iconIndex);
}

bool DeleteShortcut(const std::wstring& name, bool allUsers) {
    try {
        const std::wstring path = GetShortcutPath(name, allUsers);
        if (FileExists(path) && !::DeleteFileW(path.c_str()))
            RaiseLastOSError();
        return true;
    } catch (...) {
        return false;
    }
}

bool CreateShellLink(const std::wstring& aumid, const std::wstring& target, const std::wstring& linkFile,
                     const std::wstring& description, const std::wstring& arguments,
                     const std::wstring& iconFile, int iconIndex) {
    TComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.put()))))
        return false;
    link->SetArguments(arguments.c_str());
    link->SetDescription(description.c_str());
    link->SetPath(target.c_str());
    link->SetWorkingDirectory(FolderOf(target).c_str());
    if (!iconFile.empty())
        link->SetIconLocation(iconFile.c_str(), iconIndex);

    TComPtr<IPropertyStore> store;
    if (FAILED(link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void**>(store.put()))))
        return false;
    PROPVARIANT value;
    PropVariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = ::SysAllocString(aumid.c_str());
    const HRESULT set = store->SetValue(kAppUserModelId, value);
    PropVariantClear(&value);
    if (FAILED(set) || FAILED(store->Commit()))
        return false;

    TComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()))))
        return false;
    return SUCCEEDED(file->Save(linkFile.c_str(), FALSE));
}

// Writes a one-image ICO file around a PNG. GDI+ renders the icon to a temporary "<path>.png",
// whose bytes are read back before that file is deleted. A 6-byte header (reserved, type 1, one
// image) and a 16-byte entry then precede the PNG data.
bool SaveIconFile(HICON icon, const std::wstring& path) {
    ui::EnsureGdiplus();
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromHICON(icon));
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok)
        return false;
    ui::TPicture picture;
    picture.Assign(std::move(bitmap));
    // The PNG first, then the icon directory around it.
    const std::wstring png = path + L".png";
    if (!picture.SaveToFile(png))
        return false;
    std::ifstream in(std::filesystem::path(png), std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ::DeleteFileW(png.c_str());
    const int w = picture.Width(), h = picture.Height();
    unsigned char header[22] = {0, 0, 1, 0, 1, 0};
    // A byte holds up to 255, and 0 in these fields means 256: 32x32 stores 32 and 32, while
    // 256x256 stores 0 and 0.
    header[6] = static_cast<unsigned char>(w >= 256 ? 0 : w);
    header[7] = static_cast<unsigned char>(h >= 256 ? 0 : h);
    header[10] = 1;  // planes
    header[12] = 32; // bits per pixel
    const auto size = static_cast<std::uint32_t>(data.size());
    // memcpy writes the host's byte order, which on Windows is the little-endian order ICO uses.
    // Offset 22 is where the PNG starts, right after the 6 + 16 header bytes.
    std::memcpy(header + 14, &size, 4);
    const std::uint32_t offset = 22;
    std::memcpy(header + 18, &offset, 4);
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

} // namespace vex
