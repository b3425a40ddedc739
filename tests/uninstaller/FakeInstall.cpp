/*
 * Builds and tears down a fake Melodeck installation for the uninstaller tests. The constructor
 * redirects APPDATA, LOCALAPPDATA, TEMP and TMP into a scratch root, then lays down the program
 * folder, data folder, a read-only file, a canary outside both, the uninstall record and id key in
 * the chosen hive, three shortcuts and an icon file. The destructor deletes the registry keys and
 * shortcuts and clears the read-only attribute. Each path accessor rebuilds its location on every
 * call from the root and the hive choice, and NothingLeft checks them all together.
 */
#include "FakeInstall.h"

#include "common/Vex.Registry.h"
#include "common/Vex.ShellFolders.h"
#include "common/Vex.Windows.h"
#include "uninstaller/Vex.WindowsRT.AppRegistration.h"

#include <objbase.h>

#include <filesystem>
#include <cstdio>

namespace fake {

using testsupport::PathExists;
using testsupport::WriteFileBytes;

std::wstring SweepkitPath() {
    return testsupport::HelperPath(L"Sweepkit.exe");
}

// FRoot is declared before the environment members, so its path already exists when the
// initializer list uses it; TEMP and TMP both point at the same Temp folder.
FakeInstall::FakeInstall(bool allUsers)
    : FAllUsers(allUsers), FAppData(L"APPDATA", FRoot.Path() + L"\\Roaming"),
      FLocal(L"LOCALAPPDATA", FRoot.Path() + L"\\Local"), FTemp(L"TEMP", FRoot.Path() + L"\\Temp"),
      FTmp(L"TMP", FRoot.Path() + L"\\Temp") {
    namespace fs = std::filesystem;
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); // shell links are COM objects
    // The nested resources\deep folder gives removal a tree more than one level deep.
    fs::create_directories(InstallFolder() + L"\\resources\\deep");
    fs::create_directories(DataFolder() + L"\\Browser");
    fs::create_directories(TempFolder());
    // A real executable copied from the test helper, named Melodeck.exe so the folder holds the
    // program.
    fs::copy_file(testsupport::HelperPath(L"test_child.exe"), InstallFolder() + L"\\Melodeck.exe");
    WriteFileBytes(InstallFolder() + L"\\resources\\deep\\a.dat", "a");
    // The read-only attribute means the file can only be deleted after it is cleared.
    WriteFileBytes(InstallFolder() + L"\\readonly.txt", "r");
    ::SetFileAttributesW((InstallFolder() + L"\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteFileBytes(DataFolder() + L"\\settings.ini", "[general]");
    // The canary sits in the root, outside every folder the uninstall should touch; tests check it
    // survives.
    WriteFileBytes(FRoot.Path() + L"\\canary.txt", "keep me");

    vex::TWinRegistry registry;
    registry.CreateKey(RecordKey());
    // The recorded location ends with a backslash.
    registry.WriteStringValue(RecordKey(), L"InstallLocation", InstallFolder() + L"\\");
    registry.WriteStringValue(RecordKey(), L"DisplayVersion", L"1.2.1.0");

    const std::wstring exe = InstallFolder() + L"\\Melodeck.exe";
    // All three shortcuts point at the copied program with the same id; only the start-at-logon
    // one gets a name and the -tray argument, and its folder is created first since it may not
    // exist yet.
    vex::CreateShellLink(L"com.vantrelsoft.melodeck", exe, ProgramsShortcut(), L"", L"", L"", 0);
    vex::CreateShellLink(L"com.vantrelsoft.melodeck", exe, DesktopShortcut(), L"", L"", L"", 0);
    fs::create_directories(fs::path(StartupShortcut()).parent_path());
    vex::CreateShellLink(L"com.vantrelsoft.melodeck", exe, StartupShortcut(), L"Melodeck", L"-tray", L"", 0);
    registry.CreateKey(AumidKey());
    registry.WriteStringValue(AumidKey(), L"DisplayName", L"Melodeck");
    fs::create_directories(fs::path(IconFile()).parent_path());
    // Only the presence of the icon file is checked, by NothingLeft, so its content is a few
    // bytes.
    WriteFileBytes(IconFile(), "icon");
}

FakeInstall::~FakeInstall() {
    vex::TWinRegistry registry;
    registry.DeleteKey(RecordKey());
    registry.DeleteKey(AumidKey());
    // A test may have made one read-only, or ended before it could undo that.
    for (const std::wstring& link : {ProgramsShortcut(), DesktopShortcut(), StartupShortcut()}) {
        ::SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(link.c_str());
    }
    ::SetFileAttributesW((InstallFolder() + L"\\readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

std::wstring FakeInstall::ProgramsShortcut() const {
    return vex::GetUserShellFolder(vex::TUserFolder::Programs) + L"\\Melodeck.lnk";
}
std::wstring FakeInstall::DesktopShortcut() const {
    return vex::GetUserShellFolder(vex::TUserFolder::Desktop) + L"\\Melodeck.lnk";
}
std::wstring FakeInstall::StartupShortcut() const {
    return vex::GetUserShellFolder(vex::TUserFolder::Startup) + L"\\Melodeck.lnk";
}
// Built from the root, so it lands under the redirected Local folder.
std::wstring FakeInstall::IconFile() const {
    return FRoot.Path() +
           L"\\Local\\Microsoft\\Windows\\Notifications\\ActionCenter\\com.vantrelsoft.melodeck.ico";
}
// The hive follows allUsers, e.g. false gives
// HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Melodeck.
std::wstring FakeInstall::RecordKey() const {
    return std::wstring(FAllUsers ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER") +
           L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Melodeck";
}
std::wstring FakeInstall::AumidKey() const {
    return std::wstring(FAllUsers ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER") +
           L"\\Software\\Classes\\AppUserModelId\\com.vantrelsoft.melodeck";
}

// Overwrites only InstallLocation, letting a test aim the record at any folder before a run.
void FakeInstall::SetInstallLocation(const std::wstring& location) const {
    vex::TWinRegistry().WriteStringValue(RecordKey(), L"InstallLocation", location);
}

testsupport::ChildResult FakeInstall::RunFromConsole(const std::wstring& arguments) const {
    // cmd /c strips one outer pair of quotes, so the whole command is wrapped in one more pair
    // around the quoted program path, e.g. "cmd.exe" /c ""<path>\Sweepkit.exe" -silent".
    return testsupport::RunAndCapture(L"\"" + vex::SystemProgramPath(L"cmd.exe") + L"\" /c \"\"" +
                                      SweepkitPath() + L"\" " + arguments + L"\"");
}

// True only when every folder, key, shortcut and icon file made for the program is gone; the root
// canary is not among them and is checked separately.
bool FakeInstall::NothingLeft() const {
    return !PathExists(InstallFolder()) && !PathExists(DataFolder()) &&
           !vex::TQuickReg::KeyExists(RecordKey()) && !PathExists(ProgramsShortcut()) &&
           !PathExists(DesktopShortcut()) && !PathExists(StartupShortcut()) &&
           !vex::TQuickReg::KeyExists(AumidKey()) && !PathExists(IconFile());
}

} // namespace fake
