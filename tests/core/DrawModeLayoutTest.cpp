/*
 * Checks where GetDrawModeRects places a picture of a given size inside an area for each draw
 * mode, and how PictureRects adapts that result to a control by inflating and mirroring it. Bounds
 * takes a position plus a size, as the equal TRect pairs below show.
 */
#include "toolkit/DrawModeLayout.h"

#include <gtest/gtest.h>

using namespace lumo;
using ui::Bounds;
using ui::TRect;
using Rects = std::vector<TRect>;

// Fit modes scale by the smaller ratio: 343x615 into 225x433 scales by 225/343, giving a height of
// 403 centred at (433 - 403)/2 = 15. Fill modes scale by the larger ratio, so 100x100 in 200x100
// becomes 200x200. CenterFill centres the 100 overflow (-50), Center3Fill puts a third of it above
// (-33), and Fill keeps the picture at the top left. Center and Normal keep the picture's size,
// Center even when it overflows. Tiles start at the area's corner and the last row or column may
// overrun, but an exact fit adds no extra tile.
TEST(DrawModeLayout, EveryMode) {
    struct Case {
        const char* Name;
        int PictureWidth, PictureHeight;
        TRect Area;
        TDrawMode Mode;
        Rects Expected;
    } cases[] = {
        {"cover CenterFit", 343, 615, {0, 0, 225, 433}, TDrawMode::CenterFit, {Bounds(0, 15, 225, 403)}},
        {"logo CenterFit", 75, 75, {0, 0, 80, 70}, TDrawMode::CenterFit, {Bounds(5, 0, 70, 70)}},
        {"Center3Fill", 100, 100, {0, 0, 200, 100}, TDrawMode::Center3Fill, {Bounds(0, -33, 200, 200)}},
        {"CenterFill", 100, 100, {0, 0, 200, 100}, TDrawMode::CenterFill, {Bounds(0, -50, 200, 200)}},
        {"Fill wide area", 100, 100, {0, 0, 200, 100}, TDrawMode::Fill, {Bounds(0, 0, 200, 200)}},
        {"Fill tall area", 100, 100, {0, 0, 100, 200}, TDrawMode::Fill, {Bounds(0, 0, 200, 200)}},
        {"Fit wide area", 100, 100, {0, 0, 200, 100}, TDrawMode::Fit, {Bounds(0, 0, 100, 100)}},
        {"Fit tall area", 100, 50, {0, 0, 100, 200}, TDrawMode::Fit, {Bounds(0, 0, 100, 50)}},
        {"Stretch", 10, 20, {3, 4, 50, 60}, TDrawMode::Stretch, {TRect{3, 4, 50, 60}}},
        {"Center", 40, 20, {0, 0, 100, 50}, TDrawMode::Center, {Bounds(30, 15, 40, 20)}},
        {"Center larger", 140, 70, {0, 0, 100, 50}, TDrawMode::Center, {Bounds(-20, -10, 140, 70)}},
        {"Normal", 40, 20, {10, 10, 100, 50}, TDrawMode::Normal, {Bounds(10, 10, 40, 20)}},
        {"offset area", 75, 75, {100, 200, 180, 270}, TDrawMode::CenterFit, {Bounds(105, 200, 70, 70)}},
        {"Tile",
         30,
         30,
         {0, 0, 100, 50},
         TDrawMode::Tile,
         {Bounds(0, 0, 30, 30), Bounds(30, 0, 30, 30), Bounds(60, 0, 30, 30), Bounds(90, 0, 30, 30),
          Bounds(0, 30, 30, 30), Bounds(30, 30, 30, 30), Bounds(60, 30, 30, 30), Bounds(90, 30, 30, 30)}},
        {"Tile exact",
         50,
         25,
         {5, 5, 105, 30},
         TDrawMode::Tile,
         {Bounds(5, 5, 50, 25), Bounds(55, 5, 50, 25)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(GetDrawModeRects(c.PictureWidth, c.PictureHeight, c.Area, c.Mode), c.Expected);
    }
}

// A zero or negative picture size gives nothing in every mode, while PictureRects falls back to
// the whole control.
TEST(DrawModeLayout, EmptyPicturesAndAreas) {
    for (int mode = 0; mode <= static_cast<int>(TDrawMode::Tile); ++mode) {
        SCOPED_TRACE(mode);
        const auto m = static_cast<TDrawMode>(mode);
        EXPECT_TRUE(GetDrawModeRects(0, 10, {0, 0, 10, 10}, m).empty());
        EXPECT_TRUE(GetDrawModeRects(10, 0, {0, 0, 10, 10}, m).empty());
        EXPECT_TRUE(GetDrawModeRects(-5, 10, {0, 0, 10, 10}, m).empty());
        // A zero-size area never divides by zero: Tile gives nothing, every other mode one rectangle.
        const Rects zero = GetDrawModeRects(30, 20, {0, 0, 0, 0}, m);
        EXPECT_EQ(zero.size(), m == TDrawMode::Tile ? 0u : 1u);
        // The control falls back to its whole area when there is nothing to lay out.
        EXPECT_EQ(PictureRects(0, 0, 150, 100, m), (Rects{TRect{0, 0, 150, 100}}));
    }
    // A zero area yields one empty rectangle at its corner for CenterFit, and a reversed area
    // tiles to nothing.
    EXPECT_EQ(GetDrawModeRects(30, 20, {0, 0, 0, 0}, TDrawMode::CenterFit), (Rects{TRect{0, 0, 0, 0}}));
    EXPECT_EQ(GetDrawModeRects(30, 20, {0, 0, -10, -10}, TDrawMode::Tile), Rects{});
    // PictureRects turns an empty tile result into the whole control area, here itself empty.
    EXPECT_EQ(PictureRects(30, 20, 0, 0, TDrawMode::Tile), (Rects{TRect{0, 0, 0, 0}}));
}

// Positive inflation grows each side: Bounds(5, 0, 70, 70) is {5, 0, 75, 70}, so 2 gives {3, -2,
// 77, 72}, and negative inflation shrinks it. Mirroring maps x to width - x, so in an 80-wide
// control 5..75 becomes Left 75, Right 5; vertical mirroring swaps Top and Bottom the same way
// within 70. Each tile is mirrored on its own.
TEST(DrawModeLayout, ControlRectsInflatedAndMirrored) {
    EXPECT_EQ(PictureRects(75, 75, 80, 70, TDrawMode::CenterFit), (Rects{Bounds(5, 0, 70, 70)}));
    EXPECT_EQ(PictureRects(75, 75, 80, 70, TDrawMode::CenterFit, 2), (Rects{TRect{3, -2, 77, 72}}));
    EXPECT_EQ(PictureRects(75, 75, 80, 70, TDrawMode::CenterFit, -1), (Rects{TRect{6, 1, 74, 69}}));
    EXPECT_EQ(PictureRects(75, 75, 80, 70, TDrawMode::CenterFit, 0, true), (Rects{TRect{75, 0, 5, 70}}));
    EXPECT_EQ(PictureRects(75, 75, 80, 70, TDrawMode::CenterFit, 0, false, true),
              (Rects{TRect{5, 70, 75, 0}}));
    EXPECT_EQ(PictureRects(30, 30, 60, 30, TDrawMode::Tile, 0, true),
              (Rects{TRect{30, 0, 0, 30}, TRect{60, 0, 30, 30}}));
}
