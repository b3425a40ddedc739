// The wizard's window as the system sees it: nowhere on screen before it is shown, and a fixed
// frame that a double click on its title bar does not maximise.
#include "FakeInstall.h"
#include "WizardDriver.h"

#include "ui/Graphics.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using fake::FakeInstall;
using namespace wizardtest;

namespace {

struct TVisible {
    DWORD Pid;
    std::vector<RECT> Rects;
};

// The visible top-level windows of a process, where they are.
bool HasWindow(DWORD pid) {
    std::pair<DWORD, bool> state{pid, false};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<std::pair<DWORD, bool>*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            s->second = s->second || owner == s->first;
            return !s->second;
        },
        reinterpret_cast<LPARAM>(&state));
    return state.second;
}

// The whole screen, for a person to look at.
void ShootScreen(const std::wstring& name) {
    ::CreateDirectoryW(L"screenshots", nullptr);
    EXPECT_TRUE(ui::SaveWindowImage(::GetDesktopWindow(), L"screenshots\\" + name));
}

std::vector<RECT> VisibleWindowsOf(DWORD pid) {
    TVisible found{pid, {}};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* state = reinterpret_cast<TVisible*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            RECT r{};
            if (owner == state->Pid && ::IsWindowVisible(window) && ::GetWindowRect(window, &r))
                state->Rects.push_back(r);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.Rects;
}

} // namespace

TEST(SweepkitWizardWindow, NothingShowsBeforeTheCentredWizardAndItsFixedFrameDoesNotMaximise) {
    FakeInstall install;
    TWizardRun run(L"");
    // Watched from the start: every window the process shows before its wizard is in place.
    std::vector<RECT> seen;
    bool created = false;
    const ULONGLONG end = ::GetTickCount64() + 30000;
    while (::GetTickCount64() < end && !run.SettledPage().size()) {
        if (!created && HasWindow(run.ProcessId())) {
            created = true;
            ShootScreen(L"wizard-created.png");
        }
        for (const RECT& r : VisibleWindowsOf(run.ProcessId()))
            seen.push_back(r);
        ::Sleep(2);
    }
    ASSERT_TRUE(run.WaitForPage(kWelcome));
    ShootScreen(L"wizard-shown.png");
    HWND window = run.Window();
    RECT placed{};
    ::GetWindowRect(window, &placed);
    for (const RECT& r : seen)
        EXPECT_TRUE(::EqualRect(&r, &placed)) << "a window at " << r.left << "," << r.top << " "
                                              << r.right - r.left << " x " << r.bottom - r.top;
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_CAPTION), 0u);
    EXPECT_NE(style & WS_SYSMENU, 0u);
    // A real double click on the title bar, left of the caption buttons.
    run.DoubleClick({80, 10});
    run.Key(L"shift"); // a round trip through the wizard's input after the clicks
    ASSERT_TRUE(::IsWindow(window)) << "exit code " << run.WaitForExit(2000);
    RECT after{};
    ::GetWindowRect(window, &after);
    EXPECT_FALSE(::IsZoomed(window));
    EXPECT_TRUE(::EqualRect(&placed, &after))
        << after.right - after.left << " x " << after.bottom - after.top;
}
