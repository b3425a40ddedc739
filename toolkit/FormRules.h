#pragma once
// The forms' arithmetic: title-bar colours from the form's colours, a dialog centred on its
// parent and the parent following a dragged dialog, the default minimum size. Pure.
#include "toolkit/Lumo.Colors.h"
#include "ui/Layout.h"

namespace lumo {

struct FXTitleBarColors {
    TColor Background, InactiveBackground, ButtonBackground, ButtonInactiveBackground;
    TColor ButtonHoverBackground, ButtonPressedBackground;
    TColor Foreground, ButtonForeground, ButtonHoverForeground;
    TColor InactiveForeground, ButtonInactiveForeground, ButtonPressedForeground;
    bool operator==(const FXTitleBarColors&) const = default;
};

// Hover shifts half as far as pressing, away from the foreground's (hover) or the background's
// (press) brightness.
FXTitleBarColors TitleBarColors(TColor background, TColor foreground) noexcept;

// A width x height window centred over parent (halves truncated toward zero).
ui::TRect CenterOver(const ui::TRect& parent, int width, int height) noexcept;
// Where the parent goes so that the dialog sits centred over it again.
ui::TRect ParentFollowing(const ui::TRect& dialog, const ui::TRect& parent) noexcept;

struct FXSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
    bool operator==(const FXSizeConstraints&) const = default;
};
// A form with no size constraint at all gets a minimum of 500 x 325; others keep theirs.
FXSizeConstraints DefaultFormConstraints(FXSizeConstraints constraints) noexcept;

// The smoke overlay's alpha when shown, and the fade that hides it.
constexpr int SmokeAlpha = 150;
constexpr int SmokeFadeMs = 100;

} // namespace lumo
