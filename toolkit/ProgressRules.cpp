/*
 * Pure arithmetic behind a progress bar, with no state kept between calls. FilledLength turns a
 * 0..100 value plus a sliding offset into pixels, and LayoutProgress places the filled and track
 * rectangles along the bar's orientation. ValueAddAt and NextIntermediateStep give the state for
 * each tick of the value slide and of the running segment; a caller feeds each step's result into
 * the next call. The colour helpers choose the fill for each kind.
 */
#include "toolkit/ProgressRules.h"

#include <cmath>

namespace lumo {

// Scales over length - 1 pixels: value 100 on a 201-pixel bar gives 200, and value 50 with
// valueAdd 0.5 gives 50.5 / 100 * 200 = 101. Bars of 0 or 1 pixel always give 0.
int FilledLength(int value, double valueAdd, int length) noexcept {
    if (length <= 1)
        return 0;
    // nearbyint rounds in the current rounding mode (half to even by default), so 0.5 gives 0 and
    // 1.5 gives 2; lround then only converts the already whole result.
    const long filled = std::lround(std::nearbyint((value + valueAdd) / 100.0 * (length - 1)));
    if (filled < 0)
        return 0;
    // A negative valueAdd or an out-of-range value can leave the product outside 0..length; both
    // ends are clamped.
    return filled > length ? length : static_cast<int>(filled);
}

int ProgressLength(const ui::TRect& drawRect, FXOrientation orientation) noexcept {
    return orientation == FXOrientation::Horizontal ? drawRect.Width() : drawRect.Height();
}

// Intermediate ignores Value and draws the running segment at Offset with InterSize length. Offset
// may be negative, which puts the segment before the bar's start.
FXProgressLayout LayoutProgress(const ui::TRect& r, const FXProgressGeometry& g) noexcept {
    const bool horizontal = g.Orientation == FXOrientation::Horizontal;
    const int length = ProgressLength(r, g.Orientation);
    const int across = horizontal ? r.Height() : r.Width();
    int start = 0;
    int filled = FilledLength(g.Value, g.ValueAdd, length);
    if (g.Kind == FXProgressKind::Intermediate) {
        start = g.Offset;
        filled = g.InterSize;
    }
    // Both strips are centred across the bar, with integer halving: on a 10-pixel-high horizontal
    // bar, sizes 4 and 2 put the fill at Top + 3 and the track at Top + 4.
    const int activeAt = (across - g.ActiveLineSize) / 2;
    const int lineAt = (across - g.LineSize) / 2;
    FXProgressLayout out;
    if (horizontal) {
        out.FilledRect = ui::Bounds(r.Left + start, r.Top + activeAt, filled, g.ActiveLineSize);
        out.LineRect = ui::Bounds(r.Left, r.Top + lineAt, length, g.LineSize);
    } else {
        out.FilledRect = ui::Bounds(r.Left + activeAt, r.Top + start, g.ActiveLineSize, filled);
        out.LineRect = ui::Bounds(r.Left + lineAt, r.Top, g.LineSize, length);
    }
    return out;
}

// Position 0 gives the full valueAddMax and position 25 gives 0; at position 10 with max -20 the
// result is 15 / 25 * -20 = -12.
double ValueAddAt(int position, double valueAddMax) noexcept {
    return (ValueAnimationSteps - position) / static_cast<double>(ValueAnimationSteps) * valueAddMax;
}

FXIntermediateState NextIntermediateStep(const FXIntermediateState& state, int length) noexcept {
    FXIntermediateState next = state;
    // A negative length is treated as 0. Then the offset never advances, every call is a restart
    // that only flips the phase, and the segment is empty at 0.
    const int safeLength = length < 0 ? 0 : length;
    // Phase 0 advances by length / 30 per step and phase 1 by length / 20. Example: length 300,
    // phase 0, offset 290 becomes 300, which restarts the segment.
    next.Offset += next.Phase == 0 ? safeLength / 30 : safeLength / 20;
    const bool restart = next.Offset >= safeLength;
    if (restart)
        next.Phase = 1 - next.Phase;
    // Recomputed after the phase flip, so a restart uses the new phase's size: in the example
    // above, ceil(300 / 2.2) = 137 and the offset becomes -137, just off the start.
    next.InterSize =
        static_cast<int>(next.Phase == 0 ? std::ceil(safeLength / 3.0) : std::ceil(safeLength / 2.2));
    if (restart)
        next.Offset = -next.InterSize;
    return next;
}

// Returned as {BackGround, ForeGround} in member order, so Error fills with the first colour and
// Paused with the second.
FXProgressOtherColors DefaultProgressOtherColors(bool darkTheme) noexcept {
    if (darkTheme)
        return {10787327, 57852}; // RGB 255,153,164 and 252,225,0
    return {1846212, 23965};      // RGB 196,43,28 and 157,93,0
}

TColor DefaultProgressTrackColor(bool darkTheme) noexcept {
    return darkTheme ? 16514043 : 2829099; // 0xFBFBFB, 0x2B2B2B
}

// Normal and Intermediate both fill with the accent.
TColor ProgressFillColor(FXProgressKind kind, TColor accent, const FXProgressOtherColors& other) noexcept {
    switch (kind) {
    case FXProgressKind::Paused:
        return other.ForeGround;
    case FXProgressKind::Error:
        return other.BackGround;
    default:
        return accent;
    }
}

} // namespace lumo
