/*
 * Checks path expansion and user-folder lookup against the live process environment and the
 * current user's Explorer folder keys. ScopedVariable changes an environment variable for one test
 * only, so results can be compared with the values Env reads back. The Downloads test writes a
 * real registry value and afterwards restores it or removes it.
 */
#include "common/Vex.Registry.h"
#include "common/Vex.ShellFolders.h"
#include "common/WinError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace vex;

namespace {

// The buffer holds the largest environment value the system allows; an unset name gives length 0
// and therefore an empty string.
std::wstring Env(const wchar_t* name) {
    wchar_t buffer[32768];
    const DWORD length = ::GetEnvironmentVariableW(name, buffer, 32768);
    return std::wstring(buffer, length);
}

using ScopedVariable = testsupport::ScopedEnvironment;

} // namespace

TEST(ShellFolders, EnvironmentExpansionUsesTheProcessEnvironment) {
    ScopedVariable a(L"MD_TEST_A", L"alpha");
    EXPECT_EQ(ExpandEnvironmentPath(L"%APPDATA%\\Vantrel Software\\Melodeck"),
              Env(L"APPDATA") + L"\\Vantrel Software\\Melodeck");
    // Variable names match regardless of case, and two adjacent references each expand.
    EXPECT_EQ(ExpandEnvironmentPath(L"%md_test_a%%MD_TEST_A%"), L"alphaalpha");
    // An unset variable is left in place, percent signs included.
    EXPECT_EQ(ExpandEnvironmentPath(L"%MD_TEST_UNSET%\\x"), L"%MD_TEST_UNSET%\\x");
    // The trailing backslash survives expansion.
    EXPECT_EQ(ExpandPath(L"%TEMP%\\"), Env(L"TEMP") + L"\\");
    EXPECT_EQ(GetSystemDrive(), Env(L"SYSTEMDRIVE"));
}

TEST(ShellFolders, ShellNamesComeFromTheShellFoldersKeys) {
    const std::wstring startMenu = TWinRegistry().GetStringValue(
        L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", L"Start Menu");
    ASSERT_FALSE(startMenu.empty());
    // The shell: prefix and folder name are replaced by that folder's value from the Shell Folders
    // key.
    EXPECT_EQ(ExpandPath(L"shell:Start Menu\\Programs\\Melodeck"), startMenu + L"\\Programs\\Melodeck");
    // With a capital S the prefix is not recognised, and the text comes back unchanged.
    EXPECT_EQ(ExpandPath(L"Shell:Start Menu"), L"Shell:Start Menu");
}

TEST(ShellFolders, UserShellFoldersAreExpanded) {
    for (const auto folder :
         {TUserFolder::Profile, TUserFolder::AppData, TUserFolder::LocalAppData, TUserFolder::Desktop,
          TUserFolder::StartMenu, TUserFolder::Startup, TUserFolder::Programs}) {
        SCOPED_TRACE(static_cast<int>(folder));
        const std::wstring path = GetUserShellFolder(folder);
        EXPECT_FALSE(path.empty());
        // No folder may keep an unexpanded variable or end with a backslash.
        EXPECT_EQ(path.find(L'%'), std::wstring::npos);
        EXPECT_NE(path.back(), L'\\');
    }
    EXPECT_EQ(GetUserShellFolder(TUserFolder::AppData), Env(L"APPDATA"));
    EXPECT_EQ(GetUserShellFolder(TUserFolder::Profile), Env(L"USERPROFILE"));
}

TEST(ShellFolders, DownloadsUsesItsKnownFolderValueName) {
    // Written by the test where the prefix has none, then restored.
    const std::wstring key =
        L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    // GetUserShellFolder reads Downloads from the value of this name, as the expected result below
    // shows.
    const std::wstring name = L"{374DE290-123F-4565-9164-39C4925E467B}";
    TWinRegistry reg;
    // The previous state is saved so it can be restored after the check.
    const bool had = reg.GetValueExists(key, name);
    const std::wstring old = reg.GetStringValue(key, name);
    ASSERT_TRUE(reg.WriteStringValue(key, name, L"%USERPROFILE%\\MdDownloads"));
    EXPECT_EQ(GetUserShellFolder(TUserFolder::Downloads), Env(L"USERPROFILE") + L"\\MdDownloads");
    if (had)
        reg.WriteStringValue(key, name, old);
    else
        reg.DeleteValue(key, name);
}

TEST(ShellFolders, AppDataPathIsBuiltAndCreated) {
    testsupport::ScratchFolder scratch;
    ScopedVariable appData(L"APPDATA", scratch.Path());
    ScopedVariable local(L"LOCALAPPDATA", scratch.Path() + L"\\Local");
    // Roaming joins APPDATA, a fixed middle folder and the name, ending with a backslash, and
    // creates the folders when the last argument is true.
    const std::wstring path = GetAppDataPath(L"Melodeck", TAppDataKind::Roaming, true);
    EXPECT_EQ(path, scratch.Path() + L"\\Vantrel Software\\Melodeck\\");
    EXPECT_TRUE(testsupport::PathExists(path));
    // An empty second argument drops the middle folder; with false nothing is created, not even
    // Local.
    EXPECT_EQ(GetAppDataPath(L"App", L"", TAppDataKind::Local, false), scratch.Path() + L"\\Local\\App\\");
    EXPECT_FALSE(testsupport::PathExists(scratch.Path() + L"\\Local"));

    // A file where the folder should be: creation fails loudly.
    testsupport::WriteFileBytes(scratch.File(L"blocked"), "x");
    // APPDATA now names a file, so the folders cannot be made and the call throws EOSError.
    ScopedVariable blocked(L"APPDATA", scratch.File(L"blocked"));
    EXPECT_THROW(GetAppDataPath(L"Melodeck", TAppDataKind::Roaming, true), EOSError);
}
