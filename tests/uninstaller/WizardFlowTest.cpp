// The wizard as a user meets it: Sweepkit.exe started without "-silent" on a fake installation,
// driven with keys typed through the X server and clicks, looked at from outside.
#include "FakeInstall.h"
#include "WizardDriver.h"

#include "common/Vex.Registry.h"

#include <gtest/gtest.h>

#include <filesystem>

using fake::FakeInstall;
using testsupport::PathExists;
using namespace wizardtest;

namespace {

constexpr DWORD kStillRunning = 0xFFFFFFFF;

bool Running(HANDLE process) {
    return ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

} // namespace

TEST(SweepkitWizard, DefaultRunGoesFromWelcomeThroughTheRemovalToSuccessAndCloses) {
    FakeInstall install;
    TWizardRun run(L"");
    ASSERT_TRUE(run.Window()) << "no wizard window";
    ASSERT_TRUE(run.WaitForPage(kWelcome));
    EXPECT_FALSE(install.NothingLeft()) << "nothing goes before the user asks";
    run.Key(L"Return"); // "Uninstall"
    ASSERT_TRUE(run.WaitForPage(kSuccess)) << "ended on " << testing::PrintToString(run.SettledPage());
    EXPECT_TRUE(install.NothingLeft());
    EXPECT_TRUE(PathExists(install.Root() + L"\\canary.txt"));
    run.Key(L"Return"); // "Close"
    EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST(SweepkitWizard, StartOpensAtTheUninstallPageAndKeepAppDataKeepsTheDataFolder) {
    FakeInstall install;
    TWizardRun run(L"-start -keep-app-data");
    ASSERT_TRUE(run.Window());
    ASSERT_TRUE(run.WaitForPage(kSuccess)) << "ended on " << testing::PrintToString(run.SettledPage());
    EXPECT_FALSE(PathExists(install.InstallFolder()));
    EXPECT_FALSE(vex::TQuickReg::KeyExists(install.RecordKey()));
    EXPECT_TRUE(PathExists(install.DataFolder() + L"\\settings.ini"));
    run.Key(L"Escape"); // the window's close
    EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST(SweepkitWizard, ARunningCopyIsEndedOnRequestAndOnlyThatOne) {
    FakeInstall install;
    testsupport::ScratchFolder elsewhere;
    std::filesystem::copy_file(install.InstallFolder() + L"\\Melodeck.exe", elsewhere.File(L"Melodeck.exe"));
    const std::wstring event = testsupport::UniqueName(L"mdwizardhold");
    vex::UniqueKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, event.c_str()));
    auto other = testsupport::StartProcess(L"\"" + elsewhere.File(L"Melodeck.exe") + L"\" wait " + event);
    auto ours =
        testsupport::StartProcess(L"\"" + install.InstallFolder() + L"\\Melodeck.exe\" wait " + event);

    TWizardRun run(L"");
    ASSERT_TRUE(run.WaitForPage(kWelcome));
    run.Key(L"Return");
    ASSERT_TRUE(run.WaitForPage(kProcesses)) << "ended on " << testing::PrintToString(run.SettledPage());
    EXPECT_TRUE(run.Child(L"Melodeck.exe") || run.Child(L"Terminate All")) << "the list or its button";
    run.Key(L"Return"); // Next checks again and stays while it runs
    ::Sleep(1500);      // long enough for a slide that must not come
    EXPECT_EQ(run.SettledPage(), kProcesses);
    EXPECT_TRUE(Running(ours.get()));
    EXPECT_TRUE(PathExists(install.InstallFolder() + L"\\Melodeck.exe"));

    EXPECT_TRUE(run.Screenshot(L"wizard-processes.png"));
    HWND terminate = run.Child(L"Terminate All");
    ASSERT_TRUE(terminate);
    RECT r{};
    ::GetWindowRect(terminate, &r);
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ScreenToClient(run.Window(), &centre);
    run.Click(centre);
    EXPECT_EQ(::WaitForSingleObject(ours.get(), 20000), WAIT_OBJECT_0) << "Terminate All ended it";
    EXPECT_TRUE(Running(other.get())) << "a same-named program elsewhere is never ended";

    run.Key(L"Return"); // Next: no process left
    ASSERT_TRUE(run.WaitForPage(kSuccess)) << "ended on " << testing::PrintToString(run.SettledPage());
    EXPECT_TRUE(install.NothingLeft());
    EXPECT_TRUE(Running(other.get()));
    run.Key(L"Return");
    EXPECT_EQ(run.WaitForExit(), 0u);
    ::SetEvent(release.get());
    EXPECT_EQ(::WaitForSingleObject(other.get(), 20000), WAIT_OBJECT_0);
}

TEST(SweepkitWizard, ALockedFileShowsTheErrorPageKeepsTheRecordAndASecondRunFinishes) {
    FakeInstall install;
    const std::wstring locked = install.InstallFolder() + L"\\resources\\locked.dat";
    testsupport::WriteFileBytes(locked, "busy");
    HANDLE file = ::CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    {
        TWizardRun run(L"-start");
        ASSERT_TRUE(run.WaitForPage(kError)) << "ended on " << testing::PrintToString(run.SettledPage());
        EXPECT_TRUE(vex::TQuickReg::KeyExists(install.RecordKey()));
        EXPECT_TRUE(PathExists(locked));
        run.Key(L"Return"); // "Close"
        EXPECT_EQ(run.WaitForExit(), 1u);
    }
    ::CloseHandle(file);
    TWizardRun second(L"-start");
    ASSERT_TRUE(second.WaitForPage(kSuccess)) << "ended on " << testing::PrintToString(second.SettledPage());
    EXPECT_TRUE(install.NothingLeft());
    second.Key(L"Return");
    EXPECT_EQ(second.WaitForExit(), 0u);
}

TEST(SweepkitWizard, ClosingDuringTheRemovalEndsWithCode1) {
    FakeInstall install;
    TWizardRun run(L"-start");
    ASSERT_TRUE(run.Window());
    // The title bar's close button, before the first steps have run.
    ::PostMessageW(run.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    const DWORD code = run.WaitForExit();
    ASSERT_NE(code, kStillRunning);
    EXPECT_EQ(code, 1u);
    EXPECT_TRUE(vex::TQuickReg::KeyExists(install.RecordKey())) << "the removal stopped where it was";
}

TEST(SweepkitWizard, AutoCloseEndsTheProgramWhenTheRemovalEnds) {
    FakeInstall install;
    TWizardRun run(L"-start -auto-close");
    ASSERT_TRUE(run.Window());
    EXPECT_EQ(run.WaitForExit(), 0u);
    EXPECT_TRUE(install.NothingLeft());
}

TEST(SweepkitWizard, AnErrorInPrepareIsShownInTheToolkitsErrorDialogAndTheRemovalGoesOn) {
    FakeInstall install;
    const std::wstring shortcut = install.DesktopShortcut();
    ::SetFileAttributesW(shortcut.c_str(), FILE_ATTRIBUTE_READONLY); // cannot be deleted
    struct Restore {
        std::wstring Path;
        ~Restore() { ::SetFileAttributesW(Path.c_str(), FILE_ATTRIBUTE_NORMAL); }
    } restore{shortcut};
    TWizardRun run(L"-start");
    HWND wizard = run.Window();
    ASSERT_TRUE(wizard);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(w, &pid);
            if (pid == run.ProcessId() && w != wizard && ::IsWindowVisible(w) &&
                ::GetWindow(w, GW_OWNER) == wizard)
                dialog = w;
        }
        return dialog != nullptr;
    })) << "no error dialog";
    // The timer runs on behind the dialog: the files and the record go, the shortcut stays.
    ASSERT_TRUE(run.WaitForPage(kSuccess)) << "ended on " << testing::PrintToString(run.SettledPage());
    EXPECT_FALSE(PathExists(install.InstallFolder()));
    EXPECT_FALSE(vex::TQuickReg::KeyExists(install.RecordKey()));
    EXPECT_TRUE(PathExists(shortcut));
    EXPECT_TRUE(run.Screenshot(L"wizard-prepare-error.png", nullptr));
    ::PostMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(dialog); }));
    run.Key(L"Return"); // "Close"
    EXPECT_EQ(run.WaitForExit(), 0u) << "a failed Prepare does not fail the removal";
}
