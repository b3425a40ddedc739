/*
 * Tests AlignItems, which docks a list of TAlignItem inside an area minus the container padding
 * and rewrites the Bounds of each visible, aligned item in place. The cases pin the docking rules.
 * Top items stack by their current top edge, with ties kept in list order. Bottom is placed before
 * left and right. The client item takes what is left, wherever it sits in the list. Margins apply
 * only when an item asks for them, and the last item is cut at the area's edge.
 */
#include "ui/Layout.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {
// The arguments follow the field order of TAlignItem: alignment, visibility, the margin flag,
// margins, then bounds.
TAlignItem Item(TAlign align, TRect bounds, TEdges margins = {}, bool withMargins = false,
                bool visible = true) {
    return {align, visible, withMargins, margins, bounds};
}
} // namespace

TEST(Layout, StacksAndClient) {
    struct Case {
        const char* Name;
        std::vector<TAlignItem> Items;
        // Expected holds one rectangle per item as left, top, right, bottom, compared by index
        // after layout. Bounds takes x, y, width and height. So Bounds(0, 50, 10, 20), stacked
        // after an item 30 high, becomes {0, 30, 400, 50}.
        std::vector<TRect> Expected;
    } cases[] = {
        {"top stack keeps heights in order of top edges",
         {Item(TAlign::alTop, Bounds(0, 50, 10, 20)), Item(TAlign::alTop, Bounds(0, 10, 10, 30))},
         {{0, 30, 400, 50}, {0, 0, 400, 30}}},
        {"bottom then left, right and client",
         {Item(TAlign::alClient, {}), Item(TAlign::alBottom, Bounds(0, 0, 5, 40)),
          Item(TAlign::alLeft, Bounds(0, 0, 100, 5)), Item(TAlign::alRight, Bounds(0, 0, 50, 5))},
         {{100, 0, 350, 260}, {0, 260, 400, 300}, {0, 0, 100, 260}, {350, 0, 400, 260}}},
        {"margins shrink the item inside its slot",
         {Item(TAlign::alTop, Bounds(0, 0, 10, 50), {5, 10, 5, 0}, true),
          Item(TAlign::alClient, {}, {100, 50, 100, 50}, true)},
         {{5, 10, 395, 60}, {100, 110, 300, 250}}},
        {"margins are ignored unless asked for",
         {Item(TAlign::alLeft, Bounds(0, 0, 30, 1), {7, 7, 7, 7}, false)},
         {{0, 0, 30, 300}}},
        {"hidden and unaligned items keep their bounds and take no space",
         {Item(TAlign::alTop, Bounds(0, 0, 1, 100), {}, false, false),
          Item(TAlign::alNone, Bounds(3, 4, 5, 6)), Item(TAlign::alTop, Bounds(0, 0, 1, 20))},
         {Bounds(0, 0, 1, 100), Bounds(3, 4, 5, 6), {0, 0, 400, 20}}},
        {"ties keep the list order",
         {Item(TAlign::alTop, Bounds(0, 0, 1, 10)), Item(TAlign::alTop, Bounds(0, 0, 1, 20)),
          Item(TAlign::alTop, Bounds(0, 0, 1, 30))},
         {{0, 0, 400, 10}, {0, 10, 400, 30}, {0, 30, 400, 60}}},
        {"an overfull stack is clipped to the area",
         {Item(TAlign::alTop, Bounds(0, 0, 1, 250)), Item(TAlign::alTop, Bounds(0, 260, 1, 250)),
          Item(TAlign::alClient, {})},
         {{0, 0, 400, 250}, {0, 250, 400, 300}, {0, 300, 400, 300}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case uses a 400 by 300 area with no padding. A second 250-pixel top item therefore
        // ends at 300, and the client after it has zero height.
        AlignItems({0, 0, 400, 300}, {}, c.Items);
        ASSERT_EQ(c.Items.size(), c.Expected.size());
        for (std::size_t i = 0; i < c.Items.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.Items[i].Bounds, c.Expected[i]);
        }
    }
}

TEST(Layout, PaddingOfTheContainer) {
    std::vector<TAlignItem> items = {Item(TAlign::alClient, {})};
    // Padding is given as left, top, right, bottom. Here 10 and 30 leave x from 10 to 70, and 20
    // and 40 leave y from 20 to 60.
    AlignItems({0, 0, 100, 100}, {10, 20, 30, 40}, items);
    EXPECT_EQ(items[0].Bounds, (TRect{10, 20, 70, 60}));
    AlignItems({0, 0, 20, 20}, {30, 30, 30, 30}, items); // more padding than room
    // Padding wider than the area collapses the client to zero size rather than a negative one.
    EXPECT_EQ(items[0].Bounds.Width(), 0);
    EXPECT_EQ(items[0].Bounds.Height(), 0);
}
