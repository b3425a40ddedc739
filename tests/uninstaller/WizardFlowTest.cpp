// The wizard as a user meets it: Sweepkit.exe started without "-silent" on a fake installation,
// driven with keys typed through the X server and clicks, looked at from outside.
#include "FakeInstall.h"
#include "WizardDriver.h"

#include "common/Vex.Registry.h"
#include "common/WinHandles.h"

#include <gtest/gtest.h>

#include <filesystem>

using fake::FakeInstall;
using testsupport::PathExists;
using namespace wizardtest;

namespace {

// The value WaitForExit returns when the process has not ended in time.
constexpr DWORD kStillRunning = 0xFFFFFFFF;

bool Running(HANDLE process) {
    return ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

} // namespace

// One Return on Welcome goes straight to Success, since no Melodeck process runs here. The file
// directly under Root must stay.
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

// -start skips Welcome, so no key comes before Success. -keep-app-data leaves settings.ini, while
// the install folder and the record key are gone.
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
    // A manual-reset event, created unset. Both copies get its name after "wait", and setting it
    // at the end is what the last check expects to let the other copy end.
    vex::UniqueKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, event.c_str()));
    auto other = testsupport::StartProcess(L"\"" + elsewhere.File(L"Melodeck.exe") + L"\" wait " + event);
    // The same program runs from two folders, so ending processes by file name alone would end
    // both.
    auto ours =
        testsupport::StartProcess(L"\"" + install.InstallFolder() + L"\\Melodeck.exe\" wait " + event);

    TWizardRun run(L"");
    ASSERT_TRUE(run.WaitForPage(kWelcome));
    run.Key(L"Return");
    ASSERT_TRUE(run.WaitForPage(kProcesses)) << "ended on " << testing::PrintToString(run.SettledPage());
    // Accepts either the listed program or the button, whichever the page shows by that text.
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
    // The button's screen rectangle gives its centre, which is turned into wizard client
    // coordinates because Click takes client coordinates.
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
    // Share mode 0 keeps every other open of the file from succeeding until CloseHandle, so the
    // first run cannot delete it.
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
    // No key is typed: -auto-close must end the process by itself, with code 0 and nothing left.
    TWizardRun run(L"-start -auto-close");
    ASSERT_TRUE(run.Window());
    EXPECT_EQ(run.WaitForExit(), 0u);
    EXPECT_TRUE(install.NothingLeft());
}

// A part of Prepare that fails does not stop the removal, but the result is the Error page with
// the reason below its text and the record kept, so that a second run finishes the job.
TEST(SweepkitWizard, AFailedPrepareEndsOnTheErrorPageAndASecondRunFinishes) {
    // Each pass uses a fresh FakeInstall. It blocks the desktop shortcut either with the read-only
    // attribute or with an exclusive open.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "a read-only shortcut" : "a shortcut in use");
        FakeInstall install;
        const std::wstring shortcut = install.DesktopShortcut();
        vex::UniqueFileHandle lock;
        if (readOnly)
            ASSERT_TRUE(::SetFileAttributesW(shortcut.c_str(), FILE_ATTRIBUTE_READONLY));
        else
            lock.reset(::CreateFileW(shortcut.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        // In the in-use pass the exclusive open must have succeeded, or the pass would test
        // nothing.
        ASSERT_TRUE(readOnly || lock);
        {
            TWizardRun run(L"-start");
            ASSERT_TRUE(run.WaitForPage(kError)) << "ended on " << testing::PrintToString(run.SettledPage());
            // The reason is a child window whose whole text is "Could not delete " followed by the
            // shortcut's path.
            EXPECT_TRUE(run.Child(L"Could not delete " + shortcut));
            EXPECT_TRUE(run.Screenshot(L"wizard-error-prepare.png"));
            EXPECT_TRUE(vex::TQuickReg::KeyExists(install.RecordKey()));
            EXPECT_TRUE(PathExists(shortcut));
            EXPECT_FALSE(PathExists(install.InstallFolder())); // the removal went on
            EXPECT_FALSE(PathExists(install.ProgramsShortcut()));
            EXPECT_FALSE(PathExists(install.StartupShortcut()));
            run.Key(L"Return"); // "Close"
            EXPECT_EQ(run.WaitForExit(), 1u);
        }
        // The lock and the read-only attribute are removed before the silent run, which must then
        // exit with 0 and leave nothing.
        lock.reset();
        ::SetFileAttributesW(shortcut.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(install.RunFromConsole(L"-silent").ExitCode, 0u);
        EXPECT_TRUE(install.NothingLeft());
    }
}

// What the removal refused or kept is told below the result page's text.
TEST(SweepkitWizard, TheResultPagesTellWhatWasRefusedOrKept) {
    // Both runs share one FakeInstall. The first points the install location at C:\windows\, which
    // must be refused with the Error page and code 1. The second uses a folder that also holds a
    // file that was not installed.
    FakeInstall install;
    {
        install.SetInstallLocation(L"C:\\windows\\");
        TWizardRun run(L"-start");
        ASSERT_TRUE(run.WaitForPage(kError)) << "ended on " << testing::PrintToString(run.SettledPage());
        EXPECT_TRUE(run.Child(L"The install folder C:\\windows\\ was not removed: it is a system or shell "
                              L"folder, or holds one."));
        EXPECT_TRUE(run.Screenshot(L"wizard-error-refused.png"));
        run.Key(L"Return");
        EXPECT_EQ(run.WaitForExit(), 1u);
    }
    const std::wstring apps = install.Root() + L"\\Apps";
    std::filesystem::create_directories(apps);
    std::filesystem::copy_file(install.InstallFolder() + L"\\Melodeck.exe", apps + L"\\Melodeck.exe");
    testsupport::WriteFileBytes(apps + L"\\budget.xlsx", "sums");
    // The trailing backslash matches the text that the Success page is expected to show for the
    // kept folder.
    install.SetInstallLocation(apps + L"\\");
    TWizardRun run(L"-start");
    ASSERT_TRUE(run.WaitForPage(kSuccess)) << "ended on " << testing::PrintToString(run.SettledPage());
    EXPECT_TRUE(run.Child(L"The folder " + apps +
                          L"\\ was kept: it holds files that were not installed with Melodeck."));
    EXPECT_TRUE(run.Screenshot(L"wizard-success-kept.png"));
    // The file that was not installed is kept with its content, while the installed program in the
    // same folder is removed.
    EXPECT_EQ(testsupport::ReadFileBytes(apps + L"\\budget.xlsx"), "sums");
    EXPECT_FALSE(PathExists(apps + L"\\Melodeck.exe"));
    run.Key(L"Return");
    EXPECT_EQ(run.WaitForExit(), 0u);
}
