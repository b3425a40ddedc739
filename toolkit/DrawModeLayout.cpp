/*
 * Turns a picture size, a target rectangle and a draw mode into the rectangles the picture is
 * drawn into. GetDrawModeRects picks a sizing rule in Sized, may then shift the result with
 * Centred, or lays a grid with Tiles. PictureRects runs it on a control's client rectangle, then
 * inflates and mirrors each result. Everything is integer arithmetic on values, with no shared
 * state.
 */
#include "DrawModeLayout.h"

#include <climits>
#include <cmath>
#include <utility>

namespace lumo {
namespace {

// Truncates toward zero; NaN reads as 0 and values beyond int range clamp to INT_MIN or INT_MAX.
int Trunc(double value) {
    if (std::isnan(value))
        return 0;
    return value >= INT_MAX ? INT_MAX : value <= INT_MIN ? INT_MIN : static_cast<int>(value);
}

enum class SizeRule { Natural, Whole, Cover, Contain };

// Every result starts at the area's top-left corner, and centring is left to Centred. pw and ph
// must be positive, which GetDrawModeRects checks before calling.
ui::TRect Sized(SizeRule rule, int pw, int ph, const ui::TRect& area) {
    const int aw = area.Width(), ah = area.Height();
    // The picture's height when scaled to the area's width; Cover and Contain compare it with the
    // area's height to choose the side that fits.
    const double scaledHeight = ph * (static_cast<double>(aw) / pw);
    int width = pw, height = ph;
    switch (rule) {
    case SizeRule::Natural:
        break;
    case SizeRule::Whole:
        return area;
    case SizeRule::Cover:
    case SizeRule::Contain: {
        // Example: a 200 x 100 picture in a 400 x 400 area gives scaledHeight 200. Cover finds 200
        // < 400 and fits the height, giving 800 x 400; Contain finds 200 > 400 false and fits the
        // width, giving 400 x 200.
        const bool fitHeight = rule == SizeRule::Cover ? scaledHeight < ah : scaledHeight > ah;
        if (fitHeight) {
            width = Trunc(pw * (static_cast<double>(ah) / ph));
            height = ah;
        } else {
            width = aw;
            height = Trunc(scaledHeight);
        }
        break;
    }
    }
    return ui::Bounds(area.Left, area.Top, width, height);
}

// Moves rect by the part (1/divisor) of what lies between its far edges and the area's.
ui::TRect Centred(ui::TRect rect, const ui::TRect& area, int divisor) {
    // With the rect at the area's left, divisor 2 centres it: an 800-wide rect at 0 in area 0..400
    // gets dx = (400 - 800) / 2 = -200, so it spans -200..600. Divisor 3 gives -133 and puts a
    // third of the overflow on the left. Division truncates toward zero, and long long keeps the
    // subtraction from overflowing.
    const int dx = static_cast<int>((static_cast<long long>(area.Right) - rect.Right) / divisor);
    const int dy = static_cast<int>((static_cast<long long>(area.Bottom) - rect.Bottom) / divisor);
    return {rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

std::vector<ui::TRect> Tiles(int pw, int ph, const ui::TRect& area) {
    const int aw = area.Width(), ah = area.Height();
    if (aw <= 0 || ah <= 0)
        return {};
    // Columns and rows round up, so the last tile reaches past the area: aw 250 with pw 100 gives
    // 3 columns, the last at 200..300.
    const int columns = aw / pw + (aw % pw > 0 ? 1 : 0);
    const int rows = ah / ph + (ah % ph > 0 ? 1 : 0);
    std::vector<ui::TRect> rects;
    // Row-major order: the outer loop walks rows, so the first `columns` rects form the top row.
    rects.reserve(static_cast<std::size_t>(columns) * rows);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            rects.push_back(ui::Bounds(area.Left + j * pw, area.Top + i * ph, pw, ph));
    return rects;
}

} // namespace

std::vector<ui::TRect> GetDrawModeRects(int pw, int ph, const ui::TRect& area, TDrawMode mode) {
    // This check also keeps Sized and Tiles from dividing by zero.
    if (pw <= 0 || ph <= 0)
        return {};
    switch (mode) {
    case TDrawMode::Fill:
        return {Sized(SizeRule::Cover, pw, ph, area)};
    case TDrawMode::Fit:
        return {Sized(SizeRule::Contain, pw, ph, area)};
    case TDrawMode::Stretch:
        return {area};
    case TDrawMode::Center:
        return {Centred(Sized(SizeRule::Natural, pw, ph, area), area, 2)};
    case TDrawMode::CenterFill:
        return {Centred(Sized(SizeRule::Cover, pw, ph, area), area, 2)};
    case TDrawMode::Center3Fill:
        return {Centred(Sized(SizeRule::Cover, pw, ph, area), area, 3)};
    case TDrawMode::CenterFit:
        return {Centred(Sized(SizeRule::Contain, pw, ph, area), area, 2)};
    case TDrawMode::Normal:
        return {Sized(SizeRule::Natural, pw, ph, area)};
    case TDrawMode::Tile:
        return Tiles(pw, ph, area);
    }
    // Reached only for a mode value outside the enumerators.
    return {};
}

std::vector<ui::TRect> PictureRects(int pw, int ph, int width, int height, TDrawMode mode, int inflation,
                                    bool flipX, bool flipY) {
    const ui::TRect control{0, 0, width, height};
    std::vector<ui::TRect> rects;
    // An empty picture or an empty layout falls back to the whole control, so the result always
    // holds at least one rect.
    if (pw > 0 && ph > 0)
        rects = GetDrawModeRects(pw, ph, control, mode);
    if (rects.empty())
        rects.push_back(control);
    for (ui::TRect& r : rects) {
        // Inflation comes before mirroring, and a negative value shrinks. After a flip, Left
        // exceeds Right (or Top exceeds Bottom) for any rect of positive size.
        r = {r.Left - inflation, r.Top - inflation, r.Right + inflation, r.Bottom + inflation};
        if (flipX)
            std::swap(r.Left, r.Right);
        if (flipY)
            std::swap(r.Top, r.Bottom);
    }
    return rects;
}

} // namespace lumo
