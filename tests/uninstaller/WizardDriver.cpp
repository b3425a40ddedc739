/*
 * Runs Sweepkit as a separate process and drives it from outside. TWizardRun finds the wizard's
 * top-level window by process id and title. It reads the current page from the visible descendants
 * whose text is a page name, and sends keys and clicks through xdotool run by the host's shell.
 * Most calls start from Window(0), which returns the cached handle or polls only briefly, so they
 * act on no window if the wizard has not shown. TThemeSetting writes AppsUseLightTheme for a scope
 * and puts back the earlier value, or removes the value if there was none.
 */
#include "WizardDriver.h"

#include "FakeInstall.h"

#include "common/Vex.Registry.h"
#include "ui/Graphics.h"

#include <array>
#include <vector>

namespace wizardtest {
namespace {

const std::array<const wchar_t*, 5> kPages = {kWelcome, kProcesses, kUninstall, kSuccess, kError};

std::wstring TextOf(HWND window) {
    // Text longer than 255 characters is cut short, so comparing it with a longer expected string
    // fails.
    wchar_t buffer[256]{};
    ::InternalGetWindowText(window, buffer, 256); // no message: the wizard may be busy
    return buffer;
}

// EnumChildWindows visits every descendant, not only direct children, so nested page windows and
// controls are included.
std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> found;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool IsPageName(const std::wstring& text) {
    for (const wchar_t* page : kPages)
        if (text == page)
            return true;
    return false;
}

// Passed to EnumWindows: Pid is the process to match, and Found is set by the callback, which
// returns FALSE to stop at the first match.
struct TFind {
    DWORD Pid;
    HWND Found;
};

const wchar_t kThemeKey[] =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

} // namespace

// The path is quoted so that spaces in it survive, and the arguments follow after one space.
TWizardRun::TWizardRun(const std::wstring& arguments)
    : FProcess(testsupport::StartProcess(L"\"" + fake::SweepkitPath() + L"\" " + arguments)) {}

// Only a process that is still running is ended, with code 99, and the wait of up to 10 seconds
// comes before the member handle is closed.
TWizardRun::~TWizardRun() {
    if (::WaitForSingleObject(FProcess.get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(FProcess.get(), 99);
        ::WaitForSingleObject(FProcess.get(), 10000);
    }
}

// Reuses FWindow while IsWindow still accepts it. Otherwise it polls for a visible window of this
// process titled exactly "Melodeck Uninstaller" and stores the result, which is null after a
// timeout.
HWND TWizardRun::Window(DWORD timeoutMs) {
    if (FWindow && ::IsWindow(FWindow))
        return FWindow;
    WaitFor(
        [&] {
            TFind find{ProcessId(), nullptr};
            ::EnumWindows(
                [](HWND window, LPARAM data) -> BOOL {
                    auto* f = reinterpret_cast<TFind*>(data);
                    DWORD pid = 0;
                    ::GetWindowThreadProcessId(window, &pid);
                    if (pid == f->Pid && ::IsWindowVisible(window) &&
                        TextOf(window) == L"Melodeck Uninstaller") {
                        f->Found = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&find));
            FWindow = find.Found;
            return FWindow != nullptr;
        },
        timeoutMs);
    return FWindow;
}

// Ignores the title and takes the first visible, unowned top-level window of the process. On
// success it replaces FWindow, so later Key, Click and Child calls act on that window.
HWND TWizardRun::AnyWindow(DWORD timeoutMs) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            TFind find{ProcessId(), nullptr};
            ::EnumWindows(
                [](HWND window, LPARAM data) -> BOOL {
                    auto* f = reinterpret_cast<TFind*>(data);
                    DWORD pid = 0;
                    ::GetWindowThreadProcessId(window, &pid);
                    if (pid == f->Pid && ::IsWindowVisible(window) && !::GetWindow(window, GW_OWNER)) {
                        f->Found = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&find));
            found = find.Found;
            return found != nullptr;
        },
        timeoutMs);
    if (found)
        FWindow = found;
    return found;
}

// During a slide two page windows are visible, so a count other than one gives empty. A single
// visible page also gives empty until its left edge equals its parent's left edge.
std::wstring TWizardRun::SettledPage() {
    HWND window = Window(0);
    if (!window)
        return {};
    std::wstring shown;
    int visible = 0;
    for (HWND child : Descendants(window)) {
        const std::wstring text = TextOf(child);
        if (!IsPageName(text) || !::IsWindowVisible(child))
            continue;
        ++visible;
        RECT page{}, container{};
        ::GetWindowRect(child, &page);
        ::GetWindowRect(::GetParent(child), &container);
        if (page.left == container.left) // the slide has ended
            shown = text;
    }
    return visible == 1 ? shown : std::wstring();
}

bool TWizardRun::WaitForPage(const std::wstring& page, DWORD timeoutMs) {
    return WaitFor([&] { return SettledPage() == page; }, timeoutMs);
}

// Returns the first match in enumeration order, and the text must match exactly.
HWND TWizardRun::Child(const std::wstring& text, bool visibleOnly) {
    HWND window = Window(0);
    if (!window)
        return nullptr;
    for (HWND child : Descendants(window))
        if (TextOf(child) == text && (!visibleOnly || ::IsWindowVisible(child)))
            return child;
    return nullptr;
}

HWND TWizardRun::Focused() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // With no wizard window the thread id is 0, and the result is null.
    const DWORD thread = ::GetWindowThreadProcessId(Window(0), nullptr);
    return thread && ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// The command goes inside double quotes for sh -c, and ": >" then creates an empty marker file.
// After 20 seconds without the marker the call returns anyway, without reporting it.
void TWizardRun::RunHostCommand(const std::wstring& command) {
    // A Linux program's handle cannot be waited on under Wine: it leaves a file when done.
    wchar_t temp[MAX_PATH + 1]{};
    ::GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring done = std::wstring(temp) + testsupport::UniqueName(L"xinput") + L".done";
    testsupport::StartProcess(L"Z:\\bin\\sh -c \"" + command + L"; : > '" + testsupport::HostPath(done) +
                              L"'\"");
    WaitFor([&] { return testsupport::PathExists(done); }, 20000);
    ::DeleteFileW(done.c_str());
}

void TWizardRun::Key(const std::wstring& keysym) {
    // Without a window manager X gives keys to the window that holds the X focus.
    HWND window = Window(0);
    std::wstring command = L"/usr/bin/xdotool ";
    // Without this Wine window property, no focus move is added, and the key goes to whatever
    // holds the X focus.
    if (const auto xWindow = reinterpret_cast<ULONG_PTR>(::GetPropW(window, L"__wine_x11_whole_window")))
        command += L"windowfocus --sync " + std::to_wstring(xWindow) + L" ";
    RunHostCommand(command + L"key " + keysym);
}

void TWizardRun::Click(POINT client) {
    HWND window = Window(0);
    ::ClientToScreen(window, &client);
    // --sync waits until the pointer has reached the point before button 1 is clicked.
    RunHostCommand(L"/usr/bin/xdotool mousemove --sync " + std::to_wstring(client.x) + L" " +
                   std::to_wstring(client.y) + L" click 1");
}

void TWizardRun::DoubleClick(POINT client) {
    HWND window = Window(0);
    ::ClientToScreen(window, &client);
    RunHostCommand(L"/usr/bin/xdotool mousemove --sync " + std::to_wstring(client.x) + L" " +
                   std::to_wstring(client.y) + L" click --repeat 2 --delay 60 1");
}

// The folder is relative to the current directory, and failing to create it because it already
// exists is ignored. A null window means the wizard's window.
bool TWizardRun::Screenshot(const std::wstring& name, HWND window) {
    ::CreateDirectoryW(L"screenshots", nullptr);
    wchar_t full[MAX_PATH]{};
    ::GetFullPathNameW((L"screenshots\\" + name).c_str(), MAX_PATH, full, nullptr);
    return ui::SaveWindowImage(window ? window : Window(0), full);
}

DWORD TWizardRun::WaitForExit(DWORD timeoutMs) {
    // 0xFFFFFFFF also comes back when the wait fails, and a process that exits with that code
    // cannot be told apart from one still running.
    if (::WaitForSingleObject(FProcess.get(), timeoutMs) != WAIT_OBJECT_0)
        return 0xFFFFFFFF;
    DWORD code = 0xFFFFFFFF;
    ::GetExitCodeProcess(FProcess.get(), &code);
    return code;
}

TThemeSetting::TThemeSetting(bool light) {
    vex::TWinRegistry registry;
    // Whether the value existed is read before Set writes it, so the destructor knows whether to
    // restore it or delete it.
    FHad = registry.GetValueExists(kThemeKey, L"AppsUseLightTheme");
    if (FHad)
        FOld = static_cast<DWORD>(registry.GetIntValue(kThemeKey, L"AppsUseLightTheme"));
    Set(light);
}

TThemeSetting::~TThemeSetting() {
    vex::TWinRegistry registry;
    if (FHad)
        registry.WriteIntValue(kThemeKey, L"AppsUseLightTheme", static_cast<int>(FOld));
    else
        registry.DeleteValue(kThemeKey, L"AppsUseLightTheme");
}

void TThemeSetting::Set(bool light) {
    vex::TWinRegistry registry;
    // Creates the key first, so the write also works where the key has never existed.
    registry.CreateKey(kThemeKey);
    registry.WriteIntValue(kThemeKey, L"AppsUseLightTheme", light ? 1 : 0);
}

} // namespace wizardtest
