/*
 * Implements a control that paints its FXIconSelect icon into the control's buffer. Colours start
 * from the theme's system set, the custom set is laid over them, and a disabled state overrides
 * the foreground. The icon's rectangle comes from IconViewRect, using the client area, the scale
 * and the two layouts. Each setter ignores an unchanged value, otherwise recomputes the rectangles
 * when geometry is involved and repaints.
 */
#include "toolkit/Lumo.IconView.h"

#include "toolkit/CheckBoxRules.h"
#include "toolkit/Lumo.ThemeManager.h"

#include <oleacc.h>

namespace lumo {

FXIconView::FXIconView(ui::TComponent* owner)
    : FXWindowsControl(owner), FCustomColors(std::make_unique<FXColorSets>(this)),
      FDrawColors(std::make_unique<FXColorSet>(this)), FImage(std::make_unique<FXIconSelect>(owner)) {
    // A picture, not a place for the keyboard.
    SetTabStop(false);
    // The position is kept and the size is set to 60 x 60.
    SetBounds(Left(), Top(), 60, 60);
    FImage->SetEnabled(true);
    // Any change to the icon repaints the view.
    FImage->OnChange = [this] { Redraw(); };
}

FXIconView::~FXIconView() = default;

void FXIconView::SetUseAccentAsForeground(bool value) {
    if (value == FUseAccentAsForeground)
        return;
    FUseAccentAsForeground = value;
    Redraw();
}

void FXIconView::SetScale(double value) {
    if (value == FScale)
        return;
    FScale = value;
    UpdateRects();
    Redraw();
}

void FXIconView::SetLayoutVertical(types::FXLayout value) {
    if (value == FLayoutVertical)
        return;
    FLayoutVertical = value;
    UpdateRects();
    Redraw();
}

void FXIconView::SetLayoutHorizontal(types::FXLayout value) {
    if (value == FLayoutHorizontal)
        return;
    FLayoutHorizontal = value;
    UpdateRects();
    Redraw();
}

void FXIconView::UpdateColors() {
    // Order matters: theme colours first, then the custom set for the current dark or light theme,
    // then the disabled foreground, which wins over both.
    FDrawColors->Assign(ThemeManager().SystemColor());
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager().DarkTheme());
    if (!Enabled())
        FDrawColors->SetForeGround(CheckBoxDisabledColor);
}

void FXIconView::UpdateRects() {
    FDrawRect = ClientRect();
    // The icon rectangle is derived from the fresh client rectangle, so both stay in step after
    // every resize or scale change.
    FIconRect = IconViewRect(FDrawRect, FScale, FLayoutHorizontal, FLayoutVertical);
}

void FXIconView::ScaleChanged(float Scaling) {
    // The rectangles are brought up to date before the base class handles the new scaling.
    UpdateRects();
    FXWindowsControl::ScaleChanged(Scaling);
}

TColor FXIconView::Background() {
    return FDrawColors->BackGround();
}

void FXIconView::PaintBuffer() {
    // The control colour is set before the background is drawn into the buffer. The font and its
    // colour are put on the canvas before the icon is drawn into FIconRect.
    SetControlColor(FDrawColors->BackGround());
    DrawBackgroundToBuffer();
    ui::TCanvas& canvas = Buffer();
    canvas.Font = FTextFont;
    canvas.Font.Color =
        static_cast<ui::TColor>(FUseAccentAsForeground ? FDrawColors->Accent() : FDrawColors->ForeGround());
    FImage->DrawIcon(canvas, FIconRect);
    FXWindowsControl::PaintBuffer();
}

std::wstring FXIconView::AccessibleName() const {
    // An explicit AccessibleText wins; otherwise the context name is used.
    return AccessibleText.empty() ? ContextName() : AccessibleText;
}

long FXIconView::AccessibleRole() const {
    return ROLE_SYSTEM_GRAPHIC;
}

long FXIconView::AccessibleState() const {
    // The inherited state loses "focusable", matching the control's missing tab stop, and gains
    // "read-only".
    return (FXWindowsControl::AccessibleState() & ~long(STATE_SYSTEM_FOCUSABLE)) | STATE_SYSTEM_READONLY;
}

} // namespace lumo
