#include "TrayIcon.h"

#include "Application.h"

#include <shellapi.h>

namespace ui {
namespace {
constexpr UINT kTrayCallback = WM_APP + 0x302;
constexpr UINT kTrayId = 1;
} // namespace

TTrayIcon::TTrayIcon(TComponent* owner) : TComponent(owner) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MdTrayHost";
    ::RegisterClassW(&wc);
    // A hidden top-level window, not a message-only one: those miss broadcasts such as
    // "TaskbarCreated".
    FWindow = ::CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FTaskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
}

TTrayIcon::~TTrayIcon() {
    SetVisible(false);
    ::SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
    ::DestroyWindow(FWindow);
}

void TTrayIcon::Notify(DWORD action) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = FWindow;
    data.uID = kTrayId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data.uCallbackMessage = kTrayCallback;
    data.hIcon = FIcon.get();
    lstrcpynW(data.szTip, FHint.c_str(), ARRAYSIZE(data.szTip));
    const BOOL ok = ::Shell_NotifyIconW(action, &data);
    if (action == NIM_ADD) {
        FShown = ok != FALSE;
        data.uVersion = NOTIFYICON_VERSION_4;
        ::Shell_NotifyIconW(NIM_SETVERSION, &data);
    } else if (action == NIM_MODIFY) {
        FShown = ok != FALSE;
    } else if (action == NIM_DELETE) {
        FShown = false;
    }
}

void TTrayIcon::SetIcon(HICON icon) {
    FIcon.reset(icon ? ::CopyIcon(icon) : nullptr);
    if (FVisible)
        Notify(NIM_MODIFY);
}

void TTrayIcon::SetHint(const std::wstring& hint) {
    FHint = hint;
    if (FVisible)
        Notify(NIM_MODIFY);
}

void TTrayIcon::SetVisible(bool visible) {
    if (visible == FVisible)
        return;
    FVisible = visible;
    Notify(visible ? NIM_ADD : NIM_DELETE);
}

void TTrayIcon::ShowMenu() {
    if (!PopupMenu)
        return;
    POINT at{};
    ::GetCursorPos(&at);
    PopupMenu->Popup(at.x, at.y, FWindow);
}

LRESULT CALLBACK TTrayIcon::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    auto* self = reinterpret_cast<TTrayIcon*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);
    try {
        if (message == self->FTaskbarCreated) {
            if (self->FVisible)
                self->Notify(NIM_ADD);
            return 0;
        }
        if (message == kTrayCallback) {
            // Version 4 puts the event in the low word.
            switch (LOWORD(lParam)) {
            case WM_LBUTTONUP:
                if (self->OnClick)
                    self->OnClick();
                break;
            case WM_LBUTTONDBLCLK:
                if (self->OnDblClick)
                    self->OnDblClick();
                break;
            case WM_RBUTTONUP:
            case WM_CONTEXTMENU:
                self->ShowMenu();
                break;
            default:
                break;
            }
            return 0;
        }
    } catch (...) {
        HandleException(std::current_exception());
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace ui
