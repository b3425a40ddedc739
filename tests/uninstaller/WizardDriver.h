#pragma once
// Sweepkit's wizard started as a user starts it, looked at and driven from outside: its window
// and pages found by their names, keys typed through the X server, pictures of the screen.
#include <windows.h>

#include <string>

#include "common/WinHandles.h"

namespace wizardtest {

// Polls (bounded) until pred holds.
template <typename Pred> bool WaitFor(Pred pred, DWORD timeoutMs = 30000) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!pred()) {
        if (::GetTickCount64() > end)
            return pred();
        ::Sleep(30);
    }
    return true;
}

// The page names the wizard gives its page windows.
inline constexpr wchar_t kWelcome[] = L"Welcome page", kProcesses[] = L"Processes page",
                         kUninstall[] = L"Uninstall page", kSuccess[] = L"Success page",
                         kError[] = L"Error page";

class TWizardRun {
public:
    // Starts Sweepkit.exe from the build folder with the arguments; ends it, if still running,
    // when the run is destroyed.
    explicit TWizardRun(const std::wstring& arguments);
    ~TWizardRun();
    TWizardRun(const TWizardRun&) = delete;
    TWizardRun& operator=(const TWizardRun&) = delete;

    // The wizard's window, once shown (null when it did not show within the time).
    HWND Window(DWORD timeoutMs = 30000);
    // Any visible window of the process that has no owner (a dialog shown before the wizard).
    HWND AnyWindow(DWORD timeoutMs = 30000);
    // The one page in view and at rest (no slide running), or empty.
    std::wstring SettledPage();
    bool WaitForPage(const std::wstring& page, DWORD timeoutMs = 30000);
    // A child window of the wizard by its text (visible ones only unless told).
    HWND Child(const std::wstring& text, bool visibleOnly = true);

    // The wizard's window that has the keyboard focus.
    HWND Focused();

    // A key (an X keysym: "Return", "Tab", "space", "Escape") typed into the wizard's window.
    void Key(const std::wstring& keysym);
    // A left click at a point of the window's client area.
    void Click(POINT client);
    void DoubleClick(POINT client);

    // Pictures the wizard's window into build/win/screenshots.
    bool Screenshot(const std::wstring& name, HWND window = nullptr);

    // The exit code once the process ended, or 0xFFFFFFFF when it still runs after the time.
    DWORD WaitForExit(DWORD timeoutMs = 30000);
    DWORD ProcessId() const { return ::GetProcessId(FProcess.get()); }

private:
    void RunHostCommand(const std::wstring& command);
    vex::UniqueKernelHandle FProcess;
    HWND FWindow = nullptr;
};

// Switches the user's app theme setting for the time of a scope, as Windows does.
class TThemeSetting {
public:
    explicit TThemeSetting(bool light);
    ~TThemeSetting();
    void Set(bool light);

private:
    bool FHad = false;
    DWORD FOld = 1;
};

} // namespace wizardtest
