/*
 * Implements the toolkit's forms. FXCustomForm draws its own title bar on a popup-style window,
 * keeps theme colours (optionally fading between them), dims itself under a smoke overlay and
 * answers hit tests for dragging and sizing. FXForm adds default size limits and full screen, and
 * FXDialogForm ties a dialog to a parent form: it owns the dialog's window, is dimmed and centred
 * while the dialog shows, and is dragged along when the dialog moves. The title bar panel is made
 * only at the first show, since border style and icons are set after construction. CreateParams,
 * ApplyFrameStyles and WM_STYLECHANGING all pass through CustomTitlebarStyle, so every style
 * change keeps the custom frame, and WM_NCCALCSIZE then turns the whole window into client area.
 */
#include "Lumo.Forms.h"

#include "common/ScopeExit.h"
#include "toolkit/Lumo.Animation.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Gdiplus.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>

namespace lumo {

// Dims the form it covers: a picture of the form taken as it is shown, painted under black of
// the current alpha. A painted blend rather than a translucent window, so that it looks the same
// where the system does not compose windows.
class FXSmokeOverlay : public ui::TCustomControl {
public:
    // Hidden until SetSmokeEffect(true) sizes it and shows it over the form.
    explicit FXSmokeOverlay(ui::TComponent* owner) : ui::TCustomControl(owner) {
        SetVisible(false);
        SetColor(ui::clBlack);
    }
    int Alpha() const { return FAlpha; }
    // Paint casts the alpha to BYTE, so it is clamped first: 300 would otherwise wrap to 44 and
    // shade far less. With a handle, each step is repainted at once, so an animation's steps all
    // show.
    void SetAlpha(int alpha) {
        FAlpha = std::clamp(alpha, 0, 255);
        if (HandleAllocated()) {
            ::InvalidateRect(Handle(), nullptr, FALSE);
            ::UpdateWindow(Handle());
        }
    }
    // Takes what the form shows now, before the overlay covers it.
    void Capture(HWND form) {
        // The bitmap is at least 1x1, so a form with an empty client area still yields a valid
        // picture.
        RECT client{};
        ::GetClientRect(form, &client);
        FPicture =
            std::make_unique<ui::TBitmap>(std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
        // The form and its controls draw themselves into the picture: the screen there may still
        // hold another window's pixels.
        PrintTree(form, form, FPicture->Canvas().Handle());
    }

protected:
    // The picture is copied first, and black at FAlpha is blended over the whole control; without
    // a picture only the shade is drawn.
    void Paint(ui::TCanvas& canvas) override {
        if (FPicture)
            ::BitBlt(canvas.Handle(), 0, 0, FPicture->Width(), FPicture->Height(),
                     FPicture->Canvas().Handle(), 0, 0, SRCCOPY);
        Gdiplus::SolidBrush shade(Gdiplus::Color(static_cast<BYTE>(FAlpha), 0, 0, 0));
        canvas.Graphics().FillRectangle(&shade, 0, 0, Width(), Height());
    }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Paint covers every pixel, so erasing is skipped and the black control colour is never
        // painted first between steps.
        if (message == WM_ERASEBKGND)
            return 1;
        return ui::TCustomControl::WndProc(message, wParam, lParam);
    }

private:
    // The window and its visible children, back to front, each at its place in root's client area.
    void PrintTree(HWND root, HWND window, HDC dc) {
        // The window's client origin is mapped into root's client coordinates. The viewport is
        // moved there and clipped to the window's client area, so it draws at its place. SaveDC
        // and RestoreDC keep these changes from reaching the next sibling.
        POINT origin{0, 0};
        ::MapWindowPoints(window, root, &origin, 1);
        RECT client{};
        ::GetClientRect(window, &client);
        const int saved = ::SaveDC(dc);
        ::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
        ::IntersectClipRect(dc, 0, 0, client.right, client.bottom);
        ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        ::RestoreDC(dc, saved);
        // GW_CHILD gives the topmost child, so the walk starts at the last one and goes back
        // through GW_HWNDPREV: lower windows are drawn first and upper ones over them. The overlay
        // itself and hidden windows are skipped.
        const HWND first = ::GetWindow(window, GW_CHILD);
        for (HWND child = first ? ::GetWindow(first, GW_HWNDLAST) : nullptr; child;
             child = ::GetWindow(child, GW_HWNDPREV))
            if (child != FWindow && ::IsWindowVisible(child))
                PrintTree(root, child, dc);
    }

    // The shade strength that SetSmokeEffect(true) restores on each showing.
    int FAlpha = SmokeAlpha;
    std::unique_ptr<ui::TBitmap> FPicture;
};

namespace {

// Converts the toolkit's colour to the ui library's colour by a plain cast.
ui::TColor Ui(TColor color) {
    return static_cast<ui::TColor>(color);
}

// Width in pixels of the strip along each client edge that HitTest reports as a sizing border.
constexpr int ResizeBorder = 6;

// The platform frame styles, all removed before the custom frame's styles are added.
constexpr DWORD SystemFrameStyles =
    WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_MODALFRAME;

// The frame of a form whose title bar is drawn by the toolkit: a popup without the system's
// caption. A sizeable form keeps the thick frame (the system sizes only such windows; the
// client area still covers it), and the caption buttons follow the border icons.
DWORD CustomTitlebarStyle(DWORD style, bool resizable, const FXBorderIcons& icons) {
    // A sizeable form with system menu, minimise and maximise icons gets WS_POPUP, WS_THICKFRAME,
    // WS_SYSMENU, WS_MINIMIZEBOX and WS_MAXIMIZEBOX. A fixed-border form with the same icons gets
    // no thick frame and no maximise box, matching the buttons PlaceTitleBar shows.
    style = (style & ~SystemFrameStyles) | WS_POPUP;
    if (resizable)
        style |= WS_THICKFRAME;
    if (icons.SystemMenu)
        style |= WS_SYSMENU;
    if (icons.SystemMenu && icons.Minimize)
        style |= WS_MINIMIZEBOX;
    if (icons.SystemMenu && icons.Maximize && resizable)
        style |= WS_MAXIMIZEBOX;
    return style;
}

// A maximised window's client area stays on the work area of its monitor; the frame the
// system adds around a maximised window lies outside it.
void KeepInWorkArea(HWND window, RECT& client) {
    // When the monitor can't be read, or the rectangles don't meet, client is left as it was.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info))
        return;
    RECT inside{};
    if (::IntersectRect(&inside, &client, &info.rcWork))
        client = inside;
}
// Text size of the form font (the theme's height of 22 is a cell height).
constexpr int FormFontPixels = 15;

} // namespace

// Colours, font and overlay are set up here, but the title bar panel is not: InitializeTitlebar
// makes it at the first show.
FXCustomForm::FXCustomForm(ui::TComponent* owner) : ui::TForm(owner) {
    ThemeManager().LoadColorSet(FDrawColors);
    DisableTitlebarAlign = false;
    ui::TFont font = Font();
    font.Name = ThemeManager().FormFont;
    font.Size = FormFontPixels;
    SetFont(font);
    // Applied to the window when it is made (a window made here would miss subclasses' settings).
    FMicaEffect = true;
    // The overlay is a hidden child from the start, so SetSmokeEffect only has to size and show
    // it.
    FSmoke = new FXSmokeOverlay(this);
    FSmoke->SetParent(this);
    AllowThemeChangeAnimation = false;
    FTitlebarInitialized = false;
    // Below 6.0 the title bar is never built: marking it initialised makes InitializeTitlebar
    // return at once.
    FEnableTitlebar = GetWindowsVersion() >= 6.0f;
    if (!FEnableTitlebar)
        FTitlebarInitialized = true;
    ThemeManager().RegisterForm(this);
    UpdateTheme(true);
}

// The theme manager stops calling UpdateTheme on this form, and the smoke animation, whose
// callbacks capture this, is dropped.
FXCustomForm::~FXCustomForm() {
    ThemeManager().UnregisterForm(this);
    FSmokeAnimation.reset();
}

// Runs once, from VisibilityChanged. A TTitleBarPanel the form already holds is reused; otherwise
// an FXTitleBarPanel is made at FTitlebarHeight. Either way FTitlebarHeight then takes the panel's
// height, so an existing panel's height wins.
void FXCustomForm::InitializeTitlebar() {
    if (FTitlebarInitialized)
        return;
    FTitlebarInitialized = true;
    for (ui::TControl* control : Controls())
        if (auto* panel = dynamic_cast<TTitleBarPanel*>(control)) {
            FTitleBar = panel;
            break;
        }
    if (!FTitleBar) {
        FTitleBar = new FXTitleBarPanel(this);
        FTitleBar->SetHeight(FTitlebarHeight);
        FTitleBar->SetParent(this);
    }
    FTitlebarHeight = FTitleBar->Height();
    // Border icons and style are final by now (set after construction).
    ApplyFrameStyles();
    PlaceTitleBar();
    UpdateTheme(false);
}

// Turning the bar on has no effect below 6.0. Realign follows because ClientRect's top moves with
// the title bar height.
void FXCustomForm::SetTitlebarEnabled(bool value) {
    FEnableTitlebar = value && GetWindowsVersion() >= 6.0f;
    PlaceTitleBar();
    ApplyFrameStyles();
    Realign();
}

// Zero while disabled, so ClientRect and HitTest leave no space for a hidden bar.
int FXCustomForm::GetTitlebarHeight() const {
    return FEnableTitlebar ? FTitlebarHeight : 0;
}

// A negative height is clamped to 0.
void FXCustomForm::SetTitlebarHeight(int height) {
    FTitlebarHeight = std::max(0, height);
    if (FTitleBar)
        FTitleBar->SetHeight(FTitlebarHeight);
    PlaceTitleBar();
    Realign();
}

// The caption buttons follow the same rules as CustomTitlebarStyle. The width comes from the
// platform client rectangle, not the one reduced by the title bar; before the window exists it is
// the form's width. BringToFront keeps the panel above the aligned controls.
void FXCustomForm::PlaceTitleBar() {
    if (!FTitleBar)
        return;
    FTitleBar->SetVisible(FEnableTitlebar);
    FTitleBar->ShowIcon = TitlebarShowIcon;
    FTitleBar->ShowClose = BorderIcons.SystemMenu;
    FTitleBar->ShowMinimize = BorderIcons.SystemMenu && BorderIcons.Minimize;
    FTitleBar->ShowMaximize = BorderIcons.SystemMenu && BorderIcons.Maximize && IsResizable();
    const int width = HandleAllocated() ? TWinControl::ClientRect().Width() : Width();
    FTitleBar->SetBounds(0, 0, width, FTitlebarHeight);
    FTitleBar->BringToFront();
}

bool FXCustomForm::IsResizable() const {
    return BorderStyle() == ui::TFormBorderStyle::bsSizeable;
}

// CreateParams is not const, hence the cast; its params are computed before any window exists.
ui::TRect FXCustomForm::WindowlessClientRect() const {
    // What the window's client area will be, without making the window: the form's settings
    // (border, icons, owner) are made after construction, and the window takes them when made.
    ui::TCreateParams params;
    const_cast<FXCustomForm*>(this)->CreateParams(params);
    // With the custom frame the whole window is client area, so the form's full size is returned.
    if (HasCustomFrame())
        return {0, 0, Width(), Height()};
    RECT frame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    const int frameWidth = static_cast<int>(frame.right - frame.left);
    const int frameHeight = static_cast<int>(frame.bottom - frame.top);
    // A frame that adds 16 across and 39 down turns an 800x600 form into 784x561; a form smaller
    // than its frame gives 0, not a negative size.
    return {0, 0, std::max(0, Width() - frameWidth), std::max(0, Height() - frameHeight)};
}

// Aligned controls start below the title bar. Top never passes Bottom: a 20-pixel-high client with
// a 32-pixel bar gives Top = Bottom, an empty rectangle.
ui::TRect FXCustomForm::ClientRect() const {
    ui::TRect r = HandleAllocated() ? ui::TForm::ClientRect() : WindowlessClientRect();
    if (!DisableTitlebarAlign)
        r.Top = std::min(r.Bottom, r.Top + GetTitlebarHeight());
    return r;
}

// A borderless form keeps the platform's styles even when the title bar is on.
bool FXCustomForm::HasCustomFrame() const {
    return FEnableTitlebar && BorderStyle() != ui::TFormBorderStyle::bsNone;
}

void FXCustomForm::CreateParams(ui::TCreateParams& params) {
    ui::TForm::CreateParams(params);
    if (!HasCustomFrame())
        return;
    // The title bar is ours: no frame of the system's, so the whole window is client area.
    params.Style = CustomTitlebarStyle(params.Style, IsResizable(), BorderIcons);
    // The modal-frame extended style would bring back a system border, so it is removed.
    params.ExStyle &= ~static_cast<DWORD>(WS_EX_DLGMODALFRAME);
}

// The window keeps its own state bits (visible, disabled, minimised, maximised) and takes every
// other style bit from CreateParams. SWP_FRAMECHANGED makes the system recompute the frame through
// WM_NCCALCSIZE.
void FXCustomForm::ApplyFrameStyles() {
    if (!HandleAllocated())
        return;
    ui::TCreateParams params;
    CreateParams(params);
    constexpr DWORD kept = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE;
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(FWindow, GWL_STYLE));
    ::SetWindowLongPtrW(FWindow, GWL_STYLE, static_cast<LONG_PTR>((style & kept) | (params.Style & ~kept)));
    ::SetWindowPos(FWindow, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The DPI is read only when DpiChanged has not already set it.
void FXCustomForm::HandleCreated() {
    ui::TForm::HandleCreated();
    if (!FDpi)
        FDpi = DpiOfWindow(FWindow);
    // The constructor left FMicaEffect true as a pending request. It is cleared first, so
    // SetMicaEffect(true) does not return early on its equality check.
    if (FMicaEffect) {
        FMicaEffect = false;
        SetMicaEffect(true);
    }
}

// Without a window it only records the value. Turning it on saves the form's alpha-blend settings
// and sets a fixed blend value; turning it off restores the saved ones.
void FXCustomForm::SetMicaEffect(bool value) {
    if (value == FMicaEffect && HandleAllocated())
        return;
    FMicaEffect = value;
    if (!HandleAllocated())
        return;
    if (value) {
        FPostMicaBlend = AlphaBlend();
        FPostMicaBlendValue = AlphaBlendValue();
        SetAlphaBlend(true, 251);
    } else {
        SetAlphaBlend(FPostMicaBlend, FPostMicaBlendValue);
    }
}

// Title bar height, font size and every control except the title bar are scaled by the new DPI
// over the old. From 96 to 144, a 32-pixel bar becomes MulDiv(32, 144, 96) = 48. The font never
// drops below 1.
void FXCustomForm::DpiChanged(UINT dpi, const RECT* suggested) {
    const UINT previous = FDpi ? FDpi : DpiOfWindow(FWindow);
    FDpi = dpi;
    if (dpi && dpi != previous) {
        const int m = static_cast<int>(dpi), d = static_cast<int>(previous);
        FTitlebarHeight = ::MulDiv(FTitlebarHeight, m, d);
        ui::TFont font = Font();
        font.Size = std::max(1, ::MulDiv(font.Size, m, d));
        SetFont(font);
        for (ui::TControl* control : std::vector<ui::TControl*>(Controls()))
            if (control != FTitleBar)
                FXWindowsControl::ScaleControlForDpi(control, dpi, previous);
    }
    // The rectangle suggested with WM_DPICHANGED is used as it is. Without one, the form keeps its
    // place and scales its size: 800 wide at 96 to 120 becomes 1000.
    if (suggested)
        SetBoundsRect({suggested->left, suggested->top, suggested->right, suggested->bottom});
    else if (dpi && dpi != previous) // no place suggested: the same place, the size scaled
        SetBounds(Left(), Top(), ::MulDiv(Width(), static_cast<int>(dpi), static_cast<int>(previous)),
                  ::MulDiv(Height(), static_cast<int>(dpi), static_cast<int>(previous)));
    PlaceTitleBar();
}

// Locks nest. Only the outermost lock stops redrawing, and only its matching unlock starts it
// again: lock, lock, unlock still leaves it stopped. FRedrawStopped records whether the window was
// really stopped, and unlocks beyond the locks taken are ignored.
void FXCustomForm::SetWindowUpdateLocked(bool locked) {
    // The redraw switch is the window's visibility bit: switching it back on shows the window.
    // A window not on screen has nothing to repaint and is left as it is.
    if (locked) {
        if (FUpdateLocks++ == 0 && HandleAllocated() && ::IsWindowVisible(FWindow)) {
            ::SendMessageW(FWindow, WM_SETREDRAW, FALSE, 0);
            FRedrawStopped = true;
        }
        return;
    }
    if (FUpdateLocks == 0 || --FUpdateLocks > 0 || !FRedrawStopped)
        return;
    FRedrawStopped = false;
    if (!HandleAllocated())
        return;
    ::SendMessageW(FWindow, WM_SETREDRAW, TRUE, 0);
    // Painting while locked was dropped, so a visible form is redrawn whole, children and frame
    // included.
    if (!Visible()) // hidden while locked
        ::ShowWindow(FWindow, SW_HIDE);
    else
        ::RedrawWindow(FWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void FXCustomForm::Redraw() {
    Invalidate();
}

// Setting the same value does nothing; UpdateTheme picks the background role from FBackground.
void FXCustomForm::SetBackgroundColor(FXBackgroundColor value) {
    if (value == FBackground)
        return;
    FBackground = value;
    Invalidate();
    UpdateTheme(true);
}

void FXCustomForm::ApplyTitleBarColors(TColor background, TColor foreground) {
    if (FTitleBar)
        FTitleBar->SetTitleBarColors(TitleBarColors(background, foreground));
}

// Only components that implement IFXComponent are recoloured.
void FXCustomForm::UpdateChildrenTheme(bool UpdateChildren) {
    if (!UpdateChildren)
        return;
    // A component may go while another recolours: walk a copy.
    const std::vector<ui::TComponent*> components = Components();
    for (ui::TComponent* component : components)
        if (auto* themed = dynamic_cast<IFXComponent*>(component))
            themed->UpdateTheme(true);
}

// The form stays locked for the whole call, and the ScopeExit unlocks it even if a step throws.
// Custom colours, when enabled, replace accent, background and foreground; otherwise the theme's
// system colours are used. FDestColor is the target background. The old target decides the event
// type: unchanged gives Redraw, changed gives AppTheme.
void FXCustomForm::UpdateTheme(bool UpdateChildren) {
    SetWindowUpdateLocked(true);
    const auto unlock = vex::ScopeExit([this] { SetWindowUpdateLocked(false); });
    const bool dark = ThemeManager().DarkTheme();
    const int role = FBackground == FXBackgroundColor::Content ? 3 : 2;
    ThemeManager().LoadColorSet(FDrawColors);
    if (FCustomColors.Enabled()) {
        FDrawColors.SetAccent(FCustomColors.Accent());
        FDrawColors.SetBackGround(FCustomColors.GetColor(role, dark));
        FDrawColors.SetForeGround(FCustomColors.GetColor(1, dark));
    } else {
        FDrawColors.SetBackGround(ThemeManager().SystemColor().GetColor(role));
        FDrawColors.SetForeGround(ThemeManager().SystemColor().GetColor(1));
    }
    const TColor previous = FDestColor;
    FDestColor = FDrawColors.BackGround();
    // The fade runs only on a shown form with a window and when AllowThemeChangeAnimation is set,
    // which the constructor turns off. It blends from the old target to the new in 8 steps. The
    // font colour, child recolouring and OnThemeChange below still happen at once, before the fade
    // ends.
    if (Visible() && HandleAllocated() && AllowThemeChangeAnimation) {
        // The fade runs here, on the GUI thread, painting each step.
        auto* fade = new FXAsyncIntAnim;
        fade->FreeOnFinish = true;
        fade->SetDuration(0.2f);
        fade->Kind = FXAnimationKind::Exponential;
        fade->SetSteps(8);
        fade->StartValue = 0;
        fade->EndValue = 255;
        fade->OnValue = [this, previous, UpdateChildren](int value) {
            const TColor c =
                ColorBlend(previous, FDestColor, static_cast<std::uint8_t>(std::clamp(value, 0, 255)));
            if (Ui(c) == Color())
                return;
            SetWindowUpdateLocked(true);
            SetColor(Ui(c));
            if (FEnableTitlebar)
                ApplyTitleBarColors(c, FDrawColors.ForeGround());
            UpdateChildrenTheme(UpdateChildren);
            Invalidate();
            SetWindowUpdateLocked(false);
            // Each step is painted now; no other message is handled inside the update, where
            // one could start another update or free the form between steps.
            if (HandleAllocated())
                ::RedrawWindow(FWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        };
        fade->Start();
    } else {
        // Without a fade the target colour is applied in one step.
        SetColor(Ui(FDestColor));
        Invalidate();
        if (FEnableTitlebar)
            ApplyTitleBarColors(FDestColor, FDrawColors.ForeGround());
    }
    ui::TFont font = Font();
    font.Color = Ui(FDrawColors.ForeGround());
    SetFont(font);
    UpdateChildrenTheme(UpdateChildren);
    if (OnThemeChange)
        OnThemeChange(this, previous == FDestColor ? FXThemeType::Redraw : FXThemeType::AppTheme, dark,
                      ThemeManager().AccentColor());
}

// A running fade-out is stopped and waited for first, so it can't hide the overlay after it is
// shown again.
void FXCustomForm::SetSmokeEffect(bool value) {
    FSmokeEffect = value;
    if (FSmokeAnimation && FSmokeAnimation->Running()) {
        FSmokeAnimation->Terminate();
        FSmokeAnimation->WaitFor();
    }
    if (value) {
        FSmokeAnimation.reset();
        // A window not on screen has nothing to picture and keeps any earlier picture.
        if (HandleAllocated() && ::IsWindowVisible(Handle()))
            FSmoke->Capture(Handle());
        // The overlay covers the platform client area, title bar included, not the reduced
        // ClientRect.
        const ui::TRect client = ui::TForm::ClientRect();
        FSmoke->SetBounds(0, 0, client.Width(), client.Height());
        FSmoke->SetAlpha(SmokeAlpha);
        FSmoke->SetVisible(true);
        FSmoke->BringToFront();
        return;
    }
    if (!FSmoke->Visible())
        return;
    // Turning off fades from the current alpha by minus that alpha, down to 0 over SmokeFadeMs,
    // then hides the overlay; an overlay already hidden is left alone.
    FSmokeAnimation = std::make_unique<TIntAni>(
        false, TAniKind::akIn, TAniFunctionKind::afkLinear, FSmoke->Alpha(), -FSmoke->Alpha(),
        [this](int alpha) { FSmoke->SetAlpha(alpha); }, [this] { FSmoke->SetVisible(false); });
    FSmokeAnimation->Duration = SmokeFadeMs;
    FSmokeAnimation->Start();
}

bool FXCustomForm::SmokeVisible() const {
    return FSmoke->Visible();
}

int FXCustomForm::SmokeAlphaNow() const {
    return FSmoke->Alpha();
}

// The title bar is built on the first show, before the base class handles visibility.
void FXCustomForm::VisibilityChanged() {
    if (Visible() && !FTitlebarInitialized)
        InitializeTitlebar();
    ui::TForm::VisibilityChanged();
}

// Only direct children with a window get the message, with the form's window as lParam; other
// children are skipped.
void FXCustomForm::Broadcast(UINT message) {
    for (ui::TControl* control : Controls())
        if (auto* windowed = dynamic_cast<ui::TWinControl*>(control); windowed && windowed->HandleAllocated())
            ::SendMessageW(windowed->Handle(), message, 0, reinterpret_cast<LPARAM>(FWindow));
}

// Corners are tested before edges: the point (2, 3) on a sizeable form gives HTTOPLEFT. Sizing
// edges exist only on a resizable form that is neither dimmed nor maximised. Otherwise the title
// bar strip is HTCAPTION, so the system drags the form there, and the rest is client.
LRESULT FXCustomForm::HitTest(LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ScreenToClient(FWindow, &p);
    RECT r{};
    ::GetClientRect(FWindow, &r);
    if (IsResizable() && !FSmokeEffect && !::IsZoomed(FWindow)) {
        const bool left = p.x < ResizeBorder, right = p.x >= r.right - ResizeBorder;
        const bool top = p.y < ResizeBorder, bottom = p.y >= r.bottom - ResizeBorder;
        if (top && left)
            return HTTOPLEFT;
        if (top && right)
            return HTTOPRIGHT;
        if (bottom && left)
            return HTBOTTOMLEFT;
        if (bottom && right)
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    return p.y < GetTitlebarHeight() ? HTCAPTION : HTCLIENT;
}

long FXCustomForm::AccessibleRole() const {
    return ROLE_SYSTEM_CLIENT;
}

// Invisible when there is no window or it is hidden; focused when it is the active window.
long FXCustomForm::AccessibleState() const {
    long state = STATE_SYSTEM_FOCUSABLE;
    if (!FWindow || !::IsWindowVisible(FWindow))
        state |= STATE_SYSTEM_INVISIBLE;
    if (FWindow && ::GetActiveWindow() == FWindow)
        state |= STATE_SYSTEM_FOCUSED;
    return state;
}

LRESULT FXCustomForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Colourisation messages go to the theme manager first and end here when it handles them.
    if (ThemeManager().HandleColorizationMessage(message, *this))
        return 0;
    switch (message) {
    case WM_GETOBJECT: {
        LRESULT result = 0;
        if (FAccessible.HandleGetObject(wParam, lParam, result))
            return result;
        break;
    }
    case WM_NCCALCSIZE:
        // With wParam set, returning 0 without touching rgrc[0] makes the proposed window
        // rectangle the client area, so no system frame or caption is left. A maximised window is
        // then kept to its monitor's work area.
        if (HasCustomFrame() && wParam) {
            auto* sizes = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            if (::IsZoomed(FWindow))
                KeepInWorkArea(FWindow, sizes->rgrc[0]);
            return 0;
        }
        break;
    case WM_STYLECHANGING:
        // The platform form writes its own frame on a border change: the custom one stays.
        if (HasCustomFrame()) {
            auto* styles = reinterpret_cast<STYLESTRUCT*>(lParam);
            // A border change on an existing window still yields the custom frame's styles.
            if (wParam == static_cast<WPARAM>(GWL_STYLE))
                styles->styleNew = CustomTitlebarStyle(styles->styleNew, IsResizable(), BorderIcons);
            else if (wParam == static_cast<WPARAM>(GWL_EXSTYLE))
                styles->styleNew &= ~static_cast<DWORD>(WS_EX_DLGMODALFRAME);
        }
        break;
    case WM_DPICHANGED:
        // The low word of wParam is the new DPI; lParam holds the suggested window rectangle.
        DpiChanged(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_NCHITTEST:
        // With the title bar off, the system's own hit testing applies.
        if (FEnableTitlebar)
            return HitTest(lParam);
        break;
    case WM_GETMINMAXINFO:
        if (FSmokeEffect && HandleAllocated()) {
            // Not resizable while a dialog dims it.
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // Minimum and maximum track sizes both equal the current size.
            info->ptMinTrackSize = info->ptMaxTrackSize = {Width(), Height()};
            return 0;
        }
        break;
    case WM_ACTIVATE: {
        // The base class runs first, then the title bar shows the active state. On activation
        // while dimmed, focus goes to the overlay, so the dimmed form's controls don't take it.
        const LRESULT result = ui::TForm::WndProc(message, wParam, lParam);
        if (FTitleBar)
            FTitleBar->SetActive(LOWORD(wParam) != WA_INACTIVE);
        if (LOWORD(wParam) != WA_INACTIVE && FSmoke->Visible() && FSmoke->HandleAllocated())
            ::SetFocus(FSmoke->Handle());
        return result;
    }
    case WM_MOVE: {
        const LRESULT result = ui::TForm::WndProc(message, wParam, lParam);
        // Listeners hear of the move first, then every windowed child gets FXM_FORMMOVED.
        if (OnMove)
            OnMove(this);
        Broadcast(FXM_FORMMOVED);
        return result;
    }
    case WM_SIZE: {
        // Title bar and overlay are sized before the base class handles WM_SIZE; lParam carries
        // the new client width and height.
        PlaceTitleBar();
        if (FSmoke->Visible())
            FSmoke->SetBounds(0, 0, LOWORD(lParam), HIWORD(lParam));
        const LRESULT result = ui::TForm::WndProc(message, wParam, lParam);
        Broadcast(FXM_FORMRESIZED);
        return result;
    }
    default:
        break;
    }
    return ui::TForm::WndProc(message, wParam, lParam);
}

// The minimum width and height become what DefaultFormConstraints gives for the current ones.
FXForm::FXForm(ui::TComponent* owner) : FXCustomForm(owner) {
    DefaultConstraints = true;
    const FXSizeConstraints c = DefaultFormConstraints({MinWidth, MinHeight, 0, 0});
    MinWidth = c.MinWidth;
    MinHeight = c.MinHeight;
}

// Setting the current value does nothing. Turning it on saves the normal bounds, border and title
// bar state, then drops title bar and border, so HasCustomFrame is false. The form then covers the
// monitor rectangle, not just its work area.
void FXForm::SetFullScreen(bool value) {
    if (value == FFullScreen)
        return;
    FFullScreen = value;
    if (value) {
        FRestoredPosition = NormalBounds();
        FRestoredBorder = BorderStyle();
        FRestoredTitlebar = TitlebarEnabled();
        SetTitlebarEnabled(false);
        SetBorderStyle(ui::TFormBorderStyle::bsNone);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        ::GetMonitorInfoW(::MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &info);
        const RECT& m = info.rcMonitor;
        SetBounds(m.left, m.top, m.right - m.left, m.bottom - m.top);
    } else {
        // The border is restored before the title bar, then the saved bounds.
        SetBorderStyle(FRestoredBorder);
        SetTitlebarEnabled(FRestoredTitlebar);
        SetBoundsRect(FRestoredPosition);
    }
    Realign();
}

// The owner is the parent form only when it is a form; otherwise there is none.
FXDialogForm::FXDialogForm(ui::TComponent* owner) : FXDialogForm(owner, dynamic_cast<ui::TForm*>(owner)) {}

FXDialogForm::FXDialogForm(ui::TComponent* owner, ui::TForm* parentForm)
    : FXCustomForm(owner), FParentForm(parentForm) {
    // Asks to be notified when a parent that is not the owner goes, so Notification can drop the
    // pointer.
    if (FParentForm && FParentForm != owner)
        FParentForm->FreeNotification(this);
}

// A result already set in a modal loop is kept; only a loop still without one gets mrCancel.
void FXDialogForm::Notification(ui::TComponent* component, ui::TOperation operation) {
    FXCustomForm::Notification(component, operation);
    if (operation != ui::TOperation::opRemove || component != FParentForm)
        return;
    // The parent went (its window took this one's along): a modal loop ends without a result.
    FParentForm = nullptr;
    if (Modal() && ModalResult == ui::mrNone)
        ModalResult = ui::mrCancel;
}

long FXDialogForm::AccessibleRole() const {
    return ROLE_SYSTEM_DIALOG;
}

// The parent form's window owns the dialog's window. Without a parent, the active window owns it
// if it belongs to a toolkit form; otherwise the dialog has no owner.
void FXDialogForm::CreateParams(ui::TCreateParams& params) {
    FXCustomForm::CreateParams(params);
    if (FParentForm)
        params.ParentWindow = FParentForm->Handle();
    if (params.ParentWindow)
        return;
    // Owned by the screen's active form when the owner is not a form.
    const HWND active = ::GetActiveWindow();
    if (active && dynamic_cast<ui::TForm*>(ui::TWinControl::FromHandle(active)))
        params.ParentWindow = active;
}

// With AutoCenter, a dialog with a parent gets poDesigned, so VisibilityChanged centres it on the
// parent; a dialog without one is centred on screen. The parent is dimmed only with AutoSmoke and
// only when it is an FXCustomForm. The ScopeExit clears the dimming however ShowModal returns.
ui::TModalResult FXDialogForm::ShowModal() {
    if (AutoCenter)
        Position = FParentForm ? ui::TPosition::poDesigned : ui::TPosition::poScreenCenter;
    auto* smoked = AutoSmoke ? dynamic_cast<FXCustomForm*>(FParentForm) : nullptr;
    if (smoked)
        smoked->SetSmokeEffect(true);
    const auto clear = vex::ScopeExit([this, smoked] {
        if (smoked && smoked == FParentForm) // not when the parent went during the loop
            smoked->SetSmokeEffect(false);
    });
    return ui::TForm::ShowModal();
}

// FCentering is set while the bounds change, so the resulting WM_MOVE and WM_SIZE neither move the
// parent nor centre again.
void FXDialogForm::CenterOnParent() {
    if (!FParentForm || !FParentForm->HandleAllocated())
        return;
    RECT parent{};
    ::GetWindowRect(FParentForm->Handle(), &parent);
    FCentering = true;
    SetBoundsRect(CenterOver({parent.left, parent.top, parent.right, parent.bottom}, Width(), Height()));
    FCentering = false;
}

// FCanMoveParent turns on only after the base class has handled the show, so moves made while
// showing don't drag the parent.
void FXDialogForm::VisibilityChanged() {
    if (Visible() && AutoCenter && FParentForm && Position == ui::TPosition::poDesigned)
        CenterOnParent();
    FXCustomForm::VisibilityChanged();
    FCanMoveParent = Visible();
}

// ParentFollowing gives the parent's new place from both window rectangles. The parent is moved
// only when its top-left changes, and never resized, reordered or activated.
void FXDialogForm::MoveParentAlong() {
    if (FCentering || !Visible() || !AutoMoveParent || !FCanMoveParent || !AutoCenter || !FParentForm ||
        !FParentForm->HandleAllocated())
        return;
    RECT dialog{}, parent{};
    ::GetWindowRect(FWindow, &dialog);
    ::GetWindowRect(FParentForm->Handle(), &parent);
    const ui::TRect target = ParentFollowing({dialog.left, dialog.top, dialog.right, dialog.bottom},
                                             {parent.left, parent.top, parent.right, parent.bottom});
    if (target.Left != parent.left || target.Top != parent.top)
        ::SetWindowPos(FParentForm->Handle(), nullptr, target.Left, target.Top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT FXDialogForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOVE: {
        const LRESULT result = FXCustomForm::WndProc(message, wParam, lParam);
        MoveParentAlong();
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = FXCustomForm::WndProc(message, wParam, lParam);
        // A visible, centred dialog is centred on its parent again after each resize.
        if (!FCentering && Visible() && AutoMoveParent && FCanMoveParent && AutoCenter && FParentForm)
            CenterOnParent();
        return result;
    }
    // The base class sees the click first. Releasing the capture then lets the system's caption
    // move loop start from WM_NCLBUTTONDOWN; only clicks on the form itself, not on its child
    // controls, get here.
    case WM_LBUTTONDOWN: {
        // The dialog's own surface drags it, like its caption.
        const LRESULT result = FXCustomForm::WndProc(message, wParam, lParam);
        ::ReleaseCapture();
        ::SendMessageW(FWindow, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return result;
    }
    default:
        break;
    }
    return FXCustomForm::WndProc(message, wParam, lParam);
}

} // namespace lumo
