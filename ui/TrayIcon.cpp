/*
 * Keeps one notification-area icon, attached to a hidden popup window of its own class. The
 * setters store the icon copy and the hint and, while the icon is visible, resend them with
 * NIM_MODIFY; SetVisible adds or deletes the icon, and Notify records in FShown whether the shell
 * accepted it. Shell callbacks arrive as WM_VEX_TRAYCALLBACK and become OnClick, OnDblClick or the
 * pop-up menu. The TaskbarCreated broadcast adds a visible icon again after the taskbar restarts.
 */
#include "TrayIcon.h"

#include "Application.h"

#include <shellapi.h>

#include "common/PrivateMessages.h"

namespace ui {
namespace {
constexpr UINT kTrayId = 1;
constexpr wchar_t kHostClass[] = L"MdTrayHost";
} // namespace

TTrayIcon::TTrayIcon(TComponent* owner) : TComponent(owner) {
    EnsureExceptionReport();
    // The class is registered once per process, by the first tray icon built.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.lpszClassName = kHostClass;
        return RegisterWindowClass(wc);
    }();
    (void)registered;
    // A hidden top-level window, not a message-only one: those miss broadcasts such as
    // "TaskbarCreated".
    FTaskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
    // It has zero size and no WS_VISIBLE, so it never appears; WS_EX_TOOLWINDOW keeps it off the
    // taskbar.
    CreateBoundWindow(WS_EX_TOOLWINDOW, kHostClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr);
}

TTrayIcon::~TTrayIcon() {
    // The shell's entry refers to this window, so the icon is removed before the window goes.
    SetVisible(false);
    DestroyBoundWindow();
}

void TTrayIcon::Notify(DWORD action) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = FWindow;
    data.uID = kTrayId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data.uCallbackMessage = vex::WM_VEX_TRAYCALLBACK;
    data.hIcon = FIcon.get();
    lstrcpynW(data.szTip, FHint.c_str(), ARRAYSIZE(data.szTip));
    const BOOL ok = ::Shell_NotifyIconW(action, &data);
    if (action == NIM_ADD) {
        FShown = ok != FALSE;
        // Version 4 is set after every add, including re-adds, so the callback keeps the layout
        // that HandleWindowMessage decodes.
        data.uVersion = NOTIFYICON_VERSION_4;
        ::Shell_NotifyIconW(NIM_SETVERSION, &data);
    } else if (action == NIM_MODIFY) {
        FShown = ok != FALSE;
    } else if (action == NIM_DELETE) {
        FShown = false;
    }
}

void TTrayIcon::SetIcon(HICON icon) {
    // A null icon clears our copy.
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
    // A repeated value is ignored, so the icon is never added twice.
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

LRESULT TTrayIcon::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == FTaskbarCreated) {
        if (FVisible)
            Notify(NIM_ADD);
        return 0;
    }
    if (message == vex::WM_VEX_TRAYCALLBACK) {
        // Version 4 puts the event in the low word.
        switch (LOWORD(lParam)) {
        case WM_LBUTTONUP:
            if (OnClick)
                OnClick();
            break;
        case WM_LBUTTONDBLCLK:
            if (OnDblClick)
                OnDblClick();
            break;
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU:
            ShowMenu();
            break;
        default:
            break;
        }
        return 0;
    }
    return ::DefWindowProcW(FWindow, message, wParam, lParam);
}

} // namespace ui
