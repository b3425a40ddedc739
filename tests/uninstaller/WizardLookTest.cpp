// The wizard's pages as a person sees them, in the light and the dark theme, its keyboard, and
// the theme followed while the window is open.
#include "FakeInstall.h"
#include "WizardDriver.h"

#include "ui/Graphics.h"

#include <gtest/gtest.h>

#include <filesystem>

using fake::FakeInstall;
using testsupport::PathExists;
using namespace wizardtest;

namespace {

// The colour on screen at a point of the window's client area.
COLORREF ScreenPixel(HWND window, POINT client) {
    ::ClientToScreen(window, &client);
    // GetDC(nullptr) is the whole screen's DC, so the colour read is what is actually on screen at
    // that spot, after the point has been turned into screen coordinates.
    HDC screen = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(screen, client.x, client.y);
    ::ReleaseDC(nullptr, screen);
    return colour;
}

// The plain average of the three channels, 0 to 255; the tests count above 128 as light and below
// 128 as dark. For example RGB(240, 240, 240) gives 240 and RGB(30, 30, 30) gives 30, while
// exactly 128 passes neither test.
int Brightness(COLORREF c) {
    return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}

// GetWindowRect gives screen coordinates, so the centre is mapped into the wizard window's client
// area before it goes to Click, as a real mouse click rather than a message.
void ClickCentre(TWizardRun& run, HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ScreenToClient(run.Window(), &centre);
    run.Click(centre);
}

// A blank spot of the page area: right of the cover, below the pages' text.
constexpr POINT kBlank{600, 380};

// Walks one whole uninstall in the chosen theme with a screenshot of each page, then reaches the
// Error page with a second install. The theme setting lasts for the whole function.
void PicturePages(bool light) {
    const std::wstring theme = light ? L"light" : L"dark";
    TThemeSetting setting(light);
    {
        // The inner scope ends the first install and its wizard before the second install is made.
        FakeInstall install;
        const std::wstring event = testsupport::UniqueName(L"mdwizardlook");
        // The event is never set here, so the started program keeps running and the wizard must
        // pass through the Processes page; only Terminate All ends that program.
        vex::UniqueKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, event.c_str()));
        auto ours =
            testsupport::StartProcess(L"\"" + install.InstallFolder() + L"\\Melodeck.exe\" wait " + event);
        TWizardRun run(L"");
        ASSERT_TRUE(run.WaitForPage(kWelcome));
        const int brightness = Brightness(ScreenPixel(run.Window(), kBlank));
        // The blank spot's brightness shows the theme was really painted, not only chosen.
        EXPECT_EQ(brightness > 128, light) << "background brightness " << brightness;
        EXPECT_TRUE(run.Screenshot(L"wizard-welcome-" + theme + L".png"));
        run.Key(L"Return");
        ASSERT_TRUE(run.WaitForPage(kProcesses));
        EXPECT_TRUE(run.Screenshot(L"wizard-processes-" + theme + L".png"));
        ClickCentre(run, run.Child(L"Terminate All"));
        // Waits up to 20 seconds for the program to end; pressing Next while it still runs would
        // keep the wizard on the Processes page.
        ASSERT_EQ(::WaitForSingleObject(ours.get(), 20000), WAIT_OBJECT_0);
        run.Key(L"Return");
        // No key is pressed between Uninstall and Success: the removal runs and moves on by
        // itself.
        ASSERT_TRUE(run.WaitForPage(kUninstall));
        EXPECT_TRUE(run.Screenshot(L"wizard-uninstall-" + theme + L".png"));
        ASSERT_TRUE(run.WaitForPage(kSuccess));
        EXPECT_TRUE(run.Screenshot(L"wizard-success-" + theme + L".png"));
        run.Key(L"Return");
        EXPECT_EQ(run.WaitForExit(), 0u);
    }
    // The file is opened with share mode 0 and held open to the end, so the removal cannot delete
    // it and ends on the Error page with exit code 1.
    FakeInstall install;
    const std::wstring locked = install.InstallFolder() + L"\\resources\\locked.dat";
    testsupport::WriteFileBytes(locked, "busy");
    vex::UniqueFileHandle file(
        ::CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    // "-start" begins the removal at once, without the Welcome page.
    TWizardRun run(L"-start");
    ASSERT_TRUE(run.WaitForPage(kError));
    EXPECT_TRUE(run.Screenshot(L"wizard-error-" + theme + L".png"));
    run.Key(L"Return");
    EXPECT_EQ(run.WaitForExit(), 1u);
}

// The wizard handles a key after xdotool has returned: the focus is read once it has moved.
HWND FocusAfterKey(TWizardRun& run, const wchar_t* key) {
    // The focus is taken before the key and polled for up to 5 seconds. If it never moves, the
    // same handle comes back, which the callers' loops and assertions then catch.
    const HWND before = run.Focused();
    run.Key(key);
    WaitFor([&] { return run.Focused() != before; }, 5000);
    return run.Focused();
}

} // namespace

TEST(SweepkitWizardLook, EveryPageInTheLightTheme) {
    PicturePages(true);
}

TEST(SweepkitWizardLook, EveryPageInTheDarkTheme) {
    PicturePages(false);
}

// Starts light, switches the setting to dark and back while the window stays open, each time
// polling the blank spot for up to 10 seconds.
TEST(SweepkitWizardLook, TheWindowFollowsTheThemeWhileItIsOpen) {
    FakeInstall install;
    TThemeSetting setting(true);
    TWizardRun run(L"");
    ASSERT_TRUE(run.WaitForPage(kWelcome));
    const COLORREF light = ScreenPixel(run.Window(), kBlank);
    EXPECT_GT(Brightness(light), 128);
    setting.Set(false);
    EXPECT_TRUE(WaitFor([&] { return Brightness(ScreenPixel(run.Window(), kBlank)) < 128; }, 10000))
        << "still " << std::hex << ScreenPixel(run.Window(), kBlank);
    EXPECT_TRUE(run.Screenshot(L"wizard-welcome-switched-to-dark.png"));
    setting.Set(true);
    EXPECT_TRUE(WaitFor([&] { return Brightness(ScreenPixel(run.Window(), kBlank)) > 128; }, 10000));
    // Escape leaves with exit code 1 and removes nothing, so the install is still there.
    run.Key(L"Escape");
    EXPECT_EQ(run.WaitForExit(), 1u);
    EXPECT_FALSE(install.NothingLeft());
}

TEST(SweepkitWizardKeys, TabReachesTheCheckBoxSpaceClearsItAndEnterStillUninstalls) {
    FakeInstall install;
    // With the program running, Enter first leads to the Processes page: the choice is read only
    // later, so a box toggled by that Enter would delete the data after all.
    const std::wstring event = testsupport::UniqueName(L"mdwizardbox");
    vex::UniqueKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, event.c_str()));
    auto ours =
        testsupport::StartProcess(L"\"" + install.InstallFolder() + L"\\Melodeck.exe\" wait " + event);
    TWizardRun run(L"");
    ASSERT_TRUE(run.WaitForPage(kWelcome));
    HWND box = run.Child(L"Remove leftover program data");
    ASSERT_TRUE(box);
    // Up to six Tabs, stopping as soon as the check box has the focus.
    for (int i = 0; i < 6 && run.Focused() != box; ++i)
        FocusAfterKey(run, L"Tab");
    ASSERT_EQ(run.Focused(), box) << "Tab never reached the check box";
    // The Tab after the box lands straight on the Uninstall button, so nothing between them takes
    // the focus.
    EXPECT_EQ(FocusAfterKey(run, L"Tab"), run.Child(L"Uninstall")) << "the pictures take no Tab stop";
    ASSERT_EQ(FocusAfterKey(run, L"shift+Tab"), box);
    // Space clears the box; the later check that settings.ini survived is what proves it was
    // cleared.
    run.Key(L"space");
    run.Key(L"Return"); // the navigation button's, though the check box has the focus
    ASSERT_TRUE(run.WaitForPage(kProcesses));
    ::SetEvent(release.get());
    ASSERT_EQ(::WaitForSingleObject(ours.get(), 20000), WAIT_OBJECT_0);
    run.Key(L"Return");
    ASSERT_TRUE(run.WaitForPage(kSuccess)) << "ended on " << testing::PrintToString(run.SettledPage());
    EXPECT_FALSE(PathExists(install.InstallFolder()));
    // The program folder is gone while the data folder's settings.ini stays, because the box was
    // cleared.
    EXPECT_TRUE(PathExists(install.DataFolder() + L"\\settings.ini")) << "the box was cleared";
    run.Key(L"Escape");
    EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST(SweepkitWizardDialogs, HelpWithoutAConsoleIsTheToolkitsMessageDialog) {
    FakeInstall install;
    TThemeSetting setting(true);
    TWizardRun run(L"-help");
    HWND dialog = run.AnyWindow();
    ASSERT_TRUE(dialog) << "no help dialog";
    wchar_t cls[64]{};
    ::GetClassNameW(dialog, cls, 64);
    // "#32770" is the system's dialog class, so a different class name means the toolkit drew its
    // own dialog.
    EXPECT_STRNE(cls, L"#32770") << "not the system's message box";
    // Placed, sized to its text and faded in: the same size twice in a row and painted in the
    // light theme (read at the title bar's right end, clear of the caption's text).
    RECT last{};
    EXPECT_TRUE(WaitFor(
        [&] {
            RECT r{};
            ::GetWindowRect(dialog, &r);
            // The rectangle must match the one from the previous poll and its width must not be
            // 640. Since last starts empty, the first poll never passes, and a dialog still moving
            // or growing fails.
            const bool settled = ::EqualRect(&r, &last) && r.right - r.left != 640;
            last = r;
            // The point is measured from the dialog's right edge, 20 pixels in and 12 down, where
            // only the title bar's background is painted.
            return settled && Brightness(ScreenPixel(dialog, {r.right - r.left - 20, 12})) > 128;
        },
        10000));
    EXPECT_TRUE(run.Screenshot(L"wizard-help-dialog.png", dialog));
    // Return presses OK; the help path exits with 0 and leaves the install in place.
    run.Key(L"Return"); // OK
    EXPECT_EQ(run.WaitForExit(), 0u);
    EXPECT_FALSE(install.NothingLeft());
}

TEST(SweepkitWizardKeys, TabReachesTerminateAllSpacePressesItAndEnterGoesOn) {
    FakeInstall install;
    const std::wstring event = testsupport::UniqueName(L"mdwizardkeys");
    vex::UniqueKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, event.c_str()));
    auto ours =
        testsupport::StartProcess(L"\"" + install.InstallFolder() + L"\\Melodeck.exe\" wait " + event);
    TWizardRun run(L"-start");
    ASSERT_TRUE(run.WaitForPage(kProcesses));
    HWND terminate = run.Child(L"Terminate All");
    ASSERT_TRUE(terminate);
    // Same Tab walk as for the check box, this time on the Processes page that "-start" opens
    // while the program runs.
    for (int i = 0; i < 6 && run.Focused() != terminate; ++i)
        FocusAfterKey(run, L"Tab");
    ASSERT_EQ(run.Focused(), terminate) << "Tab never reached Terminate All";
    run.Key(L"space");
    ASSERT_EQ(::WaitForSingleObject(ours.get(), 20000), WAIT_OBJECT_0);
    // Return goes on to the next page even while the focus is on Terminate All, and with the
    // program gone the removal runs through to Success.
    run.Key(L"Return"); // Next, though Terminate All has the focus
    ASSERT_TRUE(run.WaitForPage(kSuccess)) << "ended on " << testing::PrintToString(run.SettledPage());
    EXPECT_TRUE(install.NothingLeft());
    run.Key(L"Return");
    EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST(SweepkitWizardLook, WithoutADataFolderTheCheckBoxIsHidden) {
    FakeInstall install;
    // Without a data folder, the Welcome page has no data to offer.
    std::filesystem::remove_all(install.DataFolder());
    TWizardRun run(L"");
    ASSERT_TRUE(run.WaitForPage(kWelcome));
    // Child with false also finds hidden windows; the default lookup finds only shown ones, so the
    // box exists but stays hidden.
    EXPECT_TRUE(run.Child(L"Remove leftover program data", false)) << "the box exists";
    EXPECT_FALSE(run.Child(L"Remove leftover program data")) << "but is not shown";
    // Return on Welcome goes straight through the removal to Success; the Uninstall page shows no
    // button to press.
    run.Key(L"Return");
    ASSERT_TRUE(run.WaitForPage(kSuccess));
    EXPECT_TRUE(install.NothingLeft());
    run.Key(L"Escape");
    EXPECT_EQ(run.WaitForExit(), 0u);
}
