/*
 * Draws a custom title bar and drives the owning form from it. TTitleBarPanel paints the form's
 * icon and caption and the close, maximize and minimize buttons laid out from the right edge. It
 * tracks hover and press through its window messages and posts system commands to the root form
 * when a click completes. Outside the buttons it answers hit tests as transparent, so the form
 * handles them. FXTitleBarPanel adds theme and custom colours, recolours its toolkit children on a
 * theme change, and relays the toolkit's message range to its windowed children.
 */
#include "Lumo.TitleBar.h"

#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Forms.h"

#include <windowsx.h>

namespace lumo {
namespace {

constexpr TColor DisabledForeground = 8421504; // 0x808080
// The toolkit's own notifications (form moved, resized...) travel down to every control.
constexpr UINT FirstToolkitMessage = 1536, LastToolkitMessage = 2036;

// Returns the form of the panel's top-level window, or null when there is no handle or the root is
// not a form.
ui::TForm* FormOf(HWND window) {
    const HWND root = window ? ::GetAncestor(window, GA_ROOT) : nullptr;
    return root ? dynamic_cast<ui::TForm*>(ui::TWinControl::FromHandle(root)) : nullptr;
}

ui::TColor Ui(TColor color) {
    return static_cast<ui::TColor>(color);
}

} // namespace

TTitleBarPanel::TTitleBarPanel(ui::TComponent* owner) : ui::TCustomControl(owner) {
    SetBounds(0, 0, 200, 22);
}

void TTitleBarPanel::SetTitleBarColors(const FXTitleBarColors& colors) {
    FColors = colors;
    // The panel colour follows the active state, which is why SetActive reapplies the stored
    // colours.
    SetColor(Ui(FActive ? colors.Background : colors.InactiveBackground));
    Invalidate();
}

void TTitleBarPanel::SetActive(bool active) {
    if (FActive == active)
        return;
    FActive = active;
    SetTitleBarColors(FColors);
}

// Visible buttons fill slots from the right edge in the order Close, Maximize, Minimize, each
// CaptionButtonWidth wide. A hidden button takes no slot and gets an empty rectangle. E.g. with
// Maximize hidden, Minimize moves into slot 1 and spans Width() − 2 × CaptionButtonWidth to
// Width() − CaptionButtonWidth.
ui::TRect TTitleBarPanel::ButtonRect(FXCaptionButton button) const {
    int slot = -1;
    int index = 0;
    for (const auto& [shown, which] :
         {std::pair{ShowClose, FXCaptionButton::Close}, std::pair{ShowMaximize, FXCaptionButton::Maximize},
          std::pair{ShowMinimize, FXCaptionButton::Minimize}}) {
        if (!shown)
            continue;
        if (which == button)
            slot = index;
        ++index;
    }
    if (slot < 0)
        return {};
    const int right = Width() - slot * CaptionButtonWidth;
    return {right - CaptionButtonWidth, 0, right, Height()};
}

FXCaptionButton TTitleBarPanel::ButtonAt(int x, int y) const {
    for (const FXCaptionButton button :
         {FXCaptionButton::Close, FXCaptionButton::Maximize, FXCaptionButton::Minimize}) {
        const ui::TRect r = ButtonRect(button);
        // Empty rectangles belong to hidden buttons and never hit. The bounds are half-open, so
        // the right and bottom edges lie outside.
        if (r.Width() > 0 && x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)
            return button;
    }
    return FXCaptionButton::None;
}

void TTitleBarPanel::Paint(ui::TCanvas& canvas) {
    const FXTitleBarColors colors = PaintColors();
    const TColor background = FActive ? colors.Background : colors.InactiveBackground;
    const TColor foreground = FActive ? colors.Foreground : colors.InactiveForeground;
    canvas.FillRect({0, 0, Width(), Height()}, Ui(background));
    // Text starts 12 pixels in, or at 38 when the 16-pixel icon and its 10-pixel gap come first.
    int left = 12;
    ui::TForm* form = FormOf(FWindow);
    if (ShowIcon && form) {
        const int size = 16;
        // The form's small class icon is preferred; otherwise the large one is scaled to 16×16.
        // With neither, the space is still reserved.
        if (auto icon = reinterpret_cast<HICON>(::GetClassLongPtrW(form->Handle(), GCLP_HICONSM)))
            ::DrawIconEx(canvas.Handle(), left, (Height() - size) / 2, icon, size, size, 0, nullptr,
                         DI_NORMAL);
        else if (auto large = reinterpret_cast<HICON>(::GetClassLongPtrW(form->Handle(), GCLP_HICON)))
            ::DrawIconEx(canvas.Handle(), left, (Height() - size) / 2, large, size, size, 0, nullptr,
                         DI_NORMAL);
        left += size + 10;
    }
    if (form) {
        canvas.Font.Name = ThemeManager().FormFont;
        canvas.Font.Size = 12;
        canvas.Font.Color = Ui(foreground);
        // The caption stops 8 pixels short of the leftmost visible button and ends in an ellipsis
        // if it does not fit; DT_NOPREFIX shows & literally.
        int right = Width();
        for (const FXCaptionButton b :
             {FXCaptionButton::Close, FXCaptionButton::Maximize, FXCaptionButton::Minimize})
            if (const ui::TRect r = ButtonRect(b); r.Width() > 0)
                right = std::min(right, r.Left);
        canvas.TextRect({left, 0, right - 8, Height()}, form->Caption(),
                        DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // Buttons are painted after the caption, so they sit on top.
    for (const FXCaptionButton b :
         {FXCaptionButton::Close, FXCaptionButton::Maximize, FXCaptionButton::Minimize})
        PaintButton(canvas, b);
}

void TTitleBarPanel::PaintButton(ui::TCanvas& canvas, FXCaptionButton button) {
    const ui::TRect r = ButtonRect(button);
    if (r.Width() <= 0)
        return;
    const FXTitleBarColors colors = PaintColors();
    TColor back = FActive ? colors.ButtonBackground : colors.ButtonInactiveBackground;
    TColor fore = FActive ? colors.ButtonForeground : colors.ButtonInactiveForeground;
    // The pressed look needs the mouse to be still over the pressed button; dragging off shows the
    // button plain until the release.
    if (button == FPressed && button == FHover) {
        back =
            button == FXCaptionButton::Close ? ColorFromRGB(241, 112, 122) : colors.ButtonPressedBackground;
        fore =
            button == FXCaptionButton::Close ? ColorFromRGB(255, 255, 255) : colors.ButtonPressedForeground;
    } else if (button == FHover) {
        // The close button turns red under the mouse, as the system's own does.
        back = button == FXCaptionButton::Close ? ColorFromRGB(196, 43, 28) : colors.ButtonHoverBackground;
        fore = button == FXCaptionButton::Close ? ColorFromRGB(255, 255, 255) : colors.ButtonHoverForeground;
    }
    canvas.FillRect(r, Ui(back));
    // Glyphs of 10 pixels, drawn as lines so that no icon font is needed.
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2, h = 5;
    switch (button) {
    case FXCaptionButton::Close:
        canvas.Line(cx - h, cy - h, cx + h, cy + h, Ui(fore));
        canvas.Line(cx + h, cy - h, cx - h, cy + h, Ui(fore));
        break;
    case FXCaptionButton::Minimize:
        canvas.Line(cx - h, cy, cx + h, cy, Ui(fore));
        break;
    case FXCaptionButton::Maximize:
        canvas.FrameRect({cx - h, cy - h, cx + h, cy + h}, Ui(fore));
        break;
    default:
        break;
    }
}

// Repaints only on a change, since every mouse move over the panel calls this.
void TTitleBarPanel::SetHover(FXCaptionButton button) {
    if (FHover == button)
        return;
    FHover = button;
    Invalidate();
}

void TTitleBarPanel::CaptionButtonClicked(FXCaptionButton button) {
    ui::TForm* form = FormOf(FWindow);
    if (!form)
        return;
    // Commands are posted to the root form as system commands. Maximize restores a window that is
    // already zoomed.
    const HWND window = form->Handle();
    switch (button) {
    case FXCaptionButton::Close:
        ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case FXCaptionButton::Minimize:
        ::PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case FXCaptionButton::Maximize:
        ::PostMessageW(window, WM_SYSCOMMAND, ::IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, 0);
        break;
    default:
        break;
    }
}

LRESULT TTitleBarPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST: {
        // Outside the caption buttons the panel is the form's caption: the form answers.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ScreenToClient(FWindow, &p);
        return ButtonAt(p.x, p.y) == FXCaptionButton::None ? HTTRANSPARENT : HTCLIENT;
    }
    case WM_MOUSEMOVE: {
        // Leave tracking is requested once per entry, so that WM_MOUSELEAVE arrives to clear the
        // hover. FTracking is reset on leave, so the next entry asks again.
        if (!FTracking) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, FWindow, 0};
            FTracking = ::TrackMouseEvent(&track) != FALSE;
        }
        SetHover(ButtonAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    }
    case WM_MOUSELEAVE:
        FTracking = false;
        SetHover(FXCaptionButton::None);
        return 0;
    case WM_LBUTTONDOWN:
        // Capture is taken only over a button, so the release arrives here even if the mouse has
        // left the panel.
        FPressed = ButtonAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (FPressed != FXCaptionButton::None)
            ::SetCapture(FWindow);
        Invalidate();
        return 0;
    case WM_LBUTTONUP: {
        const FXCaptionButton pressed = FPressed;
        FPressed = FXCaptionButton::None;
        if (::GetCapture() == FWindow)
            ::ReleaseCapture();
        Invalidate();
        // A click counts only when released over the same button that was pressed; releasing
        // anywhere else cancels it.
        if (pressed != FXCaptionButton::None &&
            pressed == ButtonAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
            CaptionButtonClicked(pressed);
        return 0;
    }
    default:
        break;
    }
    return ui::TCustomControl::WndProc(message, wParam, lParam);
}

FXTitleBarPanel::FXTitleBarPanel(ui::TComponent* owner) : TTitleBarPanel(owner) {
    // The height is set before colours and rectangles are first computed.
    SetHeight(32);
    UpdateColors();
    UpdateRects();
}

// Theme colours come first, then enabled custom colours, then the grey foreground when disabled;
// each later step overrides the earlier one.
void FXTitleBarPanel::UpdateColors() {
    ThemeManager().LoadColorSet(FDrawColors);
    if (FCustomColors.Enabled())
        FDrawColors.LoadFrom(FCustomColors, ThemeManager().DarkTheme());
    if (!Enabled())
        FDrawColors.SetForeGround(DisabledForeground);
}

FXTitleBarColors FXTitleBarPanel::PaintColors() const {
    // With custom colours enabled, every title-bar colour is derived from the draw set's
    // background and foreground.
    if (FCustomColors.Enabled())
        return lumo::TitleBarColors(FDrawColors.BackGround(), FDrawColors.ForeGround());
    FXTitleBarColors colors = TitleBarColors();
    // When disabled, all four plain foregrounds take the draw set's foreground, which UpdateColors
    // set to the grey.
    if (!Enabled())
        colors.Foreground = colors.ButtonForeground = colors.InactiveForeground =
            colors.ButtonInactiveForeground = FDrawColors.ForeGround();
    return colors;
}

void FXTitleBarPanel::UpdateRects() {
    FDrawRect = {0, 0, Width(), Height()};
}

// Each child that is a toolkit component is updated with true, so the update recurses through
// nested panels.
void FXTitleBarPanel::UpdateTheme(bool UpdateChildren) {
    UpdateColors();
    UpdateRects();
    Invalidate();
    if (!UpdateChildren)
        return;
    for (ui::TControl* child : Controls())
        if (auto* component = dynamic_cast<IFXComponent*>(child))
            component->UpdateTheme(true);
}

void FXTitleBarPanel::Paint(ui::TCanvas& canvas) {
    TTitleBarPanel::Paint(canvas);
    // The hook runs after the standard title bar is drawn, so it paints on top of it.
    if (OnPaintPanel)
        OnPaintPanel(this, canvas);
}

void FXTitleBarPanel::BoundsChanged() {
    TTitleBarPanel::BoundsChanged();
    UpdateRects();
}

void FXTitleBarPanel::EnabledChanged() {
    TTitleBarPanel::EnabledChanged();
    UpdateColors();
    Invalidate();
}

LRESULT FXTitleBarPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = TTitleBarPanel::WndProc(message, wParam, lParam);
    // Messages from 1536 to 2036 are relayed to every windowed child that has a handle, after the
    // panel has handled them. The panel's own result is the one returned.
    if (message >= FirstToolkitMessage && message <= LastToolkitMessage)
        for (ui::TControl* child : Controls())
            if (auto* windowed = dynamic_cast<ui::TWinControl*>(child);
                windowed && windowed->HandleAllocated())
                ::SendMessageW(windowed->Handle(), message, wParam, lParam);
    return result;
}

} // namespace lumo
