/*
 * Tests timers, running work on the GUI thread from other threads, the tray icon, popup menus,
 * taskbar thumbnail buttons, posting tasks to a task window, and message dialogs. Shell events are
 * simulated by sending the messages Windows would send. A slower marker timer gives a stretch of
 * time in which an unwanted repeat would show up. MessageBoxAnswers presses dialog buttons, so the
 * message box test runs unattended.
 */
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include "ui/Taskbar.h"
#include "ui/Timers.h"
#include "ui/TrayIcon.h"
#include "UiTestSupport.h"
#include "common/TaskWindow.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <shobjidl.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace ui;
using uitest::PumpUntil;

TEST(UiTimers, FireDuringPumpingAndCanStopThemselves) {
    int ticks = 0;
    TTimer once(nullptr);
    once.SetInterval(10);
    once.OnTimer = [&] {
        ++ticks;
        once.SetEnabled(false);
    };
    // A slower timer marks a window in which the first one could have fired again.
    int marks = 0;
    TTimer marker(nullptr);
    marker.SetInterval(100);
    marker.OnTimer = [&] { ++marks; };
    // Two marks at 100 ms give about 200 ms, in which the 10 ms timer would have ticked many times
    // had it not stopped itself.
    EXPECT_TRUE(PumpUntil([&] { return marks >= 2; }));
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(once.Enabled());
    // Enabling the timer again starts it anew, so it ticks once more.
    once.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks == 2; }));
}

TEST(UiTimers, WorkFromOtherThreadsRunsOnTheGuiThread) {
    InitializeGuiThread();
    const DWORD gui = ::GetCurrentThreadId();
    std::atomic<DWORD> syncThread{0}, queuedThread{0};
    std::atomic<bool> syncDone{false};
    std::thread worker([&] {
        // Synchronize holds the worker until the GUI thread has run the call, which happens while
        // the main thread pumps in PumpUntil.
        Synchronize([&] { syncThread = ::GetCurrentThreadId(); });
        syncDone = true; // only after the GUI thread ran it
        // Queue returns whether the call was queued, without waiting for it to run.
        EXPECT_TRUE(Queue([&] { queuedThread = ::GetCurrentThreadId(); }));
    });
    // Pumping has to come before join, because the worker is waiting in Synchronize for this
    // pumping.
    EXPECT_TRUE(PumpUntil([&] { return queuedThread != 0; }));
    worker.join();
    EXPECT_TRUE(syncDone);
    EXPECT_EQ(syncThread, gui);
    EXPECT_EQ(queuedThread, gui);
    EXPECT_TRUE(IsGuiThread());
}

TEST(UiTray, IconIsAddedChangedReAddedAndRemoved) {
    TTrayIcon tray(nullptr);
    tray.SetIcon(::LoadIconW(nullptr, IDI_APPLICATION));
    tray.SetHint(L"Melodeck");
    tray.SetVisible(true);
    EXPECT_TRUE(tray.Shown());
    tray.SetIcon(::LoadIconW(nullptr, IDI_INFORMATION));
    tray.SetHint(L"Melodeck (Offline)");
    EXPECT_TRUE(tray.Shown());

    int doubleClicks = 0, clicks = 0;
    tray.OnDblClick = [&] { ++doubleClicks; };
    tray.OnClick = [&] { ++clicks; };
    ::SendMessageW(tray.Window(), WM_APP + 0x302, 0, MAKELPARAM(WM_LBUTTONDBLCLK, 1));
    ::SendMessageW(tray.Window(), WM_APP + 0x302, 0, MAKELPARAM(WM_LBUTTONUP, 1));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(clicks, 1);

    // The taskbar restarts: every icon has to be added again.
    ::Shell_NotifyIconW(NIM_DELETE, [&] {
        // Deletes the icon directly through the shell, using the tray window and id 1, as if a
        // restarting taskbar had lost it. The data is static so the returned pointer stays valid
        // after the lambda returns.
        static NOTIFYICONDATAW data{};
        data.cbSize = sizeof data;
        data.hWnd = tray.Window();
        data.uID = 1;
        return &data;
    }());
    ::SendMessageW(tray.Window(), ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    // Handling the registered TaskbarCreated message adds the deleted icon again.
    EXPECT_TRUE(tray.Shown());
    tray.SetVisible(false);
    EXPECT_FALSE(tray.Shown());
}

TEST(UiTray, PopupMenuItems) {
    TPopupMenu menu(nullptr);
    int shows = 0;
    // The first item is hidden, so VisibleCaptions leaves it out, but Find can still reach it and
    // click it.
    menu.Add(L"Show Melodeck", [&] { ++shows; })->Visible = false;
    menu.Add(L"Minimize to Tray");
    menu.Add(L"-");
    menu.Add(L"Exit");
    EXPECT_EQ(menu.VisibleCaptions(), (std::vector<std::wstring>{L"Minimize to Tray", L"-", L"Exit"}));
    menu.Find(L"Show Melodeck")->Click();
    EXPECT_EQ(shows, 1);
}

TEST(UiTaskbar, ThumbButtonsKeepTheirStateAndRunTheirActions) {
    TForm form(nullptr);
    TActionList actions(&form);
    std::vector<std::wstring> ran;
    auto* previous = actions.Add(L"Previous", [&] { ran.push_back(L"previous"); });
    auto* playPause = actions.Add(L"Play/Pause", [&] { ran.push_back(L"play-pause"); });
    auto* next = actions.Add(L"Next", [&] { ran.push_back(L"next"); });
    TTaskbar taskbar(&form, form);
    const HICON play = ::LoadIconW(nullptr, IDI_APPLICATION);
    const HICON pause = ::LoadIconW(nullptr, IDI_INFORMATION);
    // The third field of the Next entry is false, which is what makes its click run nothing.
    taskbar.Buttons() = {{play, L"Previous", true, true, false, previous},
                         {play, L"Play", true, true, false, playPause},
                         {play, L"Next", false, true, false, next}};

    // As the system reports clicks on the thumbnail toolbar.
    for (UINT index : {1u, 0u, 2u})
        ::SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(TTaskbar::kFirstButtonId + index, THBN_CLICKED),
                       0);
    // The ids are kFirstButtonId plus the button index, sent in the order 1, 0, 2, with
    // THBN_CLICKED in the high word.
    EXPECT_EQ(ran, (std::vector<std::wstring>{L"play-pause", L"previous"})); // a disabled button does nothing

    taskbar.Buttons()[1].Icon = pause;
    // The changed icon is applied through UpdateButtons.
    taskbar.UpdateButtons();
    EXPECT_EQ(taskbar.Buttons()[1].Icon, pause);
    // The system's announcement of the taskbar button creates the toolbar (a stub under Wine).
    ::SendMessageW(form.Handle(), ::RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
    // Click(2) goes to the disabled button, so nothing more runs.
    taskbar.Click(2);
    EXPECT_EQ(ran.size(), 2u);
}

TEST(UiTaskbar, ATaskbarFreedBeforeItsFormLeavesNoHookBehind) {
    TForm form(nullptr);
    TActionList actions(&form);
    int ran = 0;
    auto* next = actions.Add(L"Next", [&] { ++ran; });
    auto* taskbar = new TTaskbar(&form, form);
    taskbar->Buttons() = {{nullptr, L"Next", true, true, false, next}};
    const WPARAM click = MAKEWPARAM(TTaskbar::kFirstButtonId, THBN_CLICKED);
    ::SendMessageW(form.Handle(), WM_COMMAND, click, 0);
    EXPECT_EQ(ran, 1);
    delete taskbar;
    ::SendMessageW(form.Handle(), WM_COMMAND, click, 0);
    // Once the taskbar is deleted, the form no longer passes it the click.
    EXPECT_EQ(ran, 1);

    // The other order: a form freeing the taskbar it owns.
    auto* owner = new TForm(nullptr);
    new TTaskbar(owner, *owner);
    // Here the form, as owner, frees the taskbar while it is itself being destroyed.
    delete owner;
}

TEST(UiTimers, AHandOffThatCannotQueueLeavesTheTaskWithTheCaller) {
    // The handle comes from a task window that has already been destroyed, so posting to it fails.
    HWND gone = nullptr;
    {
        vex::TTaskWindow window;
        gone = window.WindowHandle();
    }
    auto held = std::make_shared<int>(1);
    vex::TTask task = [held] {};
    bool posted = true;
    // From a worker, whose thread must not be the one to free what the task holds.
    std::thread([&] { posted = vex::TTaskWindow::PostTask(gone, task); }).join();
    // PostTask failed and left the task with the caller: it is still non-empty, and held has two
    // references, its own and the lambda's copy.
    EXPECT_FALSE(posted);
    EXPECT_TRUE(task);
    EXPECT_EQ(held.use_count(), 2);

    // A task that is queued but never run (its window goes first) is freed on the window's thread.
    DWORD freedOn = 0;
    {
        vex::TTaskWindow window;
        // The deleter records which thread drops the last reference to watch; after the reset, the
        // queued task holds the only one.
        std::shared_ptr<void> watch(nullptr, [&](void*) { freedOn = ::GetCurrentThreadId(); });
        vex::TTask queued = [watch] {};
        watch.reset();
        std::thread([&] { posted = window.Post(queued); }).join();
        EXPECT_TRUE(posted);
        // Posting from the worker did not free the task on that thread.
        EXPECT_EQ(freedOn, 0u);
    }
    // Destroying the window at the end of the scope freed the task that never ran, on this thread,
    // the one that made the window.
    EXPECT_EQ(freedOn, ::GetCurrentThreadId());
}

TEST(UiDialogs, MessageBoxesReturnThePressedButton) {
    struct Case {
        TMsgDlgButtons Buttons;
        int Press;
        TModalResult Expected;
    } cases[] = {
        {TMsgDlgButtons::mbYesNo, IDNO, mrNo},
        {TMsgDlgButtons::mbYesNo, IDYES, mrYes},
        {TMsgDlgButtons::mbOK, IDOK, mrOk},
        {TMsgDlgButtons::mbOKCancel, IDCANCEL, mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Press);
        // Answers the next message box with c.Press and records the box's text.
        uitest::MessageBoxAnswers answers({c.Press});
        EXPECT_EQ(MessageDlg(L"The download failed. Open the website?", TMsgDlgType::mtWarning, c.Buttons),
                  c.Expected);
        EXPECT_EQ(answers.Texts, std::vector<std::wstring>{L"The download failed. Open the website?"});
    }
}
