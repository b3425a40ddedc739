/*
 * Derives a self-drawn scroll bar's geometry from its client rectangle, range, page size and
 * position, and maps a pointer offset back to a position. ScrollbarLayout puts square buttons at
 * both ends and sizes and places the slider using ScrollPercentage. MinimisedSlider and
 * ButtonArrow refine that geometry for painting, and DragPosition runs the other way. Nothing is
 * stored; the anonymous helpers read a rectangle's extent along or across the orientation.
 */
#include "ScrollbarRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumo {

namespace {

bool Vertical(FXOrientation orientation) {
    return orientation == FXOrientation::Vertical;
}
int Along(const ui::TRect& r, FXOrientation o) {
    return Vertical(o) ? r.Height() : r.Width();
}
int Across(const ui::TRect& r, FXOrientation o) {
    return Vertical(o) ? r.Width() : r.Height();
}

} // namespace

double ScrollPercentage(std::int64_t value, std::int64_t min, std::int64_t max) noexcept {
    if (max <= min || value < min)
        return 0.0;
    // Each operand is converted to double before subtracting, so a wide int64 range cannot
    // overflow. A value above max gives more than 1: 150 on 0..100 gives 1.5.
    return (static_cast<double>(value) - static_cast<double>(min)) /
           (static_cast<double>(max) - static_cast<double>(min));
}

std::int64_t ClampScrollPosition(std::int64_t value, std::int64_t min, std::int64_t max) noexcept {
    return std::max(std::min(value, max), min);
}

FXScrollbarGeometry ScrollbarLayout(const FXScrollbarInput& in) noexcept {
    const FXOrientation o = in.Orientation;
    FXScrollbarGeometry g;
    g.DrawRect = in.Client;
    const ui::TRect& d = g.DrawRect;
    // The bar's thickness, clamped at 0 for an inverted rectangle; each button is a square of this
    // side.
    const int thickness = std::max(Across(d, o), 0);
    if (Vertical(o)) {
        g.Button1 = {d.Left, d.Top, d.Right, d.Top + thickness};
        g.Button2 = {d.Left, d.Bottom - thickness, d.Right, d.Bottom};
    } else {
        g.Button1 = {d.Left, d.Top, d.Left + thickness, d.Bottom};
        g.Button2 = {d.Right - thickness, d.Top, d.Right, d.Bottom};
    }
    // With EnableButtons off, the button rectangles are still filled in but take no room from the
    // track.
    const int buttons = in.EnableButtons ? Along(g.Button1, o) + Along(g.Button2, o) : 0;
    const int s = in.SliderSpacing;
    ui::TRect slider{d.Left + s, d.Top + s, d.Right - s, d.Bottom - s};
    // The slider rectangle has already lost s at each end, and the track loses 2 * s more plus the
    // buttons. Example: vertical client 0,0,16,200 with spacing 3 gives buttons 16 + 16 = 32 and a
    // track of 194 - 6 - 32 = 156.
    const int track = Along(slider, o) - 2 * s - buttons;

    // With a track of 156 and range 0..100, page 10 gives trunc(15.6) = 15, raised to 20, and page
    // 50 gives 78. The default PageSize of 1 skips this branch and keeps 40.
    int length = 40;
    if (in.CustomSize > 0)
        length = in.CustomSize;
    else if (in.PageSize >= 2)
        length = std::max(
            static_cast<int>(std::trunc(ScrollPercentage(in.PageSize, in.Min, in.Max) * std::max(track, 0))),
            20);
    // Clamped at 0, so a slider longer than its track stays at the track's start.
    const double travel = std::max(track - length, 0);
    // Starts past the first button: buttons / 2 is one button's length when both are equal. In the
    // example, position 50 with a 78-pixel slider gives 16 + trunc(0.5 * 78) = 55.
    const int offset =
        buttons / 2 + static_cast<int>(std::trunc(ScrollPercentage(in.Position, in.Min, in.Max) * travel));
    if (Vertical(o)) {
        slider.Top += offset;
        slider.Bottom = slider.Top + length;
    } else {
        slider.Left += offset;
        slider.Right = slider.Left + length;
    }
    g.SliderRect = slider;
    g.SliderLength = length;
    g.Roundness = thickness / 2;
    // Half the slider's cross size: a 16-wide bar with spacing 3 gives (16 - 6) / 2 = 5.
    g.SliderSize = Across(slider, o) / 2;
    return g;
}

// Keeps the slider's extent along the bar and cuts its cross size to sliderSize, measured from the
// left or top edge, or from the right or bottom edge.
ui::TRect MinimisedSlider(const ui::TRect& slider, int sliderSize, FXOrientation orientation,
                          bool preferLeft) noexcept {
    ui::TRect r = slider;
    if (Vertical(orientation)) {
        if (preferLeft)
            r.Right = r.Left + sliderSize;
        else
            r.Left = r.Right - sliderSize;
    } else {
        if (preferLeft)
            r.Bottom = r.Top + sliderSize;
        else
            r.Top = r.Bottom - sliderSize;
    }
    return r;
}

std::array<FXPoint, 3> ButtonArrow(const ui::TRect& button, FXOrientation orientation, bool first,
                                   bool pressed, int sliderSpacing) noexcept {
    ui::TRect r = button;
    const bool vertical = Vertical(orientation);
    // The first (top or left) button moves its top or left edge inward by the spacing; the second
    // moves its bottom or right edge inward, so only the outer edge is cut.
    if (vertical)
        (first ? r.Top : r.Bottom) += first ? sliderSpacing : -sliderSpacing;
    else
        (first ? r.Left : r.Right) += first ? sliderSpacing : -sliderSpacing;
    const int inset = pressed ? 3 : 2;
    // Example: first vertical button 0,0,16,16 with spacing 3, not pressed, becomes 0,3,16,16 and
    // then 2,5,14,14. That gives apex (8,5) and base (14,14),(2,14).
    r = {r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
    const int midX = (r.Left + r.Right) / 2;
    const int midY = (r.Top + r.Bottom) / 2;
    if (vertical)
        return first ? std::array<FXPoint, 3>{{{midX, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}}}
                     : std::array<FXPoint, 3>{{{midX, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}}};
    return first ? std::array<FXPoint, 3>{{{r.Left, midY}, {r.Right, r.Top}, {r.Right, r.Bottom}}}
                 : std::array<FXPoint, 3>{{{r.Right, midY}, {r.Left, r.Bottom}, {r.Left, r.Top}}};
}

std::optional<std::int64_t> DragPosition(int x, int length, int sliderLength, std::int64_t min,
                                         std::int64_t max) noexcept {
    if (min == max || length <= sliderLength)
        return std::nullopt;
    // x - sliderLength / 2 is where the slider's leading edge would be, so share runs from 0 at
    // the start to 1 when the slider reaches the end. Example: length 200, slider 40, x 100 on
    // 0..1000 gives 80 / 160 = 0.5, so 500.
    const double share = (x - sliderLength / 2.0) / (length - sliderLength);
    const double value = std::nearbyint(share * (static_cast<double>(max) - static_cast<double>(min)));
    // Pointers beyond either end give shares outside 0..1, so the result is not limited to
    // min..max; the clamp only keeps the conversion to int64 in range.
    constexpr double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    return min + static_cast<std::int64_t>(std::clamp(value, -limit, limit));
}

bool RectContains(const ui::TRect& rect, int x, int y) noexcept {
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

} // namespace lumo
