/*
 * Implements the control tree: bounds are in the parent's client coordinates, windowless controls
 * are painted by their windowed parent in PaintWindow, and windowed controls create their window
 * lazily through Handle or their parent's CreateWnd. Changes to bounds, visibility, alignment,
 * margins and font lead to RequestRealign, which has the parent lay out aligned children with
 * AlignItems. The window procedure paints off screen, realigns on resize and hands command,
 * notify, scroll, draw-item and colour messages from child windows to the matching child object.
 * Focus reaches OnEnter and OnExit for our class directly and for system-class windows through a
 * subclass.
 */
#include "Controls.h"

#include "Application.h"
#include "common/PaintScope.h"
#include "common/ScopeExit.h"
#include "common/WinHandles.h"

#include <commctrl.h>

#include <algorithm>

namespace ui {
namespace {

// Window class registered by CreateParams for controls that are not of a system class.
constexpr wchar_t kControlClass[] = L"MdWinControl";

// SubclassProc is installed and removed under this identifier; both calls must use the same value.
constexpr UINT_PTR kSubclassId = 1;

// Rectangles that only touch count as apart: with a.Right == b.left the second test fails.
bool Intersects(const TRect& a, const RECT& b) {
    return a.Left < b.right && b.left < a.Right && a.Top < b.bottom && b.top < a.Bottom;
}

} // namespace

// ---- TControl ----

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// Unlinks from the parent's list so the parent no longer paints or aligns it; ownership is undone
// afterwards by the TComponent destructor.
TControl::~TControl() {
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent)
        return;
    // The old parent repaints, clearing the area the control leaves.
    if (FParent) {
        FParent->RemoveControl(this);
        FParent->Invalidate();
    }
    FParent = parent;
    if (FParent) {
        // InsertControl may hand the parent's font down; then the new area is repainted and the
        // parent lays out its aligned children again.
        FParent->InsertControl(this);
        Invalidate();
        RequestRealign();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Negative sizes clamp to zero: SetBounds(10, 10, -5, 20) stores a 0-wide rectangle at 10,10.
    const TRect next = Bounds(left, top, std::max(0, width), std::max(0, height));
    if (next == FBounds)
        return;
    const bool resized = next.Width() != FBounds.Width() || next.Height() != FBounds.Height();
    // For a windowless control the whole parent is invalidated first, clearing the old area; the
    // new area is invalidated after FBounds changes.
    if (!IsWindowed() && FParent)
        FParent->Invalidate();
    FBounds = next;
    BoundsChanged();
    if (!IsWindowed())
        Invalidate();
    // OnResize fires only when width or height changed, not on a pure move.
    if (resized && OnResize)
        OnResize();
    RequestRealign();
}

void TControl::SetVisible(bool value) {
    if (value == FVisible)
        return;
    FVisible = value;
    VisibilityChanged();
    if (!IsWindowed() && FParent)
        FParent->Invalidate();
    RequestRealign();
}

void TControl::SetEnabled(bool value) {
    if (value == FEnabled)
        return;
    FEnabled = value;
    EnabledChanged();
    Invalidate();
}

void TControl::SetAlign(TAlign value) {
    if (value == FAlign)
        return;
    FAlign = value;
    RequestRealign();
}

void TControl::SetMargins(const TEdges& value) {
    FMargins = value;
    RequestRealign();
}

void TControl::SetAlignWithMargins(bool value) {
    FAlignWithMargins = value;
    RequestRealign();
}

void TControl::SetFont(const TFont& font) {
    FFont = font;
    // Having its own font detaches the control from its parent's, so later parent font changes no
    // longer overwrite it.
    FParentFont = false;
    FontChanged();
    Invalidate();
    RequestRealign();
}

void TControl::SetColor(TColor color) {
    FColor = color;
    Invalidate();
}

void TControl::BringToFront() {
    if (FParent)
        FParent->MoveControl(this, true);
}

void TControl::SendToBack() {
    if (FParent)
        FParent->MoveControl(this, false);
}

// The rectangle is FBounds, already in the parent's client coordinates; without a parent window
// nothing is queued.
void TControl::Invalidate() {
    if (FParent && FParent->HandleAllocated()) {
        const RECT r{FBounds.Left, FBounds.Top, FBounds.Right, FBounds.Bottom};
        ::InvalidateRect(FParent->FWindow, &r, FALSE);
    }
}

void TControl::RequestRealign() {
    // While the parent is already aligning, an unaligned control does not ask again, and Realign
    // itself returns early while FAligning is set, so layouts do not nest.
    if (FParent && (FAlign != TAlign::alNone || FParent->FAligning == false))
        FParent->Realign();
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    // clDefault makes EffectiveColor fall back to the parent's colour, or clBtnFace at the top.
    FColor = clDefault;
    // Makes the application object exist before any window does, so exceptions from this control's
    // handlers reach its report.
    EnsureExceptionReport();
}

// The window goes first; then every child placed here is deleted, each removing itself from
// FControls in its TControl destructor.
TWinControl::~TWinControl() {
    DestroyWnd();
    // Controls placed on this one go with it, whoever owns them.
    while (!FControls.empty())
        delete FControls.back();
}

TWinControl* TWinControl::FromHandle(HWND window) {
    return dynamic_cast<TWinControl*>(vex::TWindowBase::FromWindow(window));
}

HWND TWinControl::Handle() {
    // A child gets its window only if the parent's Handle yields one, which recursively creates
    // ancestor windows up to a top-level control; without such a chain this returns null.
    if (!FWindow && (IsTopLevel() || (Parent() && Parent()->Handle())))
        CreateWnd();
    return FWindow;
}

void TWinControl::CreateParams(TCreateParams& params) {
    // Registered on the first call only, as a function-local static.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.style = CS_DBLCLKS;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kControlClass;
        return RegisterWindowClass(wc);
    }();
    (void)registered;
    params.ClassName = kControlClass;
}

// Controls of the system's classes are bound after creation and only hear of focus here; the
// rest of their messages stay with the system's class.
LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) noexcept {
    // On final destruction the subclass is removed and the object forgets the handle, so it no
    // longer maps to a window that is going away.
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(window, SubclassProc, kSubclassId);
        if (TWinControl* self = TWinControl::FromHandle(window))
            self->UnbindWindow();
        return ::DefSubclassProc(window, message, wParam, lParam);
    }
    // Exceptions from OnEnter or OnExit must not cross the system's window procedure, so they go
    // to the window exception report.
    try {
        if (TWinControl* self = TWinControl::FromHandle(window)) {
            if (message == WM_SETFOCUS && self->OnEnter)
                self->OnEnter();
            else if (message == WM_KILLFOCUS && self->OnExit)
                self->OnExit();
        }
    } catch (...) {
        vex::HandleWindowException(std::current_exception());
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

void TWinControl::CreateWnd() {
    if (FWindow)
        return;
    TCreateParams params;
    CreateParams(params);
    // Asking for the parent's Handle may create the parent's window first.
    if (Parent())
        params.ParentWindow = Parent()->Handle();
    // A form is made hidden and shown when it is placed.
    if (Visible() && !IsTopLevel())
        params.Style |= WS_VISIBLE;
    if (!Enabled())
        params.Style |= WS_DISABLED;
    if (FTabStop)
        params.Style |= WS_TABSTOP;
    const HWND window =
        CreateBoundWindow(params.ExStyle, params.ClassName.c_str(), params.Caption.c_str(), params.Style,
                          FBounds.Left, FBounds.Top, FBounds.Width(), FBounds.Height(), params.ParentWindow);
    if (!window)
        throw std::runtime_error("Error creating window.");
    // A system-class window is bound to this object after creation and subclassed, so focus
    // messages still reach OnEnter and OnExit.
    if (params.SystemClass) {
        BindWindow(window);
        ::SetWindowSubclass(window, SubclassProc, kSubclassId, 0);
    }
    ::SendMessageW(FWindow, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Handle()), FALSE);
    // Order matters: the subclass pushes its state into the window, child windows are created
    // under it, then aligned children are laid out at the real client size.
    HandleCreated();
    CreateChildHandles();
    Realign();
}

void TWinControl::CreateChildHandles() {
    for (TControl* child : FControls)
        if (child->IsWindowed())
            static_cast<TWinControl*>(child)->CreateWnd();
}

void TWinControl::DestroyWnd() {
    DestroyBoundWindow();
}

LRESULT TWinControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(FWindow, message, wParam, lParam);
}

LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        // PaintCycle has already ended the paint when it returns, so the report runs outside the
        // paint scope.
        if (std::exception_ptr failure = PaintCycle())
            ReportPaintFailure(std::move(failure));
        return 0;
    // Draws the whole client area into the caller's DC, without the off-screen bitmap.
    case WM_PRINTCLIENT: {
        RECT client{};
        ::GetClientRect(FWindow, &client);
        PaintWindow(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    // Lays out aligned children at the new client size, then still passes WM_SIZE to the default
    // handler.
    case WM_SIZE:
        Realign();
        break;
    case WM_SETFOCUS:
        if (OnEnter)
            OnEnter();
        break;
    case WM_KILLFOCUS:
        if (OnExit)
            OnExit();
        break;
    case WM_COMMAND:
        // lParam is the child's window; zero means a menu or accelerator command, which goes to
        // the default handler.
        if (lParam)
            if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam));
                child && child->HandleCommand(HIWORD(wParam)))
                return 0;
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        // The notification goes to the object behind the sending window, and its result is
        // returned when that object handled it.
        if (TWinControl* child = FromHandle(header->hwndFrom); child && child->HandleNotify(header, result))
            return result;
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam)
            if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam));
                child && child->HandleScroll(LOWORD(wParam)))
                return 0;
        break;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (TWinControl* child = item ? FromHandle(item->hwndItem) : nullptr; child && child->DrawItem(*item))
            return TRUE;
        break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Labels, check boxes and buttons of the system take this control's colours.
        TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam));
        HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, ResolveColor(child ? child->FFont.Color : FFont.Color));
        ::SetBkColor(dc, ResolveColor(EffectiveColor()));
        // The brush stays owned and cached by this control, so the returned handle is valid until
        // the colour changes or the control goes.
        return reinterpret_cast<LRESULT>(BackgroundBrush());
    }
    default:
        break;
    }
    return DefaultHandler(message, wParam, lParam);
}

std::exception_ptr TWinControl::PaintCycle() {
    // Everything here is an owner: a paint handler that throws still ends the paint cycle (the
    // region is validated) and frees the off-screen DC and bitmap.
    vex::TPaintScope paint(FWindow);
    RECT client{};
    ::GetClientRect(FWindow, &client);
    const RECT& area = paint.Area();
    // Painted off screen first, so nothing flickers.
    vex::UniqueMemoryDC memory(::CreateCompatibleDC(paint.Dc()));
    // The bitmap covers the whole client area, at least 1x1, so the paint area's coordinates fall
    // inside it.
    vex::UniqueBitmap bitmap(::CreateCompatibleBitmap(paint.Dc(), std::max<LONG>(1, client.right),
                                                      std::max<LONG>(1, client.bottom)));
    // Without the memory DC or bitmap nothing is drawn, and the paint scope still validates the
    // region.
    if (!memory || !bitmap)
        return nullptr;
    vex::TSelectScope selected(memory.get(), bitmap.get());
    std::exception_ptr failure;
    try {
        PaintWindow(memory.get(), area);
    } catch (...) {
        failure = std::current_exception();
    }
    ::BitBlt(paint.Dc(), area.left, area.top, area.right - area.left, area.bottom - area.top, memory.get(),
             area.left, area.top, SRCCOPY);
    return failure;
}

void TWinControl::ReportPaintFailure(std::exception_ptr failure) {
    // The report (a message box) runs a message loop, and the windows under it are painted
    // again inside it: a paint that fails again there is not reported inside its own report.
    static bool reporting = false;
    // Static, so the guard is shared by every control: one report covers them all.
    if (reporting)
        return;
    reporting = true;
    try {
        HandleException(std::move(failure));
    } catch (...) {
    }
    reporting = false;
}

TColor TWinControl::EffectiveColor() const {
    if (FColor != clDefault)
        return FColor;
    // Walks up the parents until one has its own colour; a panel on a form, neither with a colour
    // set, paints clBtnFace.
    return Parent() ? Parent()->EffectiveColor() : clBtnFace;
}

HBRUSH TWinControl::BackgroundBrush() {
    const TColor color = ResolveColor(EffectiveColor());
    // The brush is remade only when the resolved colour changes, so repeated colour messages reuse
    // one brush.
    if (!FBrush || FBrushColor != color) {
        FBrush.reset(::CreateSolidBrush(color));
        FBrushColor = color;
    }
    return FBrush.get();
}

void TWinControl::PaintWindow(HDC dc, const RECT& area) {
    TCanvas canvas(dc);
    canvas.Font = FFont;
    // Only the invalid area is filled; then the control and each visible windowless child
    // intersecting that area paint over it.
    canvas.FillRect({area.left, area.top, area.right, area.bottom}, EffectiveColor());
    Paint(canvas);
    for (TControl* child : FControls) {
        // Windowed children paint in their own windows; hidden or non-intersecting ones are
        // skipped.
        if (child->IsWindowed() || !child->Visible() || !Intersects(child->FBounds, area))
            continue;
        // Each child is clipped to its bounds and the DC state restored after, so a child cannot
        // draw over its siblings or leave clip and font changes behind.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, child->FBounds.Left, child->FBounds.Top, child->FBounds.Right,
                            child->FBounds.Bottom);
        TCanvas childCanvas(dc);
        childCanvas.Font = child->FFont;
        child->Paint(childCanvas);
        ::RestoreDC(dc, saved);
    }
}

void TWinControl::SetParent(TWinControl* parent) {
    if (parent == Parent())
        return;
    TControl::SetParent(parent);
    // Under a parent that has a window, the existing window is reparented or a new one made;
    // otherwise the window is destroyed, and CreateChildHandles makes it again when the parent's
    // window is made.
    if (parent && parent->HandleAllocated()) {
        if (FWindow)
            ::SetParent(FWindow, parent->FWindow);
        else
            CreateWnd();
    } else {
        DestroyWnd();
    }
}

void TWinControl::InsertControl(TControl* control) {
    FControls.push_back(control);
    // A control still following its parent's font takes this one's on insertion.
    if (control->FParentFont) {
        control->FFont = FFont;
        control->FontChanged();
    }
}

void TWinControl::RemoveControl(TControl* control) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
}

void TWinControl::MoveControl(TControl* control, bool toFront) {
    // Removing first keeps the control in the list once; the back of the vector is the front of
    // the z-order.
    RemoveControl(control);
    if (toFront)
        FControls.push_back(control);
    else
        FControls.insert(FControls.begin(), control);
    if (control->IsWindowed()) {
        // Only existing windows are reordered; windowless controls change just their painting
        // order.
        if (HWND window = static_cast<TWinControl*>(control)->FWindow)
            ::SetWindowPos(window, toFront ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    control->Invalidate();
    Invalidate();
}

void TWinControl::SetPadding(const TEdges& value) {
    FPadding = value;
    Realign();
}

TRect TWinControl::ClientRect() const {
    if (FWindow) {
        RECT r{};
        ::GetClientRect(FWindow, &r);
        // With a window, the real client size; before it, the bounds' size: bounds 10,10,110,60
        // give 0,0,100,50.
        return {0, 0, r.right, r.bottom};
    }
    return {0, 0, FBounds.Width(), FBounds.Height()};
}

void TWinControl::Realign() {
    if (FAligning)
        return;
    // The guard stops the SetBoundsRect calls below, which reach RequestRealign, from nesting a
    // layout; ScopeExit clears it even if a child throws.
    FAligning = true;
    const auto reset = vex::ScopeExit([this] { FAligning = false; });

    // Snapshots each child's alignment data in FControls order, so index i of items matches
    // FControls[i].
    const auto build = [this] {
        std::vector<TAlignItem> items;
        for (TControl* c : FControls)
            items.push_back({c->FAlign, c->FVisible, c->FAlignWithMargins, c->FMargins, c->FBounds});
        return items;
    };
    const TRect client = ClientRect();
    std::vector<TAlignItem> items = build();
    AlignItems(client, FPadding, items);
    // Word-wrapped text in the top and bottom stacks takes the height that its width needs.
    std::vector<TAlignItem> sized = build();
    bool again = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TControl* c = FControls[i];
        if (!c->FVisible || (c->FAlign != TAlign::alTop && c->FAlign != TAlign::alBottom))
            continue;
        // The width from the first pass decides the height: a wrapping label given 200 pixels that
        // needs 48 instead of its 20 sets again.
        const int height = FControls[i]->AutoHeight(items[i].Bounds.Width());
        if (height >= 0 && height != c->FBounds.Height()) {
            // Only the height of the starting bounds changes; the second AlignItems pass restacks
            // the others around it.
            sized[i].Bounds.Bottom = sized[i].Bounds.Top + height;
            again = true;
        }
    }
    if (again) {
        AlignItems(client, FPadding, sized);
        items = std::move(sized);
    }
    // Copied because SetBoundsRect runs OnResize and other child code during the loop.
    const std::vector<TControl*> controls = FControls;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i]->FAlign != TAlign::alNone && controls[i]->FVisible)
            controls[i]->SetBoundsRect(items[i].Bounds);
}

void TWinControl::Invalidate() {
    if (FWindow)
        ::InvalidateRect(FWindow, nullptr, FALSE);
}

void TWinControl::BoundsChanged() {
    // A child window is moved within its parent; otherwise the control lays out its own children
    // instead.
    if (FWindow && Parent())
        ::SetWindowPos(FWindow, nullptr, FBounds.Left, FBounds.Top, FBounds.Width(), FBounds.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    else
        Realign();
}

void TWinControl::VisibilityChanged() {
    if (FWindow)
        ::ShowWindow(FWindow, Visible() ? SW_SHOWNA : SW_HIDE);
    // Windowed descendants hear of it recursively, even when their own visibility is unchanged.
    for (TControl* child : FControls)
        if (child->IsWindowed())
            static_cast<TWinControl*>(child)->ParentVisibilityChanged();
}

void TWinControl::EnabledChanged() {
    if (FWindow)
        ::EnableWindow(FWindow, Enabled());
}

void TWinControl::FontChanged() {
    if (FWindow)
        ::SendMessageW(FWindow, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Handle()), TRUE);
    for (TControl* child : FControls)
        if (child->FParentFont) {
            child->FFont = FFont;
            child->FontChanged();
        }
}

void TWinControl::ParentSystemCommand(WPARAM command) {
    for (TControl* child : FControls)
        if (child->IsWindowed())
            static_cast<TWinControl*>(child)->ParentSystemCommand(command);
}

void TWinControl::ParentVisibilityChanged() {
    for (TControl* child : FControls)
        if (child->IsWindowed())
            static_cast<TWinControl*>(child)->ParentVisibilityChanged();
}

void TWinControl::SetFocus() {
    // Handle creates the window if needed; without a chain to a top-level window nothing is
    // focused.
    if (Handle())
        ::SetFocus(FWindow);
}

bool TWinControl::Focused() const {
    return FWindow && ::GetFocus() == FWindow;
}

void TWinControl::SetTabStop(bool value) {
    FTabStop = value;
    if (FWindow) {
        // An existing window's style is updated in place; before creation CreateWnd applies
        // FTabStop.
        LONG_PTR style = ::GetWindowLongPtrW(FWindow, GWL_STYLE);
        style = value ? (style | WS_TABSTOP) : (style & ~LONG_PTR(WS_TABSTOP));
        ::SetWindowLongPtrW(FWindow, GWL_STYLE, style);
    }
}

const TPropertyList& TControl::Published() const {
    static const TPropertyList properties = [] {
        // Chains to TComponent's list, so Name and Tag are published as well.
        TPropertyList list(&TComponent::PublishedList());
        list.Integer(L"Left", &TControl::Left, &TControl::SetLeft)
            .Integer(L"Top", &TControl::Top, &TControl::SetTop)
            .Integer(L"Width", &TControl::Width, &TControl::SetWidth)
            .Integer(L"Height", &TControl::Height, &TControl::SetHeight)
            .Boolean(L"Visible", &TControl::Visible, &TControl::SetVisible)
            .Boolean(L"Enabled", &TControl::Enabled, &TControl::SetEnabled);
        return list;
    }();
    return properties;
}

} // namespace ui
