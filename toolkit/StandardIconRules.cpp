/*
 * Maps dialog kinds to standard icons and works out each icon's disc colour, pen width, font size
 * and glyph points from the content rectangle's size. The glyph helpers place points at fixed
 * fractions of the content, so the glyphs grow with their bounds. ProportionalBounds keeps a
 * proportional icon square while it is resized. All functions are pure and share no state.
 */
#include "StandardIconRules.h"

#include <algorithm>
#include <cmath>

namespace lumo {

// Success shows the check mark; None and any value not listed map to no icon.
FXStandardIconType IconOfKind(FXDialogKind kind) noexcept {
    switch (kind) {
    case FXDialogKind::Information:
        return FXStandardIconType::Information;
    case FXDialogKind::Error:
        return FXStandardIconType::Error;
    case FXDialogKind::Question:
        return FXStandardIconType::Question;
    case FXDialogKind::Success:
        return FXStandardIconType::Checkmark;
    case FXDialogKind::Warning:
        return FXStandardIconType::Warning;
    case FXDialogKind::Star:
        return FXStandardIconType::Star;
    default:
        return FXStandardIconType::None;
    }
}

std::optional<TColor> StandardIconDiscColor(FXStandardIconType icon, bool useAccent, TColor accent) noexcept {
    // The accent wins before the icon is looked at, so even None gets a colour when the accent is
    // asked for.
    if (useAccent)
        return accent;
    // Question and Information share one colour, as do Warning and Star.
    switch (icon) {
    case FXStandardIconType::Checkmark:
        return 6277996;
    case FXStandardIconType::Error:
        return 10787327;
    case FXStandardIconType::Question:
    case FXStandardIconType::Information:
        return 14075312;
    case FXStandardIconType::Warning:
    case FXStandardIconType::Star:
        return 57852;
    default:
        return std::nullopt;
    }
}

int StandardIconPenWidth(int contentWidth, int penWidthPercent) noexcept {
    // Integer arithmetic truncates: width 30 at 8 percent gives 240 / 100 = 2.
    return contentWidth * penWidthPercent / 100;
}

int StandardIconFontSize(int contentWidth, int contentHeight) noexcept {
    // Example: a 40 x 30 content gives trunc(30 / 1.8) = 16.
    return static_cast<int>(std::trunc(std::min(contentWidth, contentHeight) / 1.8));
}

// Points are fractions of the content's size added to its top-left and then truncated. A 49 x 38
// content at 0,0 gives (10,20), (19,27) and (36,10): a short stroke down, then a long stroke up to
// the right.
std::array<FXIconPoint, 3> CheckmarkPoints(const ui::TRect& content) noexcept {
    const double w = content.Width(), h = content.Height();
    const auto at = [&](double x, double y) {
        return FXIconPoint{static_cast<int>(std::trunc(content.Left + x)),
                           static_cast<int>(std::trunc(content.Top + y))};
    };
    return {at(w / 4.9, h / 1.9), at(w / 2.5, h / 1.4), at(w / 1.35, h / 3.6)};
}

std::array<FXIconPoint, 4> ErrorCrossPoints(const ui::TRect& content) noexcept {
    const double w = content.Width(), h = content.Height();
    const auto at = [&](double x, double y) {
        return FXIconPoint{static_cast<int>(std::trunc(content.Left + x)),
                           static_cast<int>(std::trunc(content.Top + y))};
    };
    // The corners sit at thirds of each side: a 30 x 30 content at 0,0 gives lines (10,10)-(20,20)
    // and (20,10)-(10,20).
    return {at(w / 3, h / 3), at(w - w / 3, h - h / 3), at(w - w / 3, h / 3), at(w / 3, h - h / 3)};
}

// Points are relative to 0,0, not to a content rectangle. Example: width and height 45 give x 22,
// y 6 and r 20, so p1 = (6,17) and p2 = (12,36).
std::array<FXIconPoint, 5> StarPath(int contentWidth, int contentHeight) noexcept {
    const int x = contentWidth / 2;
    const int y = static_cast<int>(std::nearbyint(contentHeight / 7.5));
    const int r = static_cast<int>(std::trunc(contentWidth / 2.25));
    const auto t = [](double v) { return static_cast<int>(std::trunc(v)); };
    const FXIconPoint p0{x, y};
    const FXIconPoint p1{x - t(0.809 * r), y + t(0.588 * r)};
    const FXIconPoint p2{x - r / 2, y + t(3.078 * r / 2)};
    const FXIconPoint p3{x + r / 2, y + t(3.078 * r / 2)};
    const FXIconPoint p4{x + t(0.809 * r), y + t(0.588 * r)};
    // Visiting every second corner traces the five-pointed outline whose crossings the winding
    // fill covers.
    return {p0, p2, p4, p1, p3};
}

ui::TRect ProportionalBounds(const ui::TRect& current, const ui::TRect& requested,
                             bool proportional) noexcept {
    if (!proportional)
        return requested;
    // Width is checked first, so it wins when both change: 32 x 32 asked to become 48 x 40 becomes
    // 48 x 48, while 32 x 40 becomes 40 x 40.
    if (requested.Width() != current.Width())
        return ui::Bounds(requested.Left, requested.Top, requested.Width(), requested.Width());
    if (requested.Height() != current.Height())
        return ui::Bounds(requested.Left, requested.Top, requested.Height(), requested.Height());
    return requested;
}

} // namespace lumo
