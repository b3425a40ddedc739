// A second program beside Melodeck for the media-key tests:
//   media_key_helper hold <name>    holds the Play/Pause key as its own hot key and sets
//                                   <name>-held (ends with 3 when the system refuses); sets
//                                   <name>-pressed at each press; gives the key back at
//                                   <name>-release and sets <name>-released.
//   media_key_helper window <name>  shows a window that takes the focus and sets <name>-shown;
//                                   sets <name>-key at each key-down it receives.
// Both end at <name>-quit, or after two minutes.
#include "common/WinHandles.h"

#include <windows.h>

#include <string>

namespace {

std::wstring Name;

vex::UniqueKernelHandle Event(const wchar_t* suffix, bool manualReset) {
    return vex::UniqueKernelHandle(::CreateEventW(nullptr, manualReset, FALSE, (Name + suffix).c_str()));
}

void Signal(const wchar_t* suffix) {
    ::SetEvent(Event(suffix, true).get());
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static const vex::UniqueKernelHandle key = Event(L"-key", false);
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
        ::SetEvent(key.get());
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND ShowFocusedWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"MediaKeyHelper";
    ::RegisterClassW(&wc);
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    200, 150, 480, 320, nullptr, nullptr, wc.hInstance, nullptr);
    ::SetForegroundWindow(window);
    ::SetFocus(window);
    return window;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3)
        return 2;
    const std::wstring mode = argv[1];
    Name = argv[2];
    const vex::UniqueKernelHandle quit = Event(L"-quit", true);
    const vex::UniqueKernelHandle release = Event(L"-release", true);
    const vex::UniqueKernelHandle pressed = Event(L"-pressed", false);
    constexpr int kHotKey = 1;
    bool holding = false;
    if (mode == L"hold") {
        if (!::RegisterHotKey(nullptr, kHotKey, 0, VK_MEDIA_PLAY_PAUSE))
            return 3;
        holding = true;
        Signal(L"-held");
    } else if (mode == L"window") {
        if (!ShowFocusedWindow())
            return 4;
        Signal(L"-shown");
    } else {
        return 2;
    }
    const HANDLE waits[] = {quit.get(), release.get()};
    const ULONGLONG end = ::GetTickCount64() + 120000;
    while (::GetTickCount64() < end) {
        const DWORD woke = ::MsgWaitForMultipleObjects(holding ? 2 : 1, waits, FALSE, 1000, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0)
            break;
        if (woke == WAIT_OBJECT_0 + 1 && holding) {
            ::UnregisterHotKey(nullptr, kHotKey);
            holding = false;
            Signal(L"-released");
        }
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_HOTKEY && msg.wParam == kHotKey)
                ::SetEvent(pressed.get());
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return 0;
}
