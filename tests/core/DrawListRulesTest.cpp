/*
 * Exercises the list's pure rules for layout, scroll range, hit testing, colours and selection.
 * ArrangeLinear takes an FXLinearInput plus one visibility flag per item and fills one rectangle
 * per item. ContentExcess, ScrollMaxFor and PlaceListBars take such rectangles and sizes and work
 * out the scroll range and the bar rectangles. FXListSelection is tested as a state machine.
 * SetCount comes first in every test, because it sizes the index, hover, visibility and selection
 * state that SetItemIndex, SetHover, MouseDown and MoveByKey then act on. Across the expectations,
 * an unset spacing behaves as 8 pixels.
 */
#include "toolkit/DrawListRules.h"

#include <gtest/gtest.h>

#include <climits>

using namespace lumo;
using ui::TRect;

namespace {

// Sizes the output to one rectangle per flag, so ArrangeLinear sees matching counts, and hands
// back the returned item size through actual when asked. Mismatched counts are tested by calling
// ArrangeLinear directly.
std::vector<TRect> Arrange(const FXLinearInput& in, const std::vector<bool>& visible,
                           FXPoint* actual = nullptr) {
    std::vector<TRect> rects(visible.size());
    const FXPoint size = ArrangeLinear(in, visible, rects);
    if (actual)
        *actual = size;
    return rects;
}

} // namespace

// With bars on, 12 comes off the right and the bottom, so 400x200 becomes 388x188. Full-line items
// take the whole client width, and rows step by 40 + 8 = 48, so three items start at 0, 48 and 96.
TEST(DrawListRules, ProcessListFillsTheLineLessTheBar) {
    // The uninstaller's list: full lines 40 high, spacing 8, bars on.
    const TRect client = ListClientRect({0, 0, 400, 200}, true, 12, 12);
    EXPECT_EQ(client, (TRect{0, 0, 388, 188}));
    FXLinearInput in{.Client = client, .ItemHeight = 40, .FullLine = true};
    EXPECT_EQ(Arrange(in, {true}), (std::vector<TRect>{{0, 0, 388, 40}}));
    EXPECT_EQ(Arrange(in, {true, true, true}),
              (std::vector<TRect>{{0, 0, 388, 40}, {0, 48, 388, 88}, {0, 96, 388, 136}}));
    // Without bars the client rectangle is the input unchanged.
    EXPECT_EQ(ListClientRect({0, 0, 400, 200}, false, 12, 12), (TRect{0, 0, 400, 200}));
}

// Four items fit because 4*100 + 3*10 = 430 <= 500, while five would need 540. Each mode spends
// the 70 left over differently, using integer division: Center shifts by 35; SpaceBetween adds
// 70/3 = 23 to each of three gaps, giving steps of 133; SpaceEvenly splits 70 into five parts of
// 14; Ending shifts by 70; Stretch widens each item by 70/4 = 17 to 117 instead of moving it.
TEST(DrawListRules, JustifyContent) {
    // 500 wide, items 100 + 10: four per line, 70 free.
    struct Case {
        FXContentJustify Justify;
        std::vector<int> Lefts; // of the first line's four items, then the fifth on the next line
        int ActualWidth;
    };
    const Case cases[] = {
        {FXContentJustify::Start, {0, 110, 220, 330, 0}, 100},
        {FXContentJustify::Center, {35, 145, 255, 365, 35}, 100},
        {FXContentJustify::SpaceBetween, {0, 133, 266, 399, 0}, 100},
        {FXContentJustify::SpaceAround, {10, 136, 262, 388, 10}, 100},
        {FXContentJustify::SpaceEvenly, {14, 138, 262, 386, 14}, 100},
        {FXContentJustify::Ending, {70, 180, 290, 400, 70}, 100},
        {FXContentJustify::Stretch, {0, 127, 254, 381, 0}, 117},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Justify));
        FXPoint actual;
        const auto rects = Arrange({.Client = {0, 0, 500, 300},
                                    .ItemWidth = 100,
                                    .ItemHeight = 20,
                                    .SpacingRow = 10,
                                    .SpacingColumn = 10,
                                    .JustifyContent = c.Justify},
                                   std::vector<bool>(5, true), &actual);
        // The fifth item reuses the first line's left offset rather than being justified on its
        // own; Center would otherwise put a lone item at 200. Its top is 20 + 10 row spacing = 30.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(rects[i].Left, c.Lefts[i]) << i;
            EXPECT_EQ(rects[i].Top, i < 4 ? 0 : 30) << i;
            EXPECT_EQ(rects[i].Width(), c.ActualWidth) << i;
            EXPECT_EQ(rects[i].Height(), 20) << i;
        }
        // The returned size is the item size actually used, so only Stretch reports the widened
        // 117.
        EXPECT_EQ(actual.X, c.ActualWidth);
        EXPECT_EQ(actual.Y, 20);
    }
}

// With a 200-wide client and 150-wide items there is one item per line. SpaceBetween has zero gaps
// to spread the 50 over, so the item stays at the left. Rows still step by 50 + 8.
TEST(DrawListRules, SpaceBetweenWithOneItemPerLineKeepsNoGap) {
    const auto rects = Arrange({.Client = {0, 0, 200, 300},
                                .ItemWidth = 150,
                                .ItemHeight = 50,
                                .JustifyContent = FXContentJustify::SpaceBetween},
                               {true, true});
    EXPECT_EQ(rects, (std::vector<TRect>{{0, 0, 150, 50}, {0, 58, 150, 108}}));
}

// In horizontal orientation the slots fill a column first. 40 + 8 + 40 = 88 fits the 100-high
// client but a third item would not, so item three starts the next column at 80 + 8 = 88.
TEST(DrawListRules, HorizontalFillsColumnsAndHiddenItemsKeepTheirPlace) {
    FXLinearInput in{.Client = {0, 0, 300, 100},
                     .Orientation = FXOrientation::Horizontal,
                     .ItemWidth = 80,
                     .ItemHeight = 40};
    EXPECT_EQ(Arrange(in, {true, true, true}),
              (std::vector<TRect>{{0, 0, 80, 40}, {0, 48, 80, 88}, {88, 0, 168, 40}}));

    // A hidden item takes no slot and its rectangle is left as it was, so the third item moves up
    // into the second slot.
    std::vector<TRect> rects{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    ArrangeLinear(in, {true, false, true}, rects);
    EXPECT_EQ(rects, (std::vector<TRect>{{0, 0, 80, 40}, {5, 6, 7, 8}, {0, 48, 80, 88}}));
}

// Each case runs under every justify mode from the first value through Stretch, with 1000 visible
// items. The test only asserts that a result of the right size comes back from empty or reversed
// clients, spacing that cancels or outruns the item size, and INT_MAX sizes, so a division by zero
// or an endless loop would show up here.
TEST(DrawListRules, DegenerateInputsNeitherDivideByZeroNorStall) {
    const std::vector<bool> visible(1000, true);
    struct Case {
        const char* Name;
        FXLinearInput In;
    };
    const Case cases[] = {
        {"empty client, full lines", {.Client = {}, .ItemHeight = 40, .FullLine = true}},
        {"reversed client, full lines", {.Client = {50, 50, 0, 0}, .ItemHeight = 40, .FullLine = true}},
        {"empty client", {.Client = {}}},
        {"spacing cancels the size", {.Client = {0, 0, 100, 100}, .ItemWidth = 150, .SpacingColumn = -150}},
        {"spacing beyond the size",
         {.Client = {0, 0, 100, 100},
          .ItemWidth = 10,
          .SpacingColumn = -20,
          .JustifyContent = FXContentJustify::Stretch}},
        {"huge sizes",
         {.Client = {0, 0, 100, 100},
          .ItemWidth = INT_MAX,
          .ItemHeight = INT_MAX,
          .SpacingRow = INT_MAX,
          .SpacingColumn = INT_MAX,
          .JustifyContent = FXContentJustify::SpaceAround}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int justify = 0; justify <= static_cast<int>(FXContentJustify::Stretch); ++justify) {
            FXLinearInput in = c.In;
            in.JustifyContent = static_cast<FXContentJustify>(justify);
            const auto rects = Arrange(in, visible);
            EXPECT_EQ(rects.size(), visible.size());
        }
    }
    // No item size: nothing moves.
    std::vector<TRect> rects{{1, 2, 3, 4}};
    // A zero item width counts as nothing to lay out, and the rectangle is left untouched.
    ArrangeLinear({.Client = {0, 0, 100, 100}, .ItemWidth = 0}, {true}, rects);
    EXPECT_EQ(rects[0], (TRect{1, 2, 3, 4}));
    // Fewer flags than rectangles, and the other way round.
    rects.resize(3);
    // Three rectangles with one flag, then two flags with no rectangles: the test only checks that
    // both calls return.
    ArrangeLinear({.Client = {0, 0, 100, 100}}, {true}, rects);
    std::vector<TRect> none;
    ArrangeLinear({.Client = {0, 0, 100, 100}}, {true, true}, none);
}

// ContentExcess measures how far the visible rectangles reach past the given width and height,
// clamped at zero: right 900 - 400 = 500 and bottom 540 - 200 = 340. Hiding the far item leaves
// 388 and 88, both inside, so the excess is zero.
TEST(DrawListRules, ScrollRangeAndBars) {
    const std::vector<TRect> rects{{0, 0, 388, 40}, {0, 48, 388, 88}, {0, 500, 900, 540}};
    EXPECT_EQ(ContentExcess(rects, {true, true, true}, 400, 200), (FXPoint{500, 340}));
    EXPECT_EQ(ContentExcess(rects, {true, true, false}, 400, 200),
              (FXPoint{0, 0})); // hidden items do not count
    EXPECT_EQ(ContentExcess({}, {}, 0, 0), (FXPoint{0, 0}));

    // The result is the first argument plus the third (340 + 100 = 440) when the first or the
    // second argument is non-zero. When both are zero, the fourth argument comes back as it is.
    EXPECT_EQ(ScrollMaxFor(340, 0, 100, 0), 440);
    EXPECT_EQ(ScrollMaxFor(0, 30, 100, 440), 100); // scrolled: the range stays open
    EXPECT_EQ(ScrollMaxFor(0, 0, 100, 440), 440);  // no excess, not scrolled: unchanged

    // A vertical bar alone spans the full 200 height. The horizontal rectangle is still computed,
    // stopping at 388 where the vertical bar begins; with only horizontal content it spans the
    // full 400. With the fifth argument false neither bar is visible, and a 0x0 control clamps the
    // bar width to 0 instead of going negative.
    FXListBars bars = PlaceListBars(400, 200, 12, 12, true, 440, 0);
    EXPECT_TRUE(bars.VerticalVisible);
    EXPECT_FALSE(bars.HorizontalVisible);
    EXPECT_EQ(bars.Vertical, (TRect{388, 0, 400, 200}));
    EXPECT_EQ(bars.Horizontal, (TRect{0, 188, 388, 200}));
    bars = PlaceListBars(400, 200, 12, 12, true, 0, 50);
    EXPECT_EQ(bars.Horizontal, (TRect{0, 188, 400, 200}));
    bars = PlaceListBars(400, 200, 12, 12, false, 440, 50);
    EXPECT_FALSE(bars.VerticalVisible || bars.HorizontalVisible);
    bars = PlaceListBars(0, 0, 12, 12, true, 1, 1);
    EXPECT_EQ(bars.Horizontal.Width(), 0);
}

// Entries are tried in list order, so where items 0 and 1 overlap at y = 30 the first visible one
// wins. A point at x = 100 on the right edge misses, and an entry whose index has no flag is never
// hit.
TEST(DrawListRules, HitTestTakesTheFirstVisibleEntry) {
    const std::vector<FXRectSet> drawn{{0, {0, 0, 100, 40}}, {1, {0, 20, 100, 60}}, {2, {0, 70, 100, 110}}};
    EXPECT_EQ(HitTestItems(drawn, {true, true, true}, 10, 30), 0);
    EXPECT_EQ(HitTestItems(drawn, {false, true, true}, 10, 30), 1);
    EXPECT_EQ(HitTestItems(drawn, {true, true, true}, 10, 65), -1);  // in the spacing
    EXPECT_EQ(HitTestItems(drawn, {true, true, true}, 100, 10), -1); // right edge excluded
    EXPECT_EQ(HitTestItems(drawn, {true}, 10, 80), -1);              // stale entry beyond the flags
}

// The delta is how far the view must scroll. It is 0 when the item lies inside, the negative
// overshoot when the item starts above or to the left (-30, -20), and the overshoot past the far
// edge otherwise (220 - 188 = 32, 420 - 388 = 32).
TEST(DrawListRules, ScrollIntoView) {
    const TRect client{0, 0, 388, 188};
    EXPECT_EQ(ScrollIntoViewDelta({0, 48, 388, 88}, client), (FXPoint{0, 0}));
    EXPECT_EQ(ScrollIntoViewDelta({0, -30, 388, 10}, client), (FXPoint{0, -30}));
    EXPECT_EQ(ScrollIntoViewDelta({0, 180, 388, 220}, client), (FXPoint{0, 32}));
    EXPECT_EQ(ScrollIntoViewDelta({-20, 0, 100, 40}, client), (FXPoint{-20, 0}));
    EXPECT_EQ(ScrollIntoViewDelta({300, 0, 420, 40}, client), (FXPoint{32, 0}));
    // Taller than the area, sticking out on both sides: both differences.
    EXPECT_EQ(ScrollIntoViewDelta({0, -10, 388, 300}, client), (FXPoint{0, -10 + 112}));
}

// When the first flag is set, the 75 blend wins even if the second flag is also set. The second
// flag alone picks 35, and with neither the base colour comes back.
TEST(DrawListRules, ItemColours) {
    const TColor base = 0x202020, accent = 0xD77800;
    EXPECT_EQ(ListItemColor(base, accent, false, false, 75, 35), base);
    EXPECT_EQ(ListItemColor(base, accent, true, true, 75, 35), ColorBlend(base, accent, 75));
    EXPECT_EQ(ListItemColor(base, accent, false, true, 75, 35), ColorBlend(base, accent, 35));
}

// The horizontal axis is used when the first argument is true or the second is zero.
TEST(DrawListRules, Wheel) {
    EXPECT_TRUE(WheelUsesHorizontal(true, 100));
    EXPECT_TRUE(WheelUsesHorizontal(false, 0));
    EXPECT_FALSE(WheelUsesHorizontal(false, 100));
    // A turn during a running animation extends its end instead of restarting from the old end.
    EXPECT_EQ(WheelTarget(true, 150, 40, 75, 0, 500), 225);
    // With the first argument true the step is added to the second argument (150 + 75 = 225);
    // otherwise it is added to the third (40 + 75 = 115). Results clamp to the last two arguments,
    // so 40 - 75 becomes 0 and 480 + 75 becomes 500.
    EXPECT_EQ(WheelTarget(false, 150, 40, 75, 0, 500), 115);
    EXPECT_EQ(WheelTarget(false, 0, 40, -75, 0, 500), 0);
    EXPECT_EQ(WheelTarget(true, 480, 40, 75, 0, 500), 500);
}

// The first SetCount reports a change but nothing cleared, as there is no index or hover yet.
// Repeating the same count keeps all state. A different count resets index, hover, selection and
// hidden flags, and a negative count is stored as 0.
TEST(ListSelection, CountChangeClearsAndShowsEverything) {
    FXListSelection s;
    bool changed = false;
    auto r = s.SetCount(3, changed);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(r.ItemCleared || r.HoverCleared);
    ASSERT_TRUE(s.SetItemIndex(1));
    s.SetHover(2);
    s.SetVisible(0, false);
    s.SetCount(3, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(s.ItemIndex(), 1);
    r = s.SetCount(5, changed);
    EXPECT_TRUE(changed && r.ItemCleared && r.HoverCleared);
    EXPECT_EQ(s.ItemIndex(), -1);
    EXPECT_EQ(s.Hover(), -1);
    EXPECT_EQ(s.SelectedCount(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(s.Visible(i));
    s.SetCount(-4, changed);
    EXPECT_EQ(s.Count(), 0);
}

// Indices outside 0..count-1 are refused, except -1, which clears. Setting the current index again
// returns false because nothing changed. SelectAll keeps the current index, while ClearSelection
// also drops it.
TEST(ListSelection, ItemIndexRange) {
    FXListSelection s;
    bool changed;
    s.SetCount(3, changed);
    EXPECT_FALSE(s.SetItemIndex(3));
    EXPECT_FALSE(s.SetItemIndex(-2));
    EXPECT_TRUE(s.SetItemIndex(2));
    EXPECT_FALSE(s.SetItemIndex(2));
    EXPECT_EQ(s.SelectedItems(), std::vector<int>{2});
    EXPECT_TRUE(s.SetItemIndex(-1));
    EXPECT_EQ(s.SelectedCount(), 0);
    s.SelectAll();
    EXPECT_EQ(s.ItemIndex(), 2);
    EXPECT_EQ(s.SelectedCount(), 3);
    s.ClearSelection();
    EXPECT_EQ(s.ItemIndex(), -1);
    EXPECT_EQ(s.SelectedCount(), 0);
}

// Every case uses six items with item 2 hidden, and a hover of -1 is a press on empty space. Fires
// is whether MouseDown reports a change. Shift selects the range between the current and the
// hovered item in either direction, skipping the hidden one. Ctrl without MultiSelect acts as a
// plain click.
TEST(ListSelection, Pointer) {
    struct Case {
        const char* Name;
        int Current, Hover;
        FXListSelection::Press Press;
        bool Fires;
        int ItemIndex;
        std::vector<int> Selected;
    };
    using P = FXListSelection::Press;
    const Case cases[] = {
        {"empty space keeps the selection", 1, -1, P{}, false, 1, {1}},
        {"empty space deselects when allowed", 1, -1, P{.CanDeselect = true}, true, -1, {}},
        {"empty space with nothing selected", -1, -1, P{.CanDeselect = true}, false, -1, {}},
        {"plain click", 1, 3, P{}, true, 3, {3}},
        {"click on the current item", 3, 3, P{}, false, 3, {3}},
        {"ctrl toggles", 1, 3, P{.Ctrl = true, .MultiSelect = true}, true, 3, {1, 3}},
        {"ctrl toggles off", 3, 3, P{.Ctrl = true, .MultiSelect = true}, true, 3, {}},
        {"ctrl without multiselect", 1, 3, P{.Ctrl = true}, true, 3, {3}},
        {"shift range skips hidden", 1, 4, P{.Shift = true, .MultiSelect = true}, true, 4, {1, 3, 4}},
        {"shift range upward", 4, 0, P{.Shift = true, .MultiSelect = true}, true, 0, {0, 1, 3, 4}},
        {"shift on the current item", 3, 3, P{.Shift = true, .MultiSelect = true}, false, 3, {3}},
        {"shift with no current item", -1, 3, P{.Shift = true, .MultiSelect = true}, true, 3, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FXListSelection s;
        bool changed;
        s.SetCount(6, changed);
        s.SetVisible(2, false);
        s.SetItemIndex(c.Current);
        s.SetHover(c.Hover);
        EXPECT_EQ(s.MouseDown(c.Press), c.Fires);
        EXPECT_EQ(s.ItemIndex(), c.ItemIndex);
        EXPECT_EQ(s.SelectedItems(), c.Selected);
    }
}

// Five items with 0 and 2 hidden, so 1 is the first visible item and 4 the last. Moving forward
// from no item lands on the first visible one, while moving backward from no item does nothing. At
// either end the call returns false and changes nothing.
TEST(ListSelection, Keys) {
    struct Case {
        const char* Name;
        int Current;
        bool Forward, ShiftMulti;
        bool Moves;
        int ItemIndex;
        std::vector<int> Selected;
    };
    const Case cases[] = {
        {"down from nothing takes the first visible", -1, true, false, true, 1, {1}},
        {"up from nothing does nothing", -1, false, false, false, -1, {}},
        {"down skips hidden", 1, true, false, true, 3, {3}},
        {"up skips hidden", 3, false, false, true, 1, {1}},
        {"down at the end stays", 4, true, false, false, 4, {4}},
        {"up at the start stays", 1, false, false, false, 1, {1}},
        {"shift extends", 1, true, true, true, 3, {1, 3}},
        {"shift from nothing", -1, true, true, true, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FXListSelection s;
        bool changed;
        s.SetCount(5, changed);
        s.SetVisible(0, false);
        s.SetVisible(2, false);
        s.SetItemIndex(c.Current);
        EXPECT_EQ(s.MoveByKey(c.Forward, c.ShiftMulti), c.Moves);
        EXPECT_EQ(s.ItemIndex(), c.ItemIndex);
        EXPECT_EQ(s.SelectedItems(), c.Selected);
    }
    // Going back over a selected item with Shift deselects the one left.
    FXListSelection s;
    // With nothing hidden, Shift+down twice selects 0 to 2; Shift+up then moves back to 1 and
    // deselects 2, the item it left.
    bool changed;
    s.SetCount(4, changed);
    s.SetItemIndex(0);
    s.MoveByKey(true, true);
    s.MoveByKey(true, true);
    EXPECT_EQ(s.SelectedItems(), (std::vector<int>{0, 1, 2}));
    s.MoveByKey(false, true);
    EXPECT_EQ(s.ItemIndex(), 1);
    EXPECT_EQ(s.SelectedItems(), (std::vector<int>{0, 1}));
}

// Hiding the current and hovered item clears both and unselects it. Hiding it again returns false
// as no change, and an out-of-range index is refused. ClearHidden makes every item visible again.
TEST(ListSelection, HidingDropsTheMarks) {
    FXListSelection s;
    bool changed;
    s.SetCount(3, changed);
    s.SetItemIndex(1);
    s.SetHover(1);
    EXPECT_TRUE(s.SetVisible(1, false));
    EXPECT_FALSE(s.SetVisible(1, false));
    EXPECT_EQ(s.ItemIndex(), -1);
    EXPECT_EQ(s.Hover(), -1);
    EXPECT_FALSE(s.Selected(1));
    EXPECT_FALSE(s.SetVisible(7, false));
    s.ClearHidden();
    EXPECT_TRUE(s.Visible(1));
}
