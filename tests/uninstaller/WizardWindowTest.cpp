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

namespace {

#ifndef WM_DPICHANGED_AFTERPARENT
#define WM_DPICHANGED_AFTERPARENT 0x02E3
#endif

// The suggested rectangle of WM_DPICHANGED at one address valid in this process and in the
// wizard's, so it reads the same whether or not the system copies it across.
class TSharedRect {
public:
    explicit TSharedRect(DWORD pid)
        : FProcess(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid)) {
        for (int attempt = 0; attempt < 8 && FProcess && !FRemote; ++attempt) {
            void* local = ::VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
            if (!local)
                break;
            FRemote = ::VirtualAllocEx(FProcess, local, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
            if (FRemote)
                FLocal = local;
            else
                FSpare.push_back(local); // taken over there: keep it, so the next try differs
        }
    }
    ~TSharedRect() {
        if (FRemote)
            ::VirtualFreeEx(FProcess, FRemote, 0, MEM_RELEASE);
        if (FLocal)
            ::VirtualFree(FLocal, 0, MEM_RELEASE);
        for (void* spare : FSpare)
            ::VirtualFree(spare, 0, MEM_RELEASE);
        if (FProcess)
            ::CloseHandle(FProcess);
    }
    TSharedRect(const TSharedRect&) = delete;
    TSharedRect& operator=(const TSharedRect&) = delete;

    // The address of the rectangle, written on both sides; null when no address was shared.
    RECT* Write(const RECT& r) {
        if (!FRemote)
            return nullptr;
        *static_cast<RECT*>(FLocal) = r;
        SIZE_T written = 0;
        return ::WriteProcessMemory(FProcess, FRemote, &r, sizeof r, &written) ? static_cast<RECT*>(FLocal)
                                                                               : nullptr;
    }

private:
    HANDLE FProcess;
    void* FLocal = nullptr;
    void* FRemote = nullptr;
    std::vector<void*> FSpare;
};

// A control's bounds inside its parent.
RECT BoundsInParent(HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A display scale change as the system delivers it: the window, then every window inside it.
void ChangeDpi(HWND window, TSharedRect& shared, UINT from, UINT to) {
    RECT r{};
    ::GetWindowRect(window, &r);
    RECT* suggested = shared.Write({r.left, r.top, r.left + ::MulDiv(r.right - r.left, to, from),
                                    r.top + ::MulDiv(r.bottom - r.top, to, from)});
    ASSERT_NE(suggested, nullptr);
    DWORD_PTR result = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(to, to),
                                      reinterpret_cast<LPARAM>(suggested), SMTO_ABORTIFHUNG, 10000, &result));
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM) -> BOOL {
            DWORD_PTR ignored = 0;
            ::SendMessageTimeoutW(child, WM_DPICHANGED_AFTERPARENT, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
            return TRUE;
        },
        0);
}

} // namespace

TEST(SweepkitWizardWindow, ADisplayScaleChangeScalesEveryControlOnceAndBackWithoutDrift) {
    FakeInstall install;
    TWizardRun run(L"");
    ASSERT_TRUE(run.WaitForPage(kWelcome));
    HWND window = run.Window();
    HWND button = run.Child(L"Uninstall");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(::GetParent(::GetParent(button)), window) << "a control nested in the wizard's pages";
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    TSharedRect shared(pid);
    const RECT before = BoundsInParent(button);
    RECT frame{};
    ::GetWindowRect(window, &frame);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ChangeDpi(window, shared, 96, 192);
        const RECT doubled = BoundsInParent(button);
        EXPECT_EQ(doubled.left, before.left * 2);
        EXPECT_EQ(doubled.top, before.top * 2);
        EXPECT_EQ(doubled.right - doubled.left, (before.right - before.left) * 2);
        EXPECT_EQ(doubled.bottom - doubled.top, (before.bottom - before.top) * 2);
        if (round == 0) {
            ASSERT_TRUE(run.Screenshot(L"wizard-at-192-dpi.png"));
        }
        ChangeDpi(window, shared, 192, 96);
        const RECT back = BoundsInParent(button);
        EXPECT_TRUE(::EqualRect(&back, &before)) << back.left << "," << back.top << " "
                                                 << back.right - back.left << " x " << back.bottom - back.top;
        RECT after{};
        ::GetWindowRect(window, &after);
        EXPECT_TRUE(::EqualRect(&after, &frame));
    }
}
