/*
 * Paints a themed panel and keeps its colours in step with either its custom colours or the theme.
 * UpdateColors copies the chosen set into FDrawColors and sets both the font colour and the
 * control colour from it. It runs at construction and again on each background or theme change.
 * Theme updates go down to every child that implements IFXComponent. Messages in the toolkit range
 * are forwarded to windowed children after the base has handled them.
 */
#include "Lumo.Panels.h"

#include "toolkit/Lumo.Graphics.h"
#include "toolkit/Lumo.ThemeManager.h"

namespace lumo {
namespace {

// The inclusive range of messages that WndProc forwards to windowed children.
constexpr UINT FirstToolkitMessage = 1536, LastToolkitMessage = 2036;

} // namespace

FXPanel::FXPanel(ui::TComponent* owner) : ui::TCustomControl(owner) {
    ui::TFont font = Font();
    font.Name = ThemeManager().FormFont;
    SetFont(font);
    // Sets the colours before the first paint, so the font and fill match the theme from the
    // start.
    UpdateColors();
}

void FXPanel::SetBackgroundColor(FXBackgroundColor value) {
    if (value == FBackground)
        return;
    FBackground = value;
    UpdateColors();
    Invalidate();
}

void FXPanel::SetAccentLine(bool value) {
    FAccentLine = value;
    Invalidate();
}

void FXPanel::SetAccentLineWidth(int value) {
    FLineWidth = value;
    Invalidate();
}

void FXPanel::UpdateColors() {
    if (FCustomColors.Enabled())
        FDrawColors.LoadFrom(FCustomColors, ThemeManager().DarkTheme());
    else
        ThemeManager().LoadColorSet(FDrawColors);
    ui::TFont font = Font();
    // The font follows the set's foreground, so text stays readable when the theme turns dark or
    // light.
    font.Color = static_cast<ui::TColor>(FDrawColors.ForeGround());
    SetFont(font);
    SetColor(static_cast<ui::TColor>(Background()));
}

TColor FXPanel::Background() {
    // Content picks the interior colour; any other value picks the plain background.
    return FBackground == FXBackgroundColor::Content ? FDrawColors.BackGroundInterior()
                                                     : FDrawColors.BackGround();
}

void FXPanel::UpdateTheme(bool UpdateChildren) {
    UpdateColors();
    Invalidate();
    if (!UpdateChildren)
        return;
    for (ui::TControl* child : Controls())
        if (auto* themed = dynamic_cast<IFXComponent*>(child))
            themed->UpdateTheme(true);
}

void FXPanel::Paint(ui::TCanvas& canvas) {
    // The line runs from y 10 to Height - 10, so it is drawn only when taller than 20. For
    // example, a height of 100 with width 8 fills 10,10 .. 18,90 with corners of radius 4.
    if (FAccentLine && Height() > 20)
        FillRoundRect(canvas, ToRectF({10, 10, FLineWidth + 10, Height() - 10}), 4, FDrawColors.Accent());
}

LRESULT FXPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = ui::TCustomControl::WndProc(message, wParam, lParam);
    // Forwarded only after the base has handled the message, and only to children whose handle
    // exists; SendMessageW waits for each child in turn.
    if (message >= FirstToolkitMessage && message <= LastToolkitMessage)
        for (ui::TControl* child : Controls())
            if (auto* windowed = dynamic_cast<ui::TWinControl*>(child);
                windowed && windowed->HandleAllocated())
                ::SendMessageW(windowed->Handle(), message, wParam, lParam);
    // The accent line's length depends on the height, so a resize has to repaint it.
    if (message == WM_SIZE && FAccentLine)
        Invalidate();
    return result;
}

} // namespace lumo
