/*
 * Lays out, scrolls and selects items in lists that draw their own items. ArrangeLinear counts how
 * many items fit per line, lets Justify split the free space, then walks the visible items and
 * wraps lines. Its rectangles feed ContentExcess and ScrollMaxFor for the scroll ranges, while
 * PlaceListBars and ListClientRect divide the area. Sums are taken in long long and clamped back
 * to int through Narrow. FXListSelection keeps parallel selected and visible flags plus current
 * and hovered indices; only SetCount resizes the flags, so indices are meaningful only after it.
 */
#include "DrawListRules.h"

#include <algorithm>
#include <climits>

namespace lumo {

namespace {

// Clamping before the cast turns an out-of-range sum into INT_MIN or INT_MAX instead of a wrapped
// value.
int Narrow(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

struct Spread {
    long long Start = 0, Gap = 0, Stretch = 0;
};

// free is negative when even one item overflows, and it then shifts or shrinks items the same way.
// SpaceAround with free 90 and 3 per line gives a start of 90 / 5 = 18 and gaps of (90 - 36) / 2 =
// 27, so the edges get about half a gap. SpaceEvenly with free 80 and 3 per line gives 20
// everywhere. perLine is at least 1, so Stretch never divides by zero.
Spread Justify(FXContentJustify justify, long long perLine, long long free) {
    Spread s;
    switch (justify) {
    case FXContentJustify::Center:
        s.Start = free / 2;
        break;
    case FXContentJustify::SpaceBetween:
        if (perLine > 1)
            s.Gap = free / (perLine - 1);
        break;
    case FXContentJustify::SpaceAround:
        if (perLine >= 2) {
            s.Start = free / (2 * perLine - 1);
            s.Gap = (free - 2 * s.Start) / (perLine - 1);
        }
        break;
    case FXContentJustify::SpaceEvenly:
        s.Start = s.Gap = free / (perLine + 1);
        break;
    case FXContentJustify::Ending:
        s.Start = free;
        break;
    case FXContentJustify::Stretch:
        s.Stretch = free / perLine;
        break;
    case FXContentJustify::Start:
        break;
    }
    return s;
}

} // namespace

FXPoint ArrangeLinear(const FXLinearInput& in, const std::vector<bool>& visible,
                      std::vector<ui::TRect>& rects) {
    FXPoint actual{in.ItemWidth, in.ItemHeight};
    // Sizes of 0 or less leave every rectangle as it was and report the sizes unchanged.
    if (in.ItemWidth <= 0 || in.ItemHeight <= 0)
        return actual;
    const ui::TRect& c = in.Client;
    const bool rows = in.Orientation == FXOrientation::Vertical; // the flow runs rightward
    const long long avail = rows ? c.Width() : c.Height();
    long long size = rows ? in.ItemWidth : in.ItemHeight;
    long long spacing = rows ? in.SpacingColumn : in.SpacingRow;
    if (in.FullLine) {
        // A full line takes the whole available length with no spacing, so one item fits per line.
        size = std::max(avail, 0LL);
        spacing = 0;
    }
    // A step of 0 or less (empty client with full lines, negative spacing) holds one per line.
    const long long step = size + spacing;
    // With avail 500, item 150 and spacing 8, (500 + 8) / 158 gives 3 per line, which uses 466 and
    // leaves 34 free.
    const long long perLine = step > 0 ? std::max((avail + spacing) / step, 1LL) : 1;
    const long long used = std::max(perLine * step - spacing, 0LL);
    const Spread spread = Justify(in.JustifyContent, perLine, avail - used);
    (rows ? actual.X : actual.Y) = Narrow((rows ? in.ItemWidth : in.ItemHeight) + spread.Stretch);

    const long long lineStart = (rows ? c.Left : c.Top) + spread.Start;
    const long long farEdge = rows ? c.Right : c.Bottom;
    const long long length = size + spread.Stretch;
    const long long across = rows ? in.ItemHeight : in.ItemWidth;
    const long long lineStep = rows ? in.ItemHeight + static_cast<long long>(in.SpacingRow)
                                    : in.ItemWidth + static_cast<long long>(in.SpacingColumn);
    long long along = lineStart;
    long long line = rows ? c.Top : c.Left;
    // Entries beyond the shorter of the two vectors are left alone.
    const std::size_t count = std::min(visible.size(), rects.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!visible[i])
            continue;
        rects[i] =
            rows ? ui::TRect{Narrow(along), Narrow(line), Narrow(along + length), Narrow(line + across)}
                 : ui::TRect{Narrow(line), Narrow(along), Narrow(line + across), Narrow(along + length)};
        along += length + spacing + spread.Gap;
        // The check runs after advancing, so a new line starts as soon as the next item would
        // cross the far edge; the first item of a line is placed even if it alone overflows.
        if (along + length > farEdge) {
            along = lineStart;
            line += lineStep;
        }
    }
    return actual;
}

FXPoint ContentExcess(const std::vector<ui::TRect>& rects, const std::vector<bool>& visible, int clientWidth,
                      int clientHeight) {
    long long right = 0, bottom = 0;
    const std::size_t count = std::min(visible.size(), rects.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!visible[i])
            continue;
        right = std::max<long long>(right, rects[i].Right);
        bottom = std::max<long long>(bottom, rects[i].Bottom);
    }
    // Items reaching 620 at the right in a client 500 wide give an excess of 120 across; anything
    // inside the client gives 0.
    return {Narrow(std::max(right - clientWidth, 0LL)), Narrow(std::max(bottom - clientHeight, 0LL))};
}

std::int64_t ScrollMaxFor(int excess, std::int64_t position, int extend, std::int64_t currentMax) {
    // When there is excess or the bar is scrolled, Max becomes excess plus extend, so a scrolled
    // bar's Max can drop to extend alone; only an unscrolled bar with no excess keeps its Max.
    if (excess > 0 || position > 0)
        return static_cast<std::int64_t>(excess) + extend;
    return currentMax;
}

FXListBars PlaceListBars(int width, int height, int verticalWidth, int horizontalHeight, bool showScrollbars,
                         std::int64_t verticalMax, std::int64_t horizontalMax) {
    FXListBars bars;
    bars.VerticalVisible = showScrollbars && verticalMax > 0;
    bars.HorizontalVisible = showScrollbars && horizontalMax > 0;
    // The vertical rectangle is computed even when hidden; only the horizontal bar's width depends
    // on that visibility.
    bars.Vertical = ui::Bounds(width - verticalWidth, 0, verticalWidth, height);
    const int horizontalWidth = std::max(width - (bars.VerticalVisible ? verticalWidth : 0), 0);
    bars.Horizontal = ui::Bounds(0, height - horizontalHeight, horizontalWidth, horizontalHeight);
    return bars;
}

ui::TRect ListClientRect(const ui::TRect& client, bool showScrollbars, int verticalWidth,
                         int horizontalHeight) {
    if (!showScrollbars)
        return client;
    ui::TRect r = client;
    // Clamping keeps the rectangle from inverting when the bars are larger than the client.
    r.Right = std::max(r.Left, r.Right - verticalWidth);
    r.Bottom = std::max(r.Top, r.Bottom - horizontalHeight);
    return r;
}

int HitTestItems(const std::vector<FXRectSet>& drawn, const std::vector<bool>& visible, int x, int y) {
    for (const FXRectSet& entry : drawn) {
        // Entries whose index falls outside the flags are skipped, and where rectangles overlap
        // the first match in drawn order wins.
        const bool shown = entry.Index >= 0 && static_cast<std::size_t>(entry.Index) < visible.size() &&
                           visible[entry.Index];
        if (shown && RectContains(entry.Rectangle, x, y))
            return entry.Index;
    }
    return -1;
}

FXPoint ScrollIntoViewDelta(const ui::TRect& item, const ui::TRect& client) {
    FXPoint delta;
    // Item top 10 and bottom 300 in a client from 50 to 200 give -40 + 100 = 60.
    if (item.Top < client.Top)
        delta.Y += item.Top - client.Top;
    if (item.Left < client.Left)
        delta.X += item.Left - client.Left;
    if (item.Bottom > client.Bottom)
        delta.Y += item.Bottom - client.Bottom;
    if (item.Right > client.Right)
        delta.X += item.Right - client.Right;
    return delta;
}

TColor ListItemColor(TColor base, TColor accent, bool selected, bool hovered, std::uint8_t opacitySelected,
                     std::uint8_t opacityHover) {
    if (selected)
        return ColorBlend(base, accent, opacitySelected);
    if (hovered)
        return ColorBlend(base, accent, opacityHover);
    return base;
}

bool WheelUsesHorizontal(bool shiftHeld, std::int64_t verticalMax) {
    // With no vertical range the wheel moves the horizontal bar even without Shift.
    return shiftHeld || verticalMax == 0;
}

std::int64_t WheelTarget(bool animationRunning, std::int64_t animationEnd, std::int64_t position, int pixels,
                         std::int64_t min, std::int64_t max) {
    // Starting from the animation's end lets quick turns add up instead of restarting from the
    // current position.
    const std::int64_t from = animationRunning ? animationEnd : position;
    return ClampScrollPosition(from + pixels, min, max);
}

std::vector<int> FXListSelection::SelectedItems() const {
    std::vector<int> items;
    for (int i = 0; i < Count(); ++i)
        if (FSelected[i])
            items.push_back(i);
    return items;
}

int FXListSelection::SelectedCount() const {
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

FXListSelection::CountChange FXListSelection::SetCount(int count, bool& changed) {
    count = std::max(count, 0);
    changed = count != Count();
    CountChange result;
    if (!changed)
        return result;
    result.ItemCleared = FItemIndex != -1;
    result.HoverCleared = FHover != -1;
    FItemIndex = -1;
    FHover = -1;
    // Clearing before the resize unselects the items that remain; new items start unselected.
    std::fill(FSelected.begin(), FSelected.end(), false);
    FSelected.resize(count, false);
    FVisible.assign(count, true);
    return result;
}

bool FXListSelection::SetItemIndex(int index) {
    if (index == FItemIndex || index < -1 || index >= Count())
        return false;
    std::fill(FSelected.begin(), FSelected.end(), false);
    if (index != -1)
        FSelected[index] = true;
    FItemIndex = index;
    return true;
}

// There is no range check here; MouseDown treats a hover outside the list as empty space.
bool FXListSelection::SetHover(int index) {
    if (index == FHover)
        return false;
    FHover = index;
    return true;
}

void FXListSelection::SetSelected(int index, bool value) {
    if (InRange(index))
        FSelected[index] = value;
}

bool FXListSelection::SetVisible(int index, bool value) {
    if (!InRange(index) || FVisible[index] == value)
        return false;
    FVisible[index] = value;
    if (!value) {
        FSelected[index] = false;
        if (FHover == index)
            FHover = -1;
        if (FItemIndex == index)
            FItemIndex = -1;
    }
    return true;
}

void FXListSelection::ClearSelection() {
    FItemIndex = -1;
    std::fill(FSelected.begin(), FSelected.end(), false);
}

void FXListSelection::ClearHidden() {
    std::fill(FVisible.begin(), FVisible.end(), true);
}

void FXListSelection::SelectAll() {
    std::fill(FSelected.begin(), FSelected.end(), true);
    FItemIndex = Count() - 1;
}

bool FXListSelection::MouseDown(const Press& press) {
    const int h = InRange(FHover) ? FHover : -1;
    // A press on empty space acts only with CanDeselect, ending in SetItemIndex(-1), which clears
    // the whole selection.
    if (h == -1 && !press.CanDeselect)
        return false;
    // Ctrl toggles only the hovered item and makes it current.
    if (press.Ctrl && press.MultiSelect && h != -1) {
        FItemIndex = h;
        FSelected[h] = !FSelected[h];
        return true;
    }
    // Shift adds the visible items between current and hovered without clearing others: with
    // current 2 and hover 5, items 2 to 5 become selected and 5 becomes current.
    if (press.Shift && press.MultiSelect && h != -1 && FItemIndex != -1) {
        const int low = std::min(h, FItemIndex), high = std::max(h, FItemIndex);
        if (low == high)
            return false;
        FItemIndex = h;
        for (int i = low; i <= high; ++i)
            if (FVisible[i])
                FSelected[i] = true;
        return true;
    }
    // A plain press selects only the hovered item; pressing the current item again reports no
    // change.
    return SetItemIndex(h);
}

int FXListSelection::NearestVisible(int from, bool forward) const {
    for (int i = from; i >= 0 && i < Count(); i += forward ? 1 : -1)
        if (FVisible[i])
            return i;
    return -1;
}

bool FXListSelection::MoveByKey(bool forward, bool shiftMultiSelect) {
    int target = -1;
    // Moving back with no current item does nothing; moving forward starts from the first visible
    // item.
    if (FItemIndex != -1)
        target = NearestVisible(FItemIndex + (forward ? 1 : -1), forward);
    else if (forward)
        target = NearestVisible(0, true);
    // At either end the selection stays where it is.
    if (target == -1)
        return false;
    if (!shiftMultiSelect) {
        SetItemIndex(target);
    } else if (FSelected[target]) {
        if (FItemIndex != -1)
            FSelected[FItemIndex] = false;
    } else {
        FSelected[target] = true;
    }
    FItemIndex = target;
    return true;
}

bool FXListSelection::MoveTo(int target, bool forward) {
    if (Count() == 0)
        return false;
    target = std::clamp(target, 0, Count() - 1);
    int found = NearestVisible(target, forward);
    // When nothing is visible in the preferred direction, the other direction is searched.
    if (found == -1)
        found = NearestVisible(target, !forward);
    if (found == -1 || found == FItemIndex)
        return false;
    SetItemIndex(found);
    return true;
}

} // namespace lumo
