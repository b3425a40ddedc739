/*
 * Implements the check box's pure rules: the toggle cycle, when the mark animates and how its
 * status advances, the glyph colours, where box, icon and text go, and the geometry of the mark
 * and the grayed dash. An animating caller advances a status with NextCheckMarkStatus on each tick
 * and passes it to CheckMarkStrokes, which turns it into zero, one or two strokes.
 */
#include "toolkit/CheckBoxRules.h"

#include <cmath>

namespace lumo {

FXCheckBoxState NextCheckBoxState(FXCheckBoxState state, bool allowGrayed) noexcept {
    switch (state) {
    case FXCheckBoxState::Checked:
        return allowGrayed ? FXCheckBoxState::Grayed : FXCheckBoxState::Unchecked;
    case FXCheckBoxState::Unchecked:
        return FXCheckBoxState::Checked;
    // Grayed, and any value outside the enum, lands here and becomes Unchecked.
    default:
        return FXCheckBoxState::Unchecked;
    }
}

bool AnimatesCheckMark(FXCheckBoxState from, FXCheckBoxState to, bool animationEnabled,
                       bool loading) noexcept {
    return from == FXCheckBoxState::Unchecked && to == FXCheckBoxState::Checked && animationEnabled &&
           !loading;
}

int NextCheckMarkStatus(int status) noexcept {
    const int next = status + CheckMarkStep;
    // Clamps at 100: 95 becomes 100, and 98 would be 103 but also becomes 100.
    return next > CheckMarkComplete ? CheckMarkComplete : next;
}

FXGlyphStateColors CheckBoxGlyphColors(TColor accent, bool enabled) noexcept {
    // A disabled box ignores the accent, so all three states are shades of the grey.
    const TColor base = enabled ? accent : CheckBoxDisabledColor;
    return {base, ColorShift(base, 25), ColorShift(base, -25)};
}

FXCheckBoxLayout LayoutCheckBox(const ui::TRect& r, FXDrawLayout layout, int boxWidth, int spacing,
                                bool hasIcon, int imageSize) noexcept {
    FXCheckBoxLayout out;
    const int b = boxWidth;
    const int s = spacing;
    switch (layout) {
    case FXDrawLayout::Left:
    case FXDrawLayout::Right:
        // Left: the icon column is the box plus one spacing on each side, and the text starts one
        // more spacing after it; with r.Left 0, b 16 and s 4 the icon spans 0..24 and the text
        // starts at 28.
        if (layout == FXDrawLayout::Left) {
            out.IconRect = {r.Left, r.Top, r.Left + b + 2 * s, r.Bottom};
            out.TextRect = {out.IconRect.Right + s, r.Top, r.Right, r.Bottom};
        } else {
            out.IconRect = {r.Right - b - s, r.Top, r.Right, r.Bottom};
            out.TextRect = {r.Left, r.Top, out.IconRect.Left - 2 * s, r.Bottom};
        }
        // The image takes imageSize pixels at the start of the text area, and the text moves a
        // further spacing past it.
        if (hasIcon) {
            out.ImageRect = {out.TextRect.Left, out.TextRect.Top, out.TextRect.Left + imageSize,
                             out.TextRect.Bottom};
            out.TextRect.Left = out.ImageRect.Right + s;
        }
        break;
    case FXDrawLayout::Top:
    case FXDrawLayout::Bottom: {
        out.TextAlignment = types::FXLayout::Center;
        // Centres the box horizontally with integer division: width 100 and b 16 give r.Left + 42.
        const int left = r.Left + (r.Width() - b) / 2;
        if (layout == FXDrawLayout::Top) {
            out.IconRect = {left, r.Top, left + b, r.Top + b};
            out.TextRect = {r.Left, out.IconRect.Bottom + s, r.Right, r.Bottom};
        } else {
            out.IconRect = {left, r.Bottom - b, left + b, r.Bottom};
            out.TextRect = {r.Left, r.Top, r.Right, out.IconRect.Top - s};
        }
        if (hasIcon) {
            // Here the image is a band imageSize tall across the full text width, above the text.
            out.ImageRect = {out.TextRect.Left, out.TextRect.Top, out.TextRect.Right,
                             out.TextRect.Top + imageSize};
            out.TextRect.Top = out.ImageRect.Bottom + s;
        }
        break;
    }
    }
    return out;
}

namespace {

FXPointF Along(const FXPointF& from, const FXPointF& to, double fraction) {
    return {from.X + (to.X - from.X) * fraction, from.Y + (to.Y - from.Y) * fraction};
}

} // namespace

FXCheckMark CheckMarkStrokes(const ui::TRect& iconRect, int status) noexcept {
    FXCheckMark mark;
    mark.Box = iconRect;
    const int width = iconRect.Width();
    // Makes the box a square of the icon's width, centred vertically: height 30 and width 16 move
    // Top down by 15 - 8 = 7.
    mark.Box.Top += iconRect.Height() / 2 - width / 2;
    mark.Box.Bottom = mark.Box.Top + width;
    const int w = width;
    const int h = width;
    // Every division here is on ints, so the offsets are truncated: w = 16 gives w/6 = 2, w/12 =
    // 1, h/18 = 0, h/10 = 1, h/7 = 2.
    const double cx = mark.Box.Left + w / 2;
    const double cy = mark.Box.Top + h / 2;
    const FXPointF p0{cx - w / 6, cy - h / 18};
    const FXPointF p1{cx - w / 12, cy + h / 10};
    const FXPointF p2{cx + w / 6, cy - h / 7};
    // Status 0 or below gives no strokes, only the squared box.
    if (status <= 0)
        return mark;
    // Up to 50 the first stroke grows linearly from p0: status 25 reaches halfway to p1.
    if (status <= 50) {
        mark.StrokeCount = 1;
        mark.Strokes[0] = {p0, Along(p0, p1, status / 50.0)};
        return mark;
    }
    // Past 50 the first stroke is whole and the second grows from p1; status 75 is halfway to p2,
    // and anything over 100 is treated as 100.
    const int second = status > CheckMarkComplete ? CheckMarkComplete : status;
    mark.StrokeCount = 2;
    mark.Strokes[0] = {p0, p1};
    mark.Strokes[1] = {p1, Along(p1, p2, (second - 50) / 50.0)};
    return mark;
}

FXStroke GrayedDash(const ui::TRect& iconRect) noexcept {
    // Rounds 30% of the width: width 16 gives 4.8, so the inset is 5, and the dash runs from Left
    // + 5 to Right - 6.
    const int inset = static_cast<int>(std::nearbyint(0.3 * iconRect.Width()));
    const double y = iconRect.Top + iconRect.Height() / 2.0;
    return {{static_cast<double>(iconRect.Left + inset), y},
            {static_cast<double>(iconRect.Right - inset - 1), y}};
}

} // namespace lumo
