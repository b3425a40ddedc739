/*
 * Implements TForm, the top-level window, on top of TWinControl. Settings made before the window
 * exists are stored and applied later: CreateParams turns the border style and caption into window
 * styles, and VisibilityChanged centres the form once through PlaceOnShow and shows it in the
 * stored window state. While the window exists, FBounds follows the real window through
 * WM_WINDOWPOSCHANGED, and FSyncingBounds stops those updates from being sent back. ShowModal runs
 * a nested message loop until Close or other code sets ModalResult. WndProc offers each message to
 * OnWindowMessage, then to the hooks in the shared TMessageHookList, before the form's own cases
 * and TWinControl.
 */
#include "Forms.h"

#include "Application.h"

#include <algorithm>
#include <vector>

namespace ui {
namespace {

// One window class serves every form.
constexpr wchar_t kFormClass[] = L"MdForm";

// bsSizeable falls to WS_OVERLAPPEDWINDOW, the only result with a sizing frame, so the other
// styles cannot be resized by dragging the border.
DWORD StyleFor(TFormBorderStyle style) {
    switch (style) {
    case TFormBorderStyle::bsNone:
        return WS_POPUP;
    case TFormBorderStyle::bsSingle:
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    case TFormBorderStyle::bsDialog:
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case TFormBorderStyle::bsToolWindow:
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    default:
        return WS_OVERLAPPEDWINDOW;
    }
}

// WS_EX_CONTROLPARENT lets dialog navigation keys reach controls inside child containers;
// WS_EX_APPWINDOW gives the form a taskbar button even when it is owned.
DWORD ExStyleFor(TFormBorderStyle style) {
    switch (style) {
    case TFormBorderStyle::bsDialog:
        return WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    case TFormBorderStyle::bsToolWindow:
        return WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
    default:
        return WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
    }
}

// Windows that ShowModal disabled and must enable again afterwards.
struct EnabledWindows {
    std::vector<HWND> Windows;
};

// Skips the modal form, hidden windows and windows that are already disabled, so the list holds
// only windows this pass turned off. Returning TRUE keeps the enumeration going.
BOOL CALLBACK DisableOther(HWND window, LPARAM data) {
    auto* state = reinterpret_cast<std::pair<HWND, EnabledWindows*>*>(data);
    if (window != state->first && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
        ::EnableWindow(window, FALSE);
        state->second->Windows.push_back(window);
    }
    return TRUE;
}

} // namespace

// The first form constructed becomes the main form; each form starts hidden at 0,0 with a size of
// 640×480.
TForm::TForm(TComponent* owner) : TWinControl(owner), FHooks(std::make_shared<TMessageHookList>()) {
    FFont.Name = L"Segoe UI";
    FFont.Size = 12;
    FBounds = Bounds(0, 0, 640, 480);
    SetVisible(false);
    if (!Application().MainForm())
        Application().SetMainForm(this);
}

// Clears the main form pointer so Application().MainForm() never returns a destroyed form.
TForm::~TForm() {
    if (Application().MainForm() == this)
        Application().SetMainForm(nullptr);
}

// Walks the owner chain to the nearest form that has a window; null leaves the form unowned.
HWND TForm::OwnerWindow() const {
    for (TComponent* c = Owner(); c; c = c->Owner())
        if (auto* form = dynamic_cast<TForm*>(c))
            if (const HWND window = form->Handle())
                return window;
    return nullptr;
}

void TForm::CreateParams(TCreateParams& params) {
    // Runs once, the first time any form builds its window: the icon is resource 1 of the
    // executable, else the system default.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.style = CS_DBLCLKS;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        if (!wc.hIcon)
            wc.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
        wc.lpszClassName = kFormClass;
        return RegisterWindowClass(wc);
    }();
    (void)registered;
    params.ClassName = kFormClass;
    params.Caption = FCaption;
    params.Style = StyleFor(FBorderStyle) | WS_CLIPCHILDREN;
    params.ExStyle = ExStyleFor(FBorderStyle);
    // For a top-level window this parent becomes the owner: the form stays above it, is hidden
    // when it is minimised, and is destroyed with it.
    params.ParentWindow = OwnerWindow();
}

std::wstring TForm::Caption() const {
    return FCaption;
}

void TForm::SetCaption(const std::wstring& caption) {
    FCaption = caption;
    if (FWindow)
        ::SetWindowTextW(FWindow, caption.c_str());
}

// Only WS_VISIBLE carries over from the old style; the layered bit is put back when alpha blending
// is on. SWP_FRAMECHANGED makes the system recompute the frame for the new styles.
void TForm::SetBorderStyle(TFormBorderStyle style) {
    FBorderStyle = style;
    if (FWindow) {
        ::SetWindowLongPtrW(FWindow, GWL_STYLE,
                            (::GetWindowLongPtrW(FWindow, GWL_STYLE) & WS_VISIBLE) | StyleFor(style) |
                                WS_CLIPCHILDREN);
        ::SetWindowLongPtrW(FWindow, GWL_EXSTYLE, ExStyleFor(style) | (FAlphaBlend ? WS_EX_LAYERED : 0));
        ::SetWindowPos(FWindow, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    }
}

TRect TForm::ClientRect() const {
    // The client area is what the frame leaves: a form's geometry needs its window.
    const_cast<TForm*>(this)->Handle();
    return TWinControl::ClientRect();
}

// The frame size depends on the window's actual styles, so the window is created first. For
// example, a client area of 800×600 grows by the borders and caption into the outer size passed to
// SetBounds.
void TForm::SetClientSize(int width, int height) {
    Handle();
    RECT r{0, 0, width, height};
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(FWindow, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(FWindow, GWL_EXSTYLE));
    ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
    SetBounds(Left(), Top(), r.right - r.left, r.bottom - r.top);
}

void TForm::BoundsChanged() {
    // While FSyncingBounds is set, the bounds came from the window itself, and moving the window
    // again would only repeat WM_WINDOWPOSCHANGED.
    if (FWindow && !FSyncingBounds)
        ::SetWindowPos(FWindow, nullptr, FBounds.Left, FBounds.Top, FBounds.Width(), FBounds.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

// With no window, or while it is hidden, the pending state is reported, because the real window
// stays normal until it is shown.
TWindowState TForm::WindowState() const {
    if (!FWindow)
        return FPendingState;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(FWindow, &placement);
    if (!::IsWindowVisible(FWindow))
        return FPendingState;
    if (placement.showCmd == SW_SHOWMINIMIZED || ::IsIconic(FWindow))
        return TWindowState::wsMinimized;
    if (placement.showCmd == SW_SHOWMAXIMIZED || ::IsZoomed(FWindow))
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

// With no window, or while it is hidden, the state is only stored; VisibilityChanged applies it on
// the next show.
void TForm::SetWindowState(TWindowState state) {
    FPendingState = state;
    if (FWindow && ::IsWindowVisible(FWindow))
        ::ShowWindow(FWindow, state == TWindowState::wsMinimized   ? SW_MINIMIZE
                              : state == TWindowState::wsMaximized ? SW_MAXIMIZE
                                                                   : SW_RESTORE);
}

TRect TForm::NormalBounds() const {
    if (!FWindow)
        return FBounds;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(FWindow, &placement);
    const RECT& r = placement.rcNormalPosition;
    return {r.left, r.top, r.right, r.bottom};
}

// Setting showCmd to SW_HIDE stops SetWindowPlacement from showing a hidden form. FBounds is then
// updated without moving the window again, and FPlaced stops PlaceOnShow from recentring it.
void TForm::SetNormalBounds(const TRect& bounds) {
    Handle();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(FWindow, &placement);
    placement.rcNormalPosition = {bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
    placement.flags = 0;
    if (!::IsWindowVisible(FWindow))
        placement.showCmd = SW_HIDE;
    ::SetWindowPlacement(FWindow, &placement);
    FSyncingBounds = true;
    SetBoundsRect(bounds);
    FSyncingBounds = false;
    FPlaced = true;
}

// SetLayeredWindowAttributes only works on a window with WS_EX_LAYERED, so the style is set first.
// A value of 0 is fully transparent and 255 opaque.
void TForm::SetAlphaBlend(bool enabled, BYTE value) {
    FAlphaBlend = enabled;
    FAlphaBlendValue = value;
    Handle();
    LONG_PTR exStyle = ::GetWindowLongPtrW(FWindow, GWL_EXSTYLE);
    exStyle = enabled ? (exStyle | WS_EX_LAYERED) : (exStyle & ~LONG_PTR(WS_EX_LAYERED));
    ::SetWindowLongPtrW(FWindow, GWL_EXSTYLE, exStyle);
    if (enabled)
        ::SetLayeredWindowAttributes(FWindow, 0, value, LWA_ALPHA);
}

// Runs once per form. When no owner window exists, poOwnerFormCenter falls back to the primary
// monitor's work area. For example, with a work area of 0,0–1920,1040 and a 640×480 form: left
// (1920-640)/2 = 640, top (1040-480)/2 = 280.
void TForm::PlaceOnShow() {
    if (FPlaced)
        return;
    FPlaced = true;
    RECT area{};
    if (Position == TPosition::poOwnerFormCenter && OwnerWindow()) {
        ::GetWindowRect(OwnerWindow(), &area);
    } else if (Position != TPosition::poDesigned) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        ::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
        area = info.rcWork;
    } else {
        return;
    }
    SetBounds(area.left + (area.right - area.left - Width()) / 2,
              area.top + (area.bottom - area.top - Height()) / 2, Width(), Height());
}

// The window is created only when showing, so hiding a form that was never shown does nothing.
void TForm::VisibilityChanged() {
    if (Visible())
        Handle();
    if (!FWindow)
        return;
    if (Visible()) {
        // Placing the form before ShowWindow makes it appear at its final position.
        PlaceOnShow();
        ParentVisibilityChanged();
        const int command = FPendingState == TWindowState::wsMinimized   ? SW_SHOWMINIMIZED
                            : FPendingState == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED
                                                                         : SW_SHOWNORMAL;
        ::ShowWindow(FWindow, command);
        ::UpdateWindow(FWindow);
        if (OnShow)
            OnShow();
    } else {
        // Records the current state before hiding, so the next show brings the form back minimised
        // or maximised.
        if (::IsWindowVisible(FWindow))
            FPendingState = ::IsIconic(FWindow)   ? TWindowState::wsMinimized
                            : ::IsZoomed(FWindow) ? TWindowState::wsMaximized
                                                  : TWindowState::wsNormal;
        ::ShowWindow(FWindow, SW_HIDE);
        ParentVisibilityChanged();
        if (OnHide)
            OnHide();
    }
}

void TForm::Show() {
    SetVisible(true);
    if (Visible() && FWindow)
        ::SetForegroundWindow(FWindow);
}

void TForm::Hide() {
    SetVisible(false);
}

// With FALSE, GetSystemMenu returns a copy of the window menu that can be changed; the window is
// created first.
HMENU TForm::SystemMenu() {
    return ::GetSystemMenu(Handle(), FALSE);
}

// A modal form never hides itself here: if the query allows it and no result is set yet, it sets
// mrCancel, and that ends the ShowModal loop. A result set earlier is kept.
void TForm::Close() {
    if (FModal) {
        // A modal form closes by ending its loop with a result.
        bool canClose = true;
        if (OnCloseQuery)
            OnCloseQuery(canClose);
        if (canClose && ModalResult == mrNone)
            ModalResult = mrCancel;
        return;
    }
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    if (!canClose)
        return;
    // Unless OnClose changes it, closing the main form ends the program, and closing any other
    // form only hides it. caFree frees nothing: for a form other than the main one it hides the
    // form.
    TCloseAction action = Application().MainForm() == this ? TCloseAction::caFree : TCloseAction::caHide;
    if (OnClose)
        OnClose(action);
    switch (action) {
    case TCloseAction::caNone:
        return;
    case TCloseAction::caMinimize:
        SetWindowState(TWindowState::wsMinimized);
        return;
    case TCloseAction::caHide:
        Hide();
        return;
    case TCloseAction::caFree:
        if (Application().MainForm() == this)
            Application().Terminate();
        else
            Hide();
        return;
    }
}

// Other windows are disabled before Show so that the modal form itself stays enabled.
TModalResult TForm::ShowModal() {
    // Every other window of the program is disabled while this one runs its own loop.
    EnabledWindows disabled;
    std::pair<HWND, EnabledWindows*> state{Handle(), &disabled};
    ::EnumThreadWindows(::GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(&state));
    FModal = true;
    ModalResult = mrNone;
    Show();
    // If the program terminates, the loop stops and mrNone is returned unless a result was set.
    while (ModalResult == mrNone && !Application().Terminated())
        Application().HandleMessage();
    // Enabling the windows again before Hide lets the system pass activation to one of them
    // instead of to another program.
    for (HWND window : disabled.Windows)
        ::EnableWindow(window, TRUE);
    FModal = false;
    Hide();
    if (!disabled.Windows.empty())
        ::SetActiveWindow(disabled.Windows.front());
    return ModalResult;
}

// The form holds the list through a shared_ptr, and tokens hold weak_ptrs. Ids count up from 1 and
// are not reused, so a stale token cannot remove a newer hook.
struct TMessageHookList {
    std::vector<std::pair<std::size_t, TMessageHook>> Hooks;
    std::size_t LastId = 0;
};

// Once the form is gone, lock returns null; the reset makes a second Remove, or Remove on a
// default token, do nothing.
void TMessageHookToken::Remove() {
    if (const auto list = FList.lock())
        std::erase_if(list->Hooks, [this](const auto& entry) { return entry.first == FId; });
    FList.reset();
}

TMessageHookToken TForm::AddMessageHook(TMessageHook hook) {
    FHooks->Hooks.emplace_back(++FHooks->LastId, std::move(hook));
    return TMessageHookToken(FHooks, FHooks->LastId);
}

// Hooks run in the order they were added, and the first one that returns true stops the pass. Each
// id is looked up again after the earlier hooks have run, so removed hooks are skipped. Hooks
// added during the pass wait for the next message.
bool TForm::RunHooks(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // A hook may remove hooks (its component deleted while it runs): each runs from a copy,
    // and only while it is still there.
    std::vector<std::size_t> ids;
    for (const auto& entry : FHooks->Hooks)
        ids.push_back(entry.first);
    for (const std::size_t id : ids) {
        const auto& hooks = FHooks->Hooks;
        const auto it =
            std::find_if(hooks.begin(), hooks.end(), [id](const auto& entry) { return entry.first == id; });
        if (it == hooks.end())
            continue;
        const TMessageHook hook = it->second;
        if (hook(message, wParam, lParam, result))
            return true;
    }
    return false;
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (OnWindowMessage) {
        LRESULT result = 0;
        if (OnWindowMessage(message, wParam, lParam, result))
            return result;
    }
    // The empty check saves building the id list when no component has hooked in.
    if (LRESULT result = 0; !FHooks->Hooks.empty() && RunHooks(message, wParam, lParam, result))
        return result;
    switch (message) {
    // Routing WM_CLOSE through Close, rather than the default handling that destroys the window,
    // lets OnCloseQuery, OnClose and the modal result decide what happens.
    case WM_CLOSE:
        Close();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // Taking the larger value keeps the system minimum when MinWidth or MinHeight is 0.
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, MinWidth);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, MinHeight);
        return 0;
    }
    case WM_SYSCOMMAND: {
        // The window acts first; then the controls inside hear of it.
        const LRESULT result = TWinControl::WndProc(message, wParam, lParam);
        ParentSystemCommand(wParam);
        return result;
    }
    // The case breaks rather than returns, so the default handling still runs and sends WM_SIZE
    // and WM_MOVE.
    case WM_WINDOWPOSCHANGED: {
        // The system moved or sized the window (user, maximise): keep our bounds in step.
        RECT r{};
        ::GetWindowRect(FWindow, &r);
        FSyncingBounds = true;
        SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        FSyncingBounds = false;
        break;
    }
    default:
        break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}

} // namespace ui
