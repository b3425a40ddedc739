/*
 * Exercises TAppRegistration's per-user and all-users registration of a notification app identity.
 * The fixture gives each test a unique id, a display name with characters a file name cannot hold,
 * and an executable, with LOCALAPPDATA pointed at a scratch folder. Tests check the shortcut,
 * registry values and icon file that registration leaves, what counts as registered when only the
 * key exists, the error an empty id raises, and that CurrentAppRegistration describes the running
 * process and saves the icon named MAINICON rather than the first icon in the program.
 */
#include "uninstaller/Vex.WindowsRT.AppRegistration.h"
#include "FakeInstall.h"

#include "common/Vex.Registry.h"
#include "common/Vex.Windows.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace vex;
using testsupport::PathExists;

class AppRegistrationTest : public testing::Test {
protected:
    // COM is entered before any registration call, and the unique id suffix keeps each test's keys
    // apart from keys left by other runs.
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        Registration.SetAppUserModelID(L"com.vantrelsoft.test." + testsupport::UniqueName(L"r"));
        // The name holds ':' and '*', which file names forbid; the shortcut test below expects
        // each to come out as '_'.
        Registration.SetAppName(L"Md Test: App*");
        Registration.SetAppExecutable(SystemProgramPath(L"notepad.exe"));
        Registration.AppShowInSettings = TWinBoolean::WinTrue;
    }
    // Any exception from cleanup is swallowed so it cannot replace the test's own result;
    // UnRegisterAll covers both scopes.
    void TearDown() override {
        try {
            Registration.UnRegisterAll();
        } catch (...) {
        }
    }
    // Members are built in declaration order: Local first, then Redirect points LOCALAPPDATA at it
    // before Registration exists; destruction runs in reverse, restoring the variable before the
    // folder goes.
    testsupport::ScratchFolder Local;
    fake::ScopedVariable Redirect{L"LOCALAPPDATA", Local.Path()};
    TAppRegistration Registration;
};

TEST_F(AppRegistrationTest, RegisterAndUnregisterPerUserAndForAllUsers) {
    // Registers per user, then for all users, without unregistering in between, so after the loop
    // both scopes are registered at once, which the steps after it rely on.
    for (const bool global : {false, true}) {
        SCOPED_TRACE(global ? "all users" : "this user");
        Registration.RegisterApp(global);
        const std::wstring link = GetShortcutPath(Registration.AppName(), global);
        // "Md Test: App*" becomes "Md Test_ App_": every forbidden character is replaced by an
        // underscore.
        EXPECT_NE(link.find(L"Md Test_ App_.lnk"), std::wstring::npos); // forbidden characters replaced
        EXPECT_TRUE(PathExists(link));
        const std::wstring key = Registration.RegistryKey(global);
        EXPECT_EQ(key.starts_with(global ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER"), true);
        TWinRegistry registry;
        EXPECT_EQ(registry.GetStringValue(key, L"DisplayName"), L"Md Test: App*");
        EXPECT_EQ(registry.GetIntValue(key, L"ShowInSettings"), 1);
        const std::wstring icon = registry.GetStringValue(key, L"IconUri");
        // IconUri must be exactly the path IconFilePath reports, and that file must exist.
        EXPECT_EQ(icon, Registration.IconFilePath());
        EXPECT_TRUE(PathExists(icon));
        EXPECT_TRUE(Registration.Registered(global));
        EXPECT_TRUE(Registration.RegisteredAny());
    }
    // Removing the per-user registration must leave the all-users one in place.
    Registration.UnRegisterApp(false);
    EXPECT_FALSE(Registration.Registered(false));
    EXPECT_TRUE(Registration.Registered(true));
    Registration.UnRegisterAll();
    EXPECT_FALSE(Registration.RegisteredAny());
    // After UnRegisterAll both the all-users key and the icon file are gone.
    EXPECT_FALSE(TQuickReg::KeyExists(Registration.RegistryKey(true)));
    EXPECT_FALSE(PathExists(Registration.IconFilePath()));
    EXPECT_NO_THROW(Registration.UnRegisterAll()); // nothing left: nothing to do
}

TEST_F(AppRegistrationTest, HalfRegistrationsAndErrors) {
    // Only the key: not registered, and unregistering still removes it.
    TWinRegistry().CreateKey(Registration.RegistryKey(false));
    // A key with no values is not a registration, yet UnRegisterAll still deletes it.
    EXPECT_FALSE(Registration.Registered(false));
    Registration.UnRegisterAll();
    EXPECT_FALSE(TQuickReg::KeyExists(Registration.RegistryKey(false)));

    // With no id both RegisterApp and UnRegisterApp must throw ERegistrationError with this exact
    // text; the unary plus turns each captureless lambda into a plain function pointer so both
    // share one initializer list type.
    TAppRegistration empty;
    for (const auto& call : {+[](TAppRegistration& r) { r.RegisterApp(false); },
                             +[](TAppRegistration& r) { r.UnRegisterApp(true); }}) {
        try {
            call(empty);
            ADD_FAILURE() << "an empty id must be refused";
        } catch (const ERegistrationError& e) {
            EXPECT_STREQ(e.what(), "App User Model ID is empty.");
        }
    }
    // With no id there is no key path at all, and with no name set AppName falls back to the
    // executable's file name.
    EXPECT_EQ(empty.RegistryKey(false), L"");
    empty.SetAppExecutable(L"C:\\Apps\\Player.exe");
    EXPECT_EQ(empty.AppName(), L"Player.exe"); // the executable's name stands in
}

TEST(CurrentAppRegistration, DescribesTheRunningProcess) {
    wchar_t self[MAX_PATH]{};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    // AppExecutable must equal this test process's module path exactly.
    EXPECT_EQ(CurrentAppRegistration().AppExecutable(), self);
    // Without an explicit id (unsupported under Wine) the executable's name stands in.
    const std::wstring id = CurrentAppRegistration().AppUserModelID();
    EXPECT_FALSE(id.empty());
}

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string FileBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The icon as the registration saves it: a copy of the program's icon.
std::string SavedIcon(const wchar_t* name, const std::wstring& path) {
    // Any failing step (no such icon, no copy, no save) yields an empty string, which the caller
    // asserts against.
    const HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), name);
    const UniqueIcon copy(icon ? ::CopyIcon(icon) : nullptr);
    return copy && SaveIconFile(copy.get(), path) ? FileBytes(path) : std::string();
}

} // namespace

// This test program carries an icon that sorts before its main icon, as a program may.
TEST(CurrentAppRegistration, WritesTheMainIconFoundByItsName) {
    testsupport::ScratchFolder local;
    fake::ScopedVariable redirect(L"LOCALAPPDATA", local.Path());
    const std::string main = SavedIcon(L"MAINICON", local.Path() + L"\\main.ico");
    ASSERT_FALSE(main.empty());
    // The two icons must save to different bytes, or the comparison with main below could not tell
    // which one the registration picked.
    const std::string first = SavedIcon(L"AFIRSTICON", local.Path() + L"\\first.ico");
    ASSERT_NE(main, first);

    TCurrentAppRegistration registration;
    const std::wstring path = registration.AppIconPath();
    // The path is the redirected LOCALAPPDATA, the notifications folder and the id, e.g.
    // <scratch>\Microsoft\Windows\Notifications\ActionCenter\<id>.ico.
    EXPECT_EQ(path, local.Path() + L"\\Microsoft\\Windows\\Notifications\\ActionCenter\\" +
                        registration.AppUserModelID() + L".ico");
    EXPECT_EQ(FileBytes(path), main);
}

TEST(SweepkitIcon, TheProgramCarriesTheMainIcon) {
    // Loaded only as a resource image, so no code of the program runs; ExtractIconExW with index
    // -1 and no output arrays returns the icon count, which must be exactly one.
    const HMODULE sweepkit = ::LoadLibraryExW(fake::SweepkitPath().c_str(), nullptr,
                                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(sweepkit, nullptr);
    EXPECT_NE(::FindResourceW(sweepkit, L"MAINICON", RT_GROUP_ICON), nullptr);
    // What the shell shows for the file: the first icon of the program.
    EXPECT_EQ(::ExtractIconExW(fake::SweepkitPath().c_str(), -1, nullptr, nullptr, 0), 1u);
    ::FreeLibrary(sweepkit);
}
