#pragma once
// Item lists that draw their own items: arrangement in lines, scroll range and bar placement,
// hit testing, scrolling into view, selection by pointer and keys, item colours and the wheel.
// Pure.
#include "toolkit/Lumo.Colors.h"
#include "toolkit/ScrollbarRules.h"
#include "ui/Layout.h"

#include <cstdint>
#include <vector>

namespace lumo {

enum class FXContentJustify { Start, Center, SpaceBetween, SpaceAround, SpaceEvenly, Ending, Stretch };

struct FXLinearInput {
    ui::TRect Client;
    FXOrientation Orientation = FXOrientation::Vertical;
    int ItemWidth = 150, ItemHeight = 100;
    int SpacingRow = 8, SpacingColumn = 8;
    FXContentJustify JustifyContent = FXContentJustify::Start;
    bool FullLine = false;
};

// Places the visible items in lines: Vertical fills rows left to right and moves down, Horizontal
// fills columns top to bottom and moves right; an item that would end past the far edge starts
// the next line. Hidden items keep their rectangles. Nothing moves unless both item sizes are
// above 0. Returns the item size in use (the stretch added along the flow).
FXPoint ArrangeLinear(const FXLinearInput& input, const std::vector<bool>& visible,
                      std::vector<ui::TRect>& rects);

// How far the visible items reach past the full client size (0 when they fit).
FXPoint ContentExcess(const std::vector<ui::TRect>& rects, const std::vector<bool>& visible, int clientWidth,
                      int clientHeight);
// A bar's new Max: excess + extend while there is excess or the bar is scrolled, else unchanged.
std::int64_t ScrollMaxFor(int excess, std::int64_t position, int extend, std::int64_t currentMax);

// Where a list's bars go: the vertical one along the right edge, the horizontal one along the
// bottom, shortened by the vertical one while that is shown.
struct FXListBars {
    ui::TRect Vertical, Horizontal;
    bool VerticalVisible = false, HorizontalVisible = false;
};
FXListBars PlaceListBars(int width, int height, int verticalWidth, int horizontalHeight, bool showScrollbars,
                         std::int64_t verticalMax, std::int64_t horizontalMax);
// The list's own client area: the bars' room is kept whenever bars are on, shown or not.
ui::TRect ListClientRect(const ui::TRect& client, bool showScrollbars, int verticalWidth,
                         int horizontalHeight);

struct FXRectSet {
    int Index = -1;
    ui::TRect Rectangle;
};
// The first drawn item under the point that is still visible, or -1.
int HitTestItems(const std::vector<FXRectSet>& drawn, const std::vector<bool>& visible, int x, int y);

// Position changes that bring an item's display rectangle into the client area. Each test
// looks at the rectangle as it was before any move, so an item taller than the area moves by
// both differences.
FXPoint ScrollIntoViewDelta(const ui::TRect& item, const ui::TRect& client);

// The base colour blended toward the accent: strongly when selected, lightly when hovered.
TColor ListItemColor(TColor base, TColor accent, bool selected, bool hovered, std::uint8_t opacitySelected,
                     std::uint8_t opacityHover);

// The wheel: which bar turns and where its animation ends.
bool WheelUsesHorizontal(bool shiftHeld, std::int64_t verticalMax);
// A turn during a running animation extends its end; otherwise it starts from the position.
std::int64_t WheelTarget(bool animationRunning, std::int64_t animationEnd, std::int64_t position, int pixels,
                         std::int64_t min, std::int64_t max);

// Selection, current and hovered item of a list, with the rules of pointer and keys.
class FXListSelection {
public:
    int Count() const { return static_cast<int>(FSelected.size()); }
    int ItemIndex() const { return FItemIndex; }
    int Hover() const { return FHover; }
    bool Selected(int index) const { return InRange(index) && FSelected[index]; }
    bool Visible(int index) const { return InRange(index) && FVisible[index]; }
    const std::vector<bool>& VisibleFlags() const { return FVisible; }
    std::vector<int> SelectedItems() const;
    int SelectedCount() const;

    struct CountChange {
        bool ItemCleared = false;  // there was a current item (tell OnItemSelect)
        bool HoverCleared = false; // there was a hovered item (tell OnItemHover)
    };
    // A new number of items: nothing when it is the same; else current and hover are cleared,
    // flags take the new length and every item is visible.
    CountChange SetCount(int count, bool& changed);
    // Whether anything changed (outside -1 .. count - 1 nothing does).
    bool SetItemIndex(int index);
    bool SetHover(int index);
    void SetSelected(int index, bool value);
    // Hiding also drops the item's selection, hover and current mark. Whether it changed.
    bool SetVisible(int index, bool value);
    void ClearSelection();
    void ClearHidden();
    void SelectAll();

    struct Press {
        bool Ctrl = false, Shift = false, MultiSelect = false, CanDeselect = false;
    };
    // A press on the hovered item (-1 for empty space). Whether OnItemSelect is due.
    bool MouseDown(const Press& press);
    // Arrow keys: towards lower (Left/Up) or higher indices. Whether the current item changed
    // (the caller scrolls it into view).
    bool MoveByKey(bool forward, bool shiftMultiSelect);
    // Home, End, Page Up, Page Down: to the visible item nearest to target (clamped to the
    // list), looking towards higher indices when forward. Whether the current item changed.
    bool MoveTo(int target, bool forward);

private:
    bool InRange(int index) const { return index >= 0 && index < Count(); }
    int NearestVisible(int from, bool forward) const;

    std::vector<bool> FSelected, FVisible;
    int FItemIndex = -1;
    int FHover = -1;
};

} // namespace lumo
