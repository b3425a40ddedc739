/*
 * Pure helpers for forms: title-bar colours derived from a background and a foreground, a window
 * centred over its parent and the reverse move, and a default size constraint.
 */
#include "FormRules.h"

namespace lumo {

FXTitleBarColors TitleBarColors(TColor background, TColor foreground) noexcept {
    // s is -30 when the foreground's luminance is 100 or more, else 30; t does the same for the
    // background. Hover shifts by half of s, 15 in size.
    const int s = ColorLuminance(foreground) >= 100 ? -30 : 30;
    const int t = ColorLuminance(background) >= 100 ? -30 : 30;
    FXTitleBarColors c{};
    c.Background = c.InactiveBackground = c.ButtonBackground = c.ButtonInactiveBackground = background;
    c.ButtonHoverBackground = ColorShift(background, s / 2);
    c.ButtonPressedBackground = ColorShift(background, t);
    c.Foreground = c.ButtonForeground = foreground;
    c.ButtonHoverForeground = ColorShift(foreground, s / 2);
    c.InactiveForeground = c.ButtonInactiveForeground = c.ButtonPressedForeground = ColorShift(foreground, s);
    return c;
}

ui::TRect CenterOver(const ui::TRect& parent, int width, int height) noexcept {
    // Example: a 300-wide window over a parent spanning 100..900 gets left 100 + (800 - 300) / 2 =
    // 350.
    return ui::Bounds(parent.Left + (parent.Width() - width) / 2, parent.Top + (parent.Height() - height) / 2,
                      width, height);
}

ui::TRect ParentFollowing(const ui::TRect& dialog, const ui::TRect& parent) noexcept {
    // The inverse of CenterOver: the parent keeps its size and moves so the dialog sits at the
    // centring offset inside it.
    return ui::Bounds(dialog.Left - (parent.Width() - dialog.Width()) / 2,
                      dialog.Top - (parent.Height() - dialog.Height()) / 2, parent.Width(), parent.Height());
}

FXSizeConstraints DefaultFormConstraints(FXSizeConstraints constraints) noexcept {
    // Applies only when all four fields are 0; the maximums stay 0.
    if (constraints == FXSizeConstraints{})
        return {500, 325, 0, 0};
    return constraints;
}

} // namespace lumo
