#pragma once
// The standard status icons' geometry and colours: the disc colour of each icon, the glyph's
// lines, star corners and font size, and the square bounds of a proportional icon. Pure.
#include "toolkit/Lumo.Colors.h"
#include "ui/Layout.h"

#include <array>
#include <optional>
#include <vector>

namespace lumo {

enum class FXStandardIconType { None, Checkmark, Error, Question, Information, Warning, Star };
enum class FXDialogKind { None, Information, Error, Question, Success, Warning, Star };

// The icon an icon dialog of a kind shows.
FXStandardIconType IconOfKind(FXDialogKind kind) noexcept;

// The disc's colour: the accent when asked, else the icon's own; none for None without accent
// (nothing is drawn then).
std::optional<TColor> StandardIconDiscColor(FXStandardIconType icon, bool useAccent, TColor accent) noexcept;

struct FXIconPoint {
    int X, Y;
    bool operator==(const FXIconPoint&) const = default;
};

// w x PenWidth div 100.
int StandardIconPenWidth(int contentWidth, int penWidthPercent) noexcept;
// Trunc(min(w, h) / 1.8) points.
int StandardIconFontSize(int contentWidth, int contentHeight) noexcept;
// The check mark's polyline in the content rectangle.
std::array<FXIconPoint, 3> CheckmarkPoints(const ui::TRect& content) noexcept;
// The cross's two lines: [0]-[1] and [2]-[3].
std::array<FXIconPoint, 4> ErrorCrossPoints(const ui::TRect& content) noexcept;
// The star's path P0, P2, P4, P1, P3 (filled with the winding rule).
std::array<FXIconPoint, 5> StarPath(int contentWidth, int contentHeight) noexcept;

// The bounds a proportional icon takes for a request: height follows a changed width, else
// width follows a changed height. Not proportional: the request as it is.
ui::TRect ProportionalBounds(const ui::TRect& current, const ui::TRect& requested,
                             bool proportional) noexcept;

} // namespace lumo
