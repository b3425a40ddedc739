#pragma once
// The progress bar's decisions: the filled and track rectangles, the sliding value, the running
// segment of the indeterminate kind and the colours of each kind. Pure; `FXProgress` runs the
// workers and draws.
#include "toolkit/Lumo.Colors.h"
#include "toolkit/ScrollbarRules.h"
#include "ui/Layout.h"

namespace lumo {

enum class FXProgressKind { Normal, Intermediate, Paused, Error };

// A new value is taken only inside 0..100 and when it differs.
constexpr bool AcceptProgressValue(int current, int value) noexcept {
    return value != current && value >= 0 && value <= 100;
}

// Round((value + valueAdd) / 100 * (length - 1)), never below 0.
int FilledLength(int value, double valueAdd, int length) noexcept;

struct FXProgressGeometry {
    int Value = 0;
    double ValueAdd = 0;
    FXProgressKind Kind = FXProgressKind::Normal;
    FXOrientation Orientation = FXOrientation::Horizontal;
    int ActiveLineSize = 4;
    int LineSize = 2;
    int Offset = 0;    // the running segment's position
    int InterSize = 0; // and length
};
struct FXProgressLayout {
    ui::TRect FilledRect;
    ui::TRect LineRect;
};
FXProgressLayout LayoutProgress(const ui::TRect& drawRect, const FXProgressGeometry& geometry) noexcept;
// The bar's length along its orientation.
int ProgressLength(const ui::TRect& drawRect, FXOrientation orientation) noexcept;

// The sliding value: 25 steps of about 10 ms from the old value to the new one.
constexpr int ValueAnimationSteps = 25;
constexpr int ValueAnimationSleepMs = 10;
// The offset added to the value at a step: (25 - position) / 25 * max.
double ValueAddAt(int position, double valueAddMax) noexcept;

// One pass of the running segment on a bar of the given length.
struct FXIntermediateState {
    int Offset = 0;
    int InterSize = 0;
    int Phase = 0; // 0: a third of the bar, slow; 1: a larger segment, faster
    bool operator==(const FXIntermediateState&) const = default;
};
FXIntermediateState NextIntermediateStep(const FXIntermediateState& state, int length) noexcept;
constexpr int IntermediateSleepMs = 10;
constexpr int IntermediateStopWaitMs = 200;

// The colours of the other kinds when no custom ones are set: Paused fills in the foreground,
// Error in the background.
struct FXProgressOtherColors {
    TColor BackGround = 0;
    TColor ForeGround = 0;
};
FXProgressOtherColors DefaultProgressOtherColors(bool darkTheme) noexcept;
// The track is the other theme's interior.
TColor DefaultProgressTrackColor(bool darkTheme) noexcept;
TColor ProgressFillColor(FXProgressKind kind, TColor accent, const FXProgressOtherColors& other) noexcept;

} // namespace lumo
