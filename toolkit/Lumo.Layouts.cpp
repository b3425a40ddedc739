/*
 * Implements the layout containers. FXCustomLayout loads a complete colour set from the theme,
 * adds its custom colours when enabled, and paints either the plain background or the interior
 * background, optionally as a solid fill. FXLayout adds auto-sizing: after each Sized, and when
 * AutoSize is switched, it sets its own bounds to fit the visible children.
 */
#include "toolkit/Lumo.Layouts.h"

#include "toolkit/Lumo.ThemeManager.h"

#include <algorithm>

namespace lumo {

FXCustomLayout::FXCustomLayout(ui::TComponent* owner)
    : FXContainerWindowsControl(owner), FCustomColors(std::make_unique<FXColorSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)) {
    SetBounds(Left(), Top(), 250, 200);
    // Colours are loaded right away, so Background() answers with theme colours before any theme
    // update reaches the control.
    UpdateColors();
}

FXCustomLayout::~FXCustomLayout() = default;

void FXCustomLayout::SetKeepSolid(bool value) {
    if (FKeepSolid == value)
        return;
    FKeepSolid = value;
    Redraw();
}

void FXCustomLayout::SetBackgroundColor(FXBackgroundColor value) {
    if (FBackground == value)
        return;
    FBackground = value;
    Redraw();
}

TColor FXCustomLayout::Background() {
    return FDrawColors->BackGround();
}

void FXCustomLayout::UpdateColors() {
    ThemeManager().LoadColorSet(*FDrawColors);
    // A disabled layout gets a grey foreground and skips the custom colours entirely.
    if (!Enabled()) {
        FDrawColors->SetForeGround(0x808080);
        return;
    }
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager().DarkTheme());
}

void FXCustomLayout::UpdateRects() {
    DrawRect = ClientRect();
}

void FXCustomLayout::PaintBuffer() {
    // The BackgroundColor choice decides between the set's plain background and its interior
    // background.
    const TColor color = FBackground == FXBackgroundColor::Background ? FDrawColors->BackGround()
                                                                      : FDrawColors->BackGroundInterior();
    SetControlColor(color);
    DrawBackground(Buffer(), FKeepSolid);
    // KeepSolid fills the whole rectangle with the opaque colour on top of what DrawBackground
    // drew.
    if (FKeepSolid)
        Buffer().FillRect(AbsoluteRect(), static_cast<ui::TColor>(ColorToRGB(color)));
    FXContainerWindowsControl::PaintBuffer();
}

FXLayout::FXLayout(ui::TComponent* owner) : FXCustomLayout(owner) {}

void FXLayout::SetAutoSize(bool value) {
    if (FAutoSize == value)
        return;
    FAutoSize = value;
    AdjustSize();
}

void FXLayout::Sized() {
    // The base class handles Sized first, then the size is refitted to the children.
    FXCustomLayout::Sized();
    AdjustSize();
}

void FXLayout::AdjustSize() {
    // FAdjusting blocks re-entry, because the SetBounds below triggers Sized again.
    if (!FAutoSize || FAdjusting)
        return;
    int right = 0, bottom = 0;
    bool any = false;
    for (ui::TControl* child : Controls()) {
        // Hidden children and children filling the client area are left out; the client-aligned
        // ones would follow the layout's own size.
        if (!child->Visible() || child->Align() == ui::TAlign::alClient)
            continue;
        const ui::TEdges m = child->AlignWithMargins() ? child->Margins() : ui::TEdges{};
        right = std::max(right, child->Left() + child->Width() + m.Right);
        bottom = std::max(bottom, child->Top() + child->Height() + m.Bottom);
        any = true;
    }
    // With no child to measure, the size stays unchanged.
    if (!any)
        return;
    const ui::TRect client = ClientRect();
    // Adds the padding and the frame (outer size minus client size). Example: a child edge at 180,
    // right padding 8, Width 200 and client.Right 196 give 180 + 8 + 4 = 192.
    const int width = right + PaddingFill().AbsoluteRight() + (Width() - client.Right);
    const int height = bottom + PaddingFill().AbsoluteBottom() + (Height() - client.Bottom);
    FAdjusting = true;
    SetBounds(Left(), Top(), width, height);
    FAdjusting = false;
}

} // namespace lumo
