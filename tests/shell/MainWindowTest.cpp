// The main window with the real runtime on the demo web app: start, error pane, resume,
// offline title, close and tray behaviour.
#include "ShellTestSupport.h"
#include "../runtime/HostX.h"

#include "shell/Vex.Instances.h"

#include <oleauto.h>
#include <atomic>
#include <thread>
#include "ui/Graphics.h"
#include "ui/Timers.h"

using shelltest::ShellFixture;
using uitest::PumpUntil;

namespace {

class MainWindow : public ShellFixture {};

// Returns the captions of the visible, non-separator tray items in menu order. The first entry
// reflects the window's state, for example "Show Melodeck" while the window is in the tray.
std::vector<std::wstring> TrayCaptions(melodeck::TMainForm& form) {
    std::vector<std::wstring> shown;
    for (const auto* item : form.TrayMenu->Items())
        if (item->Visible && !item->IsSeparator())
            shown.push_back(item->Caption);
    return shown;
}

// The command of the system menu's item with this caption; 0 when there is none.
UINT SystemMenuCommand(HWND window, const std::wstring& caption) {
    // With FALSE, GetSystemMenu returns the window's current menu, including items the form
    // appended, rather than resetting it.
    HMENU menu = ::GetSystemMenu(window, FALSE);
    for (int i = 0, count = ::GetMenuItemCount(menu); i < count; ++i) {
        // Captions longer than 63 characters would be cut short and fail to match.
        wchar_t text[64]{};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        if (caption == text)
            return ::GetMenuItemID(menu, i);
    }
    return 0;
}

// Whether top-level window a lies above b.
bool Above(HWND a, HWND b) {
    // Walks the z-order from the top. The first of the two windows met is the higher one. If
    // neither is found, the result is false.
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (w == a || w == b)
            return w == a;
    return false;
}

} // namespace

TEST_F(MainWindow, StartsWithTheLogoThenTheHomePageFillsTheWindow) {
    // Start(false) returns before the first page loads, so the state at creation can be checked.
    // The test then waits for the load itself.
    Start(false);
    // Created: the logo shows, the browser waits above the visible client area.
    EXPECT_TRUE(Form->StartupLogo->Visible());
    EXPECT_LT(Form->Browser->Top(), 0);
    ASSERT_TRUE(PumpUntil([&] { return Form->FirstLoadDone && !Form->IsNavigating; }, 60000));
    EXPECT_FALSE(Form->StartupLogo->Visible());
    EXPECT_FALSE(Form->ErrorPane->Visible());
    EXPECT_EQ(Form->Browser->BoundsRect(), Form->ClientRect());
    EXPECT_EQ(Form->Browser->LocationURL(), Server->Url("/"));
    EXPECT_EQ(Form->Caption(), L"Melodeck");
    EXPECT_EQ(Form->DebugPanel, nullptr);
    EXPECT_FALSE(Form->Browser->DefaultContextMenusEnabled());
    // The page is drawn in the window (its dark background, below the track list).
    const HWND page = ::FindWindowExW(Form->Browser->Handle(), nullptr, L"MdRuntimeView", nullptr);
    ASSERT_NE(page, nullptr);
    COLORREF seen = 0;
    // The pixel 600 px in and 150 px above the client bottom counts as drawn once every channel is
    // below 0x20. Painting may lag the load, so it is polled for up to 20 s.
    const bool drawn = PumpUntil(
        [&] {
            seen = runtimetest::ScreenPixel(page, 600, Form->ClientHeight() - 150);
            return GetRValue(seen) < 0x20 && GetGValue(seen) < 0x20 && GetBValue(seen) < 0x20;
        },
        20000);
    // The screenshot is saved before the result is asserted, so a failure still leaves an image.
    // The colour that was seen is printed in hex.
    EXPECT_TRUE(ui::SaveWindowImage(Form->Handle(), uitest::ScreenshotPath(L"shell-main-window.png")));
    EXPECT_TRUE(drawn) << std::hex << seen;
}

TEST_F(MainWindow, TheLastLocationIsResumedOnlyUnderTheHomeAddressAndOnline) {
    // Each case gives the stored location, whether the network is up, the address expected after
    // start and the title. The same-host address is resumed. A foreign address falls back to home.
    // Offline falls back to home with the "(Offline)" title.
    const struct {
        std::wstring Stored;
        bool Online;
        std::wstring Expected;
        const wchar_t* Caption;
    } cases[] = {
        {Server->Url("/library"), true, Server->Url("/library"), L"Melodeck"},
        {L"https://elsewhere.example/library", true, Server->Url("/"), L"Melodeck"},
        {Server->Url("/library"), false, Server->Url("/"), L"Melodeck (Offline)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Stored) + (c.Online ? " online" : " offline"));
        // The location is stored before Start so the new form reads it. Close ends each round so
        // the next round starts fresh.
        Store(L"last-location", L"session", c.Stored);
        Online = c.Online;
        Start();
        EXPECT_EQ(Form->Browser->LocationURL(), c.Expected);
        EXPECT_EQ(Form->Caption(), c.Caption);
        Close();
    }
}

TEST_F(MainWindow, AFailingStartPageShowsTheErrorPaneAndRefreshRecovers) {
    // The form is built directly, not through Start, so its home address can point at a port where
    // nothing listens yet.
    const unsigned short port = demo::ClosedPort(); // the home address refuses connections
    Form = std::make_unique<melodeck::TMainForm>([&] {
        auto options = Options();
        options.HomeURL = L"http://127.0.0.1:" + std::to_wstring(port) + L"/";
        return options;
    }());
    Form->Show();
    ASSERT_TRUE(PumpUntil([&] { return Form->FirstLoadDone && !Form->IsNavigating; }, 60000));
    EXPECT_TRUE(Form->ErrorPane->Visible());
    EXPECT_FALSE(Form->Browser->Visible());
    EXPECT_EQ(Form->Label4->Caption(), L"CANNOT_CONNECT");
    EXPECT_TRUE(ui::SaveWindowImage(Form->Handle(), uitest::ScreenshotPath(L"shell-error-pane.png")));

    // The server is started on that same port, so Refresh now reaches the address that failed.
    Server = std::make_unique<demo::TLocalHttpServer>(demo::DemoAppFolder(), port);
    ASSERT_TRUE(Server->Listening());
    Form->BtAct_Refresh->Click();
    ASSERT_TRUE(PumpUntil([&] { return Form->Browser->Visible() && !Form->IsNavigating; }, 30000));
    EXPECT_FALSE(Form->ErrorPane->Visible());

    // Status 9 shows the page; a status the table does not know has its own text.
    auto& completed = Form->Browser->OnNavigationCompleted;
    // The handler is called directly with made-up statuses. This exercises the form's
    // status-to-text lookup without a real failure.
    completed(Form->Browser, false, static_cast<COREWEBVIEW2_WEB_ERROR_STATUS>(9));
    EXPECT_TRUE(Form->Browser->Visible());
    completed(Form->Browser, false, static_cast<COREWEBVIEW2_WEB_ERROR_STATUS>(19));
    EXPECT_TRUE(Form->ErrorPane->Visible());
    // The text is compared exactly, spelling included.
    EXPECT_EQ(Form->Label4->Caption(), L"An unknown error has occured");
}

TEST_F(MainWindow, TheErrorPaneFollowsTheWindowHeight) {
    Start();
    // The layout switches between 600 and 599 client pixels. At 600 or more, Panel1 aligns to the
    // bottom with 100-pixel margins. Below 600, it aligns to the top with 50/15 margins.
    Form->SetClientSize(1000, 600);
    EXPECT_EQ(Form->Panel1->Align(), ui::TAlign::alBottom);
    EXPECT_EQ(Form->ErrorPane->Margins(), (ui::TEdges{100, 100, 100, 100}));
    Form->SetClientSize(1000, 599);
    EXPECT_EQ(Form->Panel1->Align(), ui::TAlign::alTop);
    EXPECT_EQ(Form->ErrorPane->Margins(), (ui::TEdges{50, 15, 50, 15}));
}

TEST_F(MainWindow, TheOfflineTitleFollowsTheConnectedStateWhileVisible) {
    Start();
    // Online is read by the running form. The title must follow within 5 s, without a restart.
    Online = false;
    EXPECT_TRUE(PumpUntil([&] { return Form->Caption() == L"Melodeck (Offline)"; }, 5000));
    Online = true;
    EXPECT_TRUE(PumpUntil([&] { return Form->Caption() == L"Melodeck"; }, 5000));
}

TEST_F(MainWindow, ClosingHidesToTheTrayAndExitSavesPositionAndLocation) {
    Start();
    Form->Close();
    EXPECT_TRUE(Form->InTray);
    EXPECT_FALSE(Form->Visible());
    // Once a page has loaded, Close hides the window to the tray instead of ending the program.
    // The menu then offers "Show Melodeck" first.
    EXPECT_EQ(TrayCaptions(*Form), (std::vector<std::wstring>{L"Show Melodeck", L"Explore", L"Your Library",
                                                              L"Settings...", L"Give feedback...", L"Exit"}));
    // "Your Library" navigates and shows the window again.
    Form->TrayMenu->Find(L"Your Library")->Click();
    EXPECT_FALSE(Form->InTray);
    EXPECT_TRUE(Form->Visible());
    ASSERT_TRUE(PumpUntil([&] { return Form->Browser->LocationURL() == Server->Url("/library"); }, 20000));
    // A second start's message restores from the tray; a visible window stays as it is.
    Form->MinimizeToTray();
    ::SendMessageW(Form->Handle(), vex::WM_SHOWINSTANCE, 0, 0);
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(TrayCaptions(*Form).front(), L"Minimize to Tray");

    // Exit ends the application. Before that it stores the last location and writes form-pos.ini.
    Form->TrayMenu->Find(L"Exit")->Click();
    EXPECT_TRUE(ui::Application().Terminated());
    EXPECT_EQ(Setting(L"last-location", L"session"), Server->Url("/library"));
    EXPECT_TRUE(testsupport::PathExists(Data.File(L"form-pos.ini")));
}

TEST_F(MainWindow, ATrayStartLoadsThePageHiddenWithShowInTheTrayMenu) {
    // StartInTray is set before Start so the form is created hidden.
    StartInTray = true;
    Start();
    EXPECT_TRUE(Form->InTray);
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(TrayCaptions(*Form).front(), L"Show Melodeck");
    Form->TrayIcon->OnDblClick();
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(TrayCaptions(*Form).front(), L"Minimize to Tray");
}

TEST_F(MainWindow, TheTrayMenuIsDrawnWithTheCommandsOfItsState) {
    Start();
    Form->MinimizeToTray();
    // The menu runs its own loop: a timer inside it takes the picture and closes it.
    bool saved = false;
    ui::TTimer shot(nullptr);
    shot.SetInterval(500);
    shot.OnTimer = [&] {
        shot.SetEnabled(false);
        if (HWND menu = ::FindWindowW(L"#32768", nullptr))
            saved = ui::SaveWindowImage(menu, uitest::ScreenshotPath(L"shell-tray-menu.png"));
        ::EndMenu();
    };
    shot.SetEnabled(true);
    Form->TrayMenu->Popup(400, 300, Form->TrayIcon->Window());
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Form->InTray) << "closing the menu chose nothing";
}

TEST_F(MainWindow, ClosingBeforeTheFirstPageOrInDebugModeEndsTheProgram) {
    Start(false);
    Form->Close();
    // Before any page has loaded, Close ends the program instead of hiding it.
    EXPECT_FALSE(Form->InTray) << "no page had loaded";
    Close();

    DebugMode = true;
    Start();
    ASSERT_NE(Form->DebugPanel, nullptr);
    EXPECT_TRUE(Form->DebugPanel->Visible());
    EXPECT_FALSE(Form->StartupLogo->Visible());
    EXPECT_TRUE(Form->Browser->DefaultContextMenusEnabled());
    // The panel's tools stack from the top in the order they were made.
    int previousTop = -1;
    for (const ui::TControl* control : Form->DebugPanel->Controls())
        if (control->Align() == ui::TAlign::alTop) {
            EXPECT_GT(control->Top(), previousTop);
            previousTop = control->Top();
        }
    EXPECT_TRUE(ui::SaveWindowImage(Form->Handle(), uitest::ScreenshotPath(L"shell-debug-panel.png")));
    Form->Close();
    EXPECT_FALSE(Form->InTray);
    EXPECT_EQ(Setting(L"last-location", L"session"), Server->Url("/"));
}

TEST_F(MainWindow, TheDailyCheckRunsOnceADayAndWaitsWhileInTheTray) {
    // The current time is taken as an OLE automation date counted in days, so 2.0/24 is two hours
    // and 25.0/24 is 25 hours.
    SYSTEMTIME time{};
    ::GetLocalTime(&time);
    double now = 0;
    ::SystemTimeToVariantTime(&time, &now);
    const auto lastCheck = [&] {
        return vex::TSectionSettingsManager(Data.File(L"status.ini"), L"status")
            .ReadValue(L"last-update-check", 0.0);
    };
    const auto store = [&](double value) {
        vex::TSectionSettingsManager(Data.File(L"status.ini"), L"status")
            .WriteValue(L"last-update-check", value);
    };
    {
        SCOPED_TRACE("two hours ago: no check");
        store(now - 2.0 / 24);
        Start();
        // The timer being disabled shows the start decision has run. Under a day since the last
        // check, the stored value stays as it was.
        ASSERT_TRUE(PumpUntil([&] { return !Form->DelayedUpdateCheck->Enabled(); }, 10000));
        EXPECT_NEAR(lastCheck(), now - 2.0 / 24, 1e-6) << "unchanged";
        Close();
    }
    {
        SCOPED_TRACE("in the tray it waits; 25 hours ago it checks once restored");
        store(now - 25.0 / 24);
        StartInTray = true;
        Start();
        // This waits 3 s while the window is in the tray. The timer must still be pending then.
        const ULONGLONG until = ::GetTickCount64() + 3000;
        PumpUntil([&] { return ::GetTickCount64() > until; }, 4000);
        EXPECT_TRUE(Form->DelayedUpdateCheck->Enabled());
        Form->RestoreFromTray();
        ASSERT_TRUE(PumpUntil([&] { return !Form->DelayedUpdateCheck->Enabled(); }, 10000));
        // After the restore, the check stores the current time, which is no earlier than now.
        EXPECT_GE(lastCheck(), now);
        Close();
    }
    {
        SCOPED_TRACE("the preference off: no timer");
        vex::TSettingsManager(Data.File(L"settings.ini")).WriteValue(L"app", L"check-updates", false);
        StartInTray = false;
        Start();
        EXPECT_FALSE(Form->DelayedUpdateCheck->Enabled());
    }
}

TEST_F(MainWindow, AnAddressOutsideTheHomeIsStoredAsEmptyAtClose) {
    vex::TSettingsManager(Data.File(L"settings.ini")).WriteValue(L"minimize-to-tray", L"general", false);
    Start();
    Form->Browser->Navigate(L"about:blank");
    // about:blank reports an empty LocationURL. That empty value is what Close stores.
    ASSERT_TRUE(
        PumpUntil([&] { return !Form->IsNavigating && Form->Browser->LocationURL().empty(); }, 20000));
    Form->Close();
    EXPECT_FALSE(Form->InTray) << "the preference is off";
    EXPECT_EQ(Setting(L"last-location", L"session"), L"");
}

TEST_F(MainWindow, TheSystemMenuCommandsRunAsTheMenuSendsThem) {
    Start();
    const HWND window = Form->Handle();
    // What the system menu sends for a chosen item: its command, as it was appended.
    const auto choose = [&](const wchar_t* caption) {
        const UINT command = SystemMenuCommand(window, caption);
        ASSERT_NE(command, 0u) << "no item " << testing::PrintToString(std::wstring(caption));
        ::PostMessageW(window, WM_SYSCOMMAND, command, 0);
    };
    {
        SCOPED_TRACE("Reload web view: a new web view on the home page");
        Form->Browser->Navigate(Server->Url("/library"));
        ASSERT_TRUE(
            PumpUntil([&] { return Form->Browser->LocationURL() == Server->Url("/library"); }, 20000));
        // The marker lives in the page. If it is undefined after the reload, the document is a new
        // one.
        Script(L"window.beforeReload = 1");
        choose(L"Reload web view");
        EXPECT_TRUE(PumpUntil(
            [&] { return Form->Browser->LocationURL() == Server->Url("/") && !Form->IsNavigating; }, 60000));
        EXPECT_EQ(Script(L"typeof window.beforeReload"), L"\"undefined\"");
    }
    {
        SCOPED_TRACE("Settings: the dialog opens");
        // The dialog runs its own loop: a watcher thread notes the dialog and closes it (a timer
        // of this thread could be starved by the page's posted messages).
        std::atomic<bool> shown = false, stop = false;
        // Every 50 ms, the thread looks for a visible "Settings" window owned by the form and
        // posts WM_CLOSE to it. The stop flag ends the loop if the wait times out. join runs
        // before the scope ends, while the captured atomics still exist.
        std::thread close([&] {
            while (!stop && !shown) {
                if (HWND dialog = ::FindWindowW(nullptr, L"Settings");
                    dialog && ::GetWindow(dialog, GW_OWNER) == window && ::IsWindowVisible(dialog)) {
                    shown = true;
                    ::PostMessageW(dialog, WM_CLOSE, 0, 0);
                }
                ::Sleep(50);
            }
        });
        choose(L"Settings");
        EXPECT_TRUE(PumpUntil([&] { return shown.load(); }, 30000));
        stop = true;
        close.join();
    }
    {
        SCOPED_TRACE("Minimize to tray");
        choose(L"Minimize to tray");
        EXPECT_TRUE(PumpUntil([&] { return Form->InTray; }, 5000));
        EXPECT_FALSE(Form->Visible());
        EXPECT_EQ(TrayCaptions(*Form).front(), L"Show Melodeck");
    }
}

TEST_F(MainWindow, ADoubleClickThatRestoresFromTheTrayLeavesTheWindowAsItWas) {
    Start();
    // The window is maximised before going to the tray, so a restore that un-maximised it would
    // show.
    Form->SetWindowState(ui::TWindowState::wsMaximized);
    ASSERT_TRUE(::IsZoomed(Form->Handle()));
    Form->MinimizeToTray();
    // A double click on the tray icon as the tray layer reports it: the first click's
    // button-up restores, then comes the double click.
    Form->TrayIcon->OnClick();
    Form->TrayIcon->OnDblClick();
    EXPECT_TRUE(Form->Visible());
    EXPECT_FALSE(Form->InTray);
    EXPECT_TRUE(::IsZoomed(Form->Handle())) << "the double click un-maximised the window";

    // Later, behind another window: a double click brings it forward and raises it.
    ui::TForm other(nullptr);
    other.SetCaption(L"Another program");
    other.SetBounds(100, 100, 500, 400);
    other.Show();
    ::SetForegroundWindow(other.Handle());
    ASSERT_TRUE(PumpUntil([&] { return Above(other.Handle(), Form->Handle()); }, 5000));
    Form->TrayIcon->OnClick();
    Form->TrayIcon->OnDblClick();
    // The click and double click must raise the form above the other window and give it the
    // foreground.
    EXPECT_TRUE(PumpUntil([&] { return Above(Form->Handle(), other.Handle()); }, 5000));
    EXPECT_EQ(::GetForegroundWindow(), Form->Handle());
}
