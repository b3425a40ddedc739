// The toolkit's forms as windows of the system: off screen until shown, the frame their border
// and icons ask for, a maximised form on the work area, a theme fade that handles nothing else,
// and a repeating button its own click may free.
#include "toolkit/Lumo.Button.h"
#include "toolkit/Lumo.Forms.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Application.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace lumo;
using uitest::PumpUntil;

namespace {

// The fixture resets the theme to Auto after each test, since several tests force light or dark.
class FormWindowTest : public testing::Test {
protected:
    void SetUp() override { ui::InitializeGuiThread(); }
    void TearDown() override { ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto); }
};

// EnumThreadWindows lists only top-level windows, so this counts the thread's visible top-level
// windows; child controls are not counted.
int VisibleWindowsOfThisThread() {
    int count = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            // Windows that exist but are hidden are not counted, so creating a form alone must not
            // change the count.
            if (::IsWindowVisible(window))
                ++*reinterpret_cast<int*>(data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// Reads the window style bits that the frame checks test with masks.
DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
}

// Absolute coordinates are normalised to 0..65535 over the primary screen. For example, y = 540 on
// a 1080-high screen gives 540 * 65535 / 1079 = 32797.
void SendMouse(int x, int y, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    ::SendInput(1, &input, sizeof input);
}

// A real double click at a point of the screen, handled before it returns.
void DoubleClickAt(POINT at) {
    ::SetCursorPos(at.x, at.y);
    // Two down/up pairs at one point, which the system reads as a double click.
    for (int i = 0; i < 2; ++i) {
        SendMouse(at.x, at.y, MOUSEEVENTF_LEFTDOWN);
        SendMouse(at.x, at.y, MOUSEEVENTF_LEFTUP);
    }
    ::Sleep(50); // input is queued by the server: let it arrive, then handle it
    ui::Application().ProcessMessages();
}

// A point of the form's title bar away from its caption buttons.
POINT TitleBarPoint(FXCustomForm& form) {
    RECT r{};
    ::GetWindowRect(form.Handle(), &r);
    // 60 pixels in from the left, clear of the caption buttons at the right end, and halfway down
    // the title bar.
    return {r.left + 60, r.top + form.GetTitlebarHeight() / 2};
}

} // namespace

// Constructing a form, giving it bounds, creating its window and changing the theme must not make
// it visible. Show must then send WM_SHOWWINDOW, make the window visible and make it the active
// window. This is checked for a plain form, a dialog form with an owner and a dialog form without
// one.
TEST_F(FormWindowTest, FormsStayOffScreenUntilShownAndShowingActivatesThem) {
    FXForm owner(nullptr);
    owner.SetBounds(200, 150, 600, 400);
    owner.Show();
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<FXCustomForm>()> Make;
    } cases[] = {
        {"form", [] { return std::make_unique<FXForm>(nullptr); }},
        {"dialog form", [&] { return std::make_unique<FXDialogForm>(&owner); }},
        {"dialog form of no form", [] { return std::make_unique<FXDialogForm>(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int before = VisibleWindowsOfThisThread();
        std::unique_ptr<FXCustomForm> form = c.Make();
        // Construction alone must not create or show anything visible.
        EXPECT_EQ(VisibleWindowsOfThisThread(), before);
        // What building a form does after construction: sizes, a window, a theme change.
        form->SetBounds(250, 200, 420, 260);
        // Reading Handle forces the window to be created.
        ASSERT_NE(form->Handle(), nullptr);
        form->UpdateTheme(true);
        // Theme changes repaint forms, and they must not show a hidden one.
        ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
        ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceLight);
        EXPECT_FALSE(::IsWindowVisible(form->Handle()));
        EXPECT_EQ(VisibleWindowsOfThisThread(), before);
        bool shownMessage = false;
        form->OnWindowMessage = [&](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            if (message == WM_SHOWWINDOW && wParam)
                shownMessage = true;
            // Returning false lets the form handle the message as usual.
            return false;
        };
        form->Show();
        EXPECT_TRUE(shownMessage);
        EXPECT_TRUE(::IsWindowVisible(form->Handle()));
        EXPECT_EQ(::GetActiveWindow(), form->Handle());
        // shownMessage is destroyed before the form at the end of the iteration, so the handler is
        // cleared before the form's destruction can run it.
        form->OnWindowMessage = nullptr;
    }
}

// The style bits must match each case, and WS_CAPTION is absent in every case. The close button is
// shown exactly when the first border icon, SystemMenu, is set. A real double click on the title
// maximises only the sizeable form; the other forms keep their rectangle.
TEST_F(FormWindowTest, FrameFollowsBorderStyleAndIconsAndADoubleClickOnTheTitleMaximisesOnlyASizeableForm) {
    struct Case {
        const char* Name;
        ui::TFormBorderStyle Border;
        FXBorderIcons Icons;
        bool Dialog;
        DWORD Has, HasNot;
        bool Maximises;
    } cases[] = {
        {"sizeable form",
         ui::TFormBorderStyle::bsSizeable,
         {},
         false,
         WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_SYSMENU,
         WS_CAPTION,
         true},
        {"fixed form",
         ui::TFormBorderStyle::bsSingle,
         {true, false, false},
         false,
         WS_SYSMENU,
         WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_CAPTION,
         false},
        {"dialog without close",
         ui::TFormBorderStyle::bsSingle,
         {false, false, false},
         true,
         0,
         WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CAPTION,
         false},
        {"dialog with close",
         ui::TFormBorderStyle::bsSingle,
         {true, false, false},
         true,
         WS_SYSMENU,
         WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CAPTION,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<FXCustomForm> form;
        if (c.Dialog)
            form = std::make_unique<FXDialogForm>(nullptr);
        else
            form = std::make_unique<FXForm>(nullptr);
        form->BorderIcons = c.Icons;
        form->SetBorderStyle(c.Border);
        form->SetBounds(150, 120, 560, 380);
        form->Show();
        const DWORD style = StyleOf(form->Handle());
        EXPECT_EQ(style & c.Has, c.Has);
        EXPECT_EQ(style & c.HasNot, 0u);
        // The custom title bar's close button follows BorderIcons.SystemMenu.
        EXPECT_EQ(form->TitleBarControl()->ShowClose, c.Icons.SystemMenu);
        RECT before{};
        ::GetWindowRect(form->Handle(), &before);
        DoubleClickAt(TitleBarPoint(*form));
        // Waits up to 3 s when a maximise is expected, and 300 ms when it is not, just long enough
        // for an unwanted maximise to show.
        PumpUntil([&] { return ::IsZoomed(form->Handle()) != FALSE; }, c.Maximises ? 3000 : 300);
        EXPECT_EQ(::IsZoomed(form->Handle()) != FALSE, c.Maximises);
        if (!c.Maximises) {
            RECT after{};
            ::GetWindowRect(form->Handle(), &after);
            EXPECT_TRUE(::EqualRect(&before, &after));
        }
    }
}

// Maximised, the client area covers exactly the work area of the nearest monitor, and the title
// bar reaches its top and right edges. Restoring brings back the 640 width.
TEST_F(FormWindowTest, MaximisedSizeableFormHasItsClientAreaOnTheWorkArea) {
    FXForm form(nullptr);
    form.SetBounds(120, 100, 640, 420);
    form.Show();
    form.SetWindowState(ui::TWindowState::wsMaximized);
    ASSERT_TRUE(::IsZoomed(form.Handle()));
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromWindow(form.Handle(), MONITOR_DEFAULTTONEAREST), &info);
    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    ::MapWindowPoints(form.Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    // The client rectangle is mapped to screen coordinates so that it can be compared with rcWork.
    EXPECT_TRUE(::EqualRect(&client, &info.rcWork))
        << client.left << "," << client.top << " - " << client.right << "," << client.bottom;
    // The caption buttons are on the screen: the title bar, close button last, ends at the
    // work area's edge.
    RECT bar{};
    ::GetWindowRect(form.TitleBarControl()->Handle(), &bar);
    EXPECT_EQ(bar.right, info.rcWork.right);
    EXPECT_EQ(bar.top, info.rcWork.top);
    form.SetWindowState(ui::TWindowState::wsNormal);
    RECT restored{};
    ::GetWindowRect(form.Handle(), &restored);
    // The restored window has the width set before it was maximised.
    EXPECT_EQ(restored.right - restored.left, 640);
}

// During an animated theme change, the form must not handle other messages before the update ends.
// A message posted before the change must be handled only afterwards.
TEST_F(FormWindowTest, ThemeFadeHandlesNoOtherMessageInsideTheUpdate) {
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceLight);
    FXForm form(nullptr);
    form.AllowThemeChangeAnimation = true;
    form.Show();
    constexpr UINT kProbe = WM_APP + 31;
    bool updateEnded = false;
    int probes = 0;
    bool probeAfterUpdate = false;
    // Set once the theme update has finished.
    form.OnThemeChange = [&](ui::TComponent*, FXThemeType, bool, TColor) { updateEnded = true; };
    form.OnWindowMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message != kProbe)
            return false;
        ++probes;
        probeAfterUpdate = updateEnded;
        // Returning true marks the probe as handled, so it is counted exactly once.
        return true;
    };
    // Waiting when the fade starts: a message that could as well free the form.
    ::PostMessageW(form.Handle(), kProbe, 0, 0);
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    EXPECT_TRUE(updateEnded);
    // The dark colour is applied when SetDarkThemeMode returns.
    EXPECT_EQ(static_cast<TColor>(form.Color()), 0x202020);
    ASSERT_TRUE(PumpUntil([&] { return probes == 1; }));
    // True only if the probe waited for the update to finish.
    EXPECT_TRUE(probeAfterUpdate);
    form.OnWindowMessage = nullptr;
}

// A repeating button deleted inside its own click handler must fire exactly once, even though the
// mouse stays down for longer than several repeats would take.
TEST_F(FormWindowTest, RepeatingButtonFreedByItsOwnClickStopsThere) {
    FXForm form(nullptr);
    form.SetBounds(200, 160, 520, 340);
    auto* button = new FXButton(&form);
    button->SetText(L"Delete me");
    button->SetBounds(40, 80, 160, 40);
    button->SetParent(&form);
    button->RepeatWhenPressed = true;
    int clicks = 0;
    button->OnClick = [&] {
        ++clicks;
        // The handler frees the button while the repeat is still running.
        delete button;
        // Cleared so that the final expectation can see that the handler ran, and so that nothing
        // below uses the freed button.
        button = nullptr;
    };
    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == form.Handle(); }));
    RECT r{};
    ::GetWindowRect(button->Handle(), &r);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::SetCursorPos(centre.x, centre.y);
    // Held down: the repeat clicks, and the click frees the button.
    SendMouse(centre.x, centre.y, MOUSEEVENTF_LEFTDOWN);
    // The first repeat click can take a while, so the wait is up to 5 s.
    ASSERT_TRUE(PumpUntil([&] { return clicks > 0; }, 5000));
    // More time than several repeats would take: no further click, nothing touches the button.
    const ULONGLONG until = ::GetTickCount64() + 600;
    // Roughly 600 ms of pumping while the mouse is held down, enough for several repeats.
    PumpUntil([&] { return ::GetTickCount64() > until; }, 1000);
    SendMouse(centre.x, centre.y, MOUSEEVENTF_LEFTUP);
    // Pumps the release for 200 ms, so that any click it caused would be counted.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button, nullptr);
}
