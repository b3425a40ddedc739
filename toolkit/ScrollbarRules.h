#pragma once
// A drawn scroll bar's arithmetic: value range, slider geometry, button arrows and dragging. Pure.
#include "ui/Layout.h"

#include <array>
#include <cstdint>
#include <optional>

namespace lumo {

enum class FXOrientation { Horizontal, Vertical };

// (value - min) / (max - min); 0 for a value below min and for an empty or reversed range.
double ScrollPercentage(std::int64_t value, std::int64_t min, std::int64_t max) noexcept;
// Position kept inside min .. max; min wins when max lies below it.
std::int64_t ClampScrollPosition(std::int64_t value, std::int64_t min, std::int64_t max) noexcept;

struct FXScrollbarInput {
    ui::TRect Client;
    FXOrientation Orientation = FXOrientation::Vertical;
    bool EnableButtons = true;
    int SliderSpacing = 3;
    int CustomSize = 0; // fixed slider length when > 0
    std::int64_t PageSize = 1;
    std::int64_t Min = 0, Max = 100, Position = 0;
};

struct FXScrollbarGeometry {
    ui::TRect DrawRect, SliderRect, Button1, Button2;
    int SliderLength = 0;
    int Roundness = 0;  // half the bar's thickness
    int SliderSize = 0; // the slider's thickness when thin
};

// Buttons are squares at both ends; the slider runs along a track between them, its length
// given by the page's share of the range (at least 20), a fixed size, or 40. A track shorter
// than the slider leaves the slider at the track's start.
FXScrollbarGeometry ScrollbarLayout(const FXScrollbarInput& input) noexcept;

// The slider of a thinned bar: SliderSize thick, at the far side unless preferLeft.
ui::TRect MinimisedSlider(const ui::TRect& slider, int sliderSize, FXOrientation orientation,
                          bool preferLeft) noexcept;

struct FXPoint {
    int X = 0, Y = 0;
    bool operator==(const FXPoint&) const = default;
};
// The arrow of a button: apex at the middle of the outer edge, base along the inner edge.
// The button loses the slider spacing on its outer edge, then 2 on every side (3 while pressed).
std::array<FXPoint, 3> ButtonArrow(const ui::TRect& button, FXOrientation orientation, bool first,
                                   bool pressed, int sliderSpacing) noexcept;

// The position that centres the slider on the pointer (along-offset x from the bar's start),
// rounded half to even; nothing when the range is empty or the bar is no longer than the slider.
std::optional<std::int64_t> DragPosition(int x, int length, int sliderLength, std::int64_t min,
                                         std::int64_t max) noexcept;

// Whether a point lies in a rectangle (right and bottom edges excluded).
bool RectContains(const ui::TRect& rect, int x, int y) noexcept;

} // namespace lumo
