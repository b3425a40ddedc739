/*
 * Checks the scrollbar rules as pure functions: the position share and clamp, the layout of
 * buttons and slider inside a client rectangle, the thinner slider kept to one side, the button
 * arrows, and the position a drag point maps back to. Results are compared with exact rectangles,
 * points and optional positions, so a change of any pixel or of rounding shows up here.
 */
#include "toolkit/ScrollbarRules.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lumo;
using ui::TRect;

TEST(ScrollbarRules, PercentageAndClamp) {
    EXPECT_DOUBLE_EQ(ScrollPercentage(50, 0, 100), 0.5);
    EXPECT_DOUBLE_EQ(ScrollPercentage(-5, 0, 100), 0.0); // below Min
    EXPECT_DOUBLE_EQ(ScrollPercentage(5, 5, 5), 0.0);    // empty range
    EXPECT_DOUBLE_EQ(ScrollPercentage(5, 10, 0), 0.0);   // Max below Min
    // From -max to max the span does not fit in int64, yet the share must come out exactly 1.0, so
    // the share has to be found without overflowing that difference.
    constexpr auto big = std::numeric_limits<std::int64_t>::max();
    EXPECT_DOUBLE_EQ(ScrollPercentage(big, -big, big), 1.0);

    EXPECT_EQ(ClampScrollPosition(150, 0, 100), 100);
    EXPECT_EQ(ClampScrollPosition(-5, 0, 100), 0);
    EXPECT_EQ(ClampScrollPosition(5, 10, 0), 10); // Min wins over a lower Max
}

TEST(ScrollbarRules, Geometry) {
    struct Case {
        const char* Name;
        FXScrollbarInput In;
        TRect Slider;
        TRect Button2;
    };
    const TRect bar{0, 0, 12, 225};
    // With buttons: track = (225 - 6) - 6 - 24 = 189; the slider starts past half the buttons.
    const Case cases[] = {
        {"top", {bar}, {3, 15, 9, 55}, {0, 213, 12, 225}},
        {"middle", {.Client = bar, .Position = 50}, {3, 15 + 74, 9, 15 + 74 + 40}, {0, 213, 12, 225}},
        {"end", {.Client = bar, .Position = 100}, {3, 164, 9, 204}, {0, 213, 12, 225}},
        {"page share", {.Client = bar, .PageSize = 50}, {3, 15, 9, 15 + 94}, {0, 213, 12, 225}},
        {"page share at least 20", {.Client = bar, .PageSize = 5}, {3, 15, 9, 35}, {0, 213, 12, 225}},
        {"custom size", {.Client = bar, .CustomSize = 30, .PageSize = 50}, {3, 15, 9, 45}, {0, 213, 12, 225}},
        {"no buttons at the end",
         {.Client = bar, .EnableButtons = false, .Position = 100},
         {3, 176, 9, 216},
         {0, 213, 12, 225}},
        {"horizontal",
         {.Client = {0, 0, 225, 12}, .Orientation = FXOrientation::Horizontal},
         {15, 3, 55, 9},
         {213, 0, 225, 12}},
        {"empty range",
         {.Client = bar, .PageSize = 2, .Min = 0, .Max = 0},
         {3, 15, 9, 35},
         {0, 213, 12, 225}},
        // Shorter than the slider: the slider stays at the track's start instead of moving back.
        {"track shorter than slider",
         {.Client = {0, 0, 12, 30}, .Position = 100},
         {3, 15, 9, 55},
         {0, 18, 12, 30}},
    };
    // Worked numbers: 189 track pixels less the 40-pixel slider leave 149 pixels of travel.
    // Position 50 gives 74.5, kept as 74, and Position 100 gives a top of 164. PageSize 50 gives
    // 94.5, kept as 94; PageSize 5 gives 9, which is raised to 20; CustomSize 30 replaces the page
    // share.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const FXScrollbarGeometry g = ScrollbarLayout(c.In);
        EXPECT_EQ(g.DrawRect, c.In.Client);
        EXPECT_EQ(g.SliderRect, c.Slider);
        EXPECT_EQ(g.Button2, c.Button2);
        EXPECT_EQ(g.SliderLength,
                  c.Slider.Width() > c.Slider.Height() ? c.Slider.Width() : c.Slider.Height());
    }
    const FXScrollbarGeometry g = ScrollbarLayout({bar});
    EXPECT_EQ(g.Button1, (TRect{0, 0, 12, 12}));
    EXPECT_EQ(g.Roundness, 6);
    EXPECT_EQ(g.SliderSize, 3);
}

TEST(ScrollbarRules, ZeroAndNegativeSizesStayFinite) {
    // {10, 10, 0, 0} is an inside-out box. For every client here, with or without buttons, the
    // slider keeps its 20-pixel floor and the roundness stays non-negative.
    for (const TRect client : {TRect{}, TRect{0, 0, 12, 0}, TRect{0, 0, 0, 225}, TRect{10, 10, 0, 0}}) {
        for (const bool buttons : {true, false}) {
            const FXScrollbarGeometry g =
                ScrollbarLayout({.Client = client, .EnableButtons = buttons, .PageSize = 10, .Position = 60});
            EXPECT_GE(g.SliderLength, 20);
            EXPECT_GE(g.Roundness, 0);
        }
    }
}

TEST(ScrollbarRules, MinimisedSliderKeepsToOneSide) {
    const TRect slider{3, 15, 9, 55};
    // Of the 3..9 span, false keeps the part from 6 on and true keeps the part up to 6. The extent
    // along the track is unchanged.
    EXPECT_EQ(MinimisedSlider(slider, 3, FXOrientation::Vertical, false), (TRect{6, 15, 9, 55}));
    EXPECT_EQ(MinimisedSlider(slider, 3, FXOrientation::Vertical, true), (TRect{3, 15, 6, 55}));
    const TRect horizontal{15, 3, 55, 9};
    EXPECT_EQ(MinimisedSlider(horizontal, 3, FXOrientation::Horizontal, false), (TRect{15, 6, 55, 9}));
    EXPECT_EQ(MinimisedSlider(horizontal, 3, FXOrientation::Horizontal, true), (TRect{15, 3, 55, 6}));
}

TEST(ScrollbarRules, ButtonArrowsPointOutward) {
    using A = std::array<FXPoint, 3>;
    // The tip sits on the centre line and the base lies away from the track, so each arrow points
    // outward. With the fourth argument true, the triangle shrinks by one pixel on each side.
    EXPECT_EQ(ButtonArrow({0, 0, 12, 12}, FXOrientation::Vertical, true, false, 3),
              (A{{{6, 5}, {10, 10}, {2, 10}}}));
    EXPECT_EQ(ButtonArrow({0, 0, 12, 12}, FXOrientation::Vertical, true, true, 3),
              (A{{{6, 6}, {9, 9}, {3, 9}}}));
    EXPECT_EQ(ButtonArrow({0, 213, 12, 225}, FXOrientation::Vertical, false, false, 3),
              (A{{{6, 220}, {2, 215}, {10, 215}}}));
    EXPECT_EQ(ButtonArrow({0, 0, 12, 12}, FXOrientation::Horizontal, true, false, 3),
              (A{{{5, 6}, {10, 2}, {10, 10}}}));
    EXPECT_EQ(ButtonArrow({213, 0, 225, 12}, FXOrientation::Horizontal, false, false, 3),
              (A{{{220, 6}, {215, 10}, {215, 2}}}));
}

TEST(ScrollbarRules, DragCentresTheSlider) {
    struct Case {
        int X, Length, Slider;
        std::int64_t Min, Max;
        std::optional<std::int64_t> Position;
    };
    const Case cases[] = {
        {20, 225, 40, 0, 100, 0},           // slider centred at the start
        {205, 225, 40, 0, 100, 100},        // and at the end
        {112, 225, 40, 0, 100, 50},         // 49.7 rounds up
        {70, 140, 40, 0, 1, 0},             // 0.5 rounds to even
        {70, 140, 40, 0, 3, 2},             // 1.5 rounds to even
        {70, 140, 40, 10, 13, 12},          // from Min
        {0, 225, 40, 0, 100, -11},          // beyond the ends (the Position write clamps)
        {70, 40, 40, 0, 100, std::nullopt}, // no room to move
        {70, 30, 40, 0, 100, std::nullopt},
        {70, 225, 40, 5, 5, std::nullopt}, // empty range
    };
    // The slider is centred on X: (X - Slider / 2) / (Length - Slider) is the share of Max - Min.
    // So X = 112 gives 92 / 185 * 100 = 49.7, which becomes 50, and Min 10 with Max 13 gives 10 +
    // 1.5, which becomes 12. No room to move, or an empty range, gives no value.
    for (const Case& c : cases)
        EXPECT_EQ(DragPosition(c.X, c.Length, c.Slider, c.Min, c.Max), c.Position) << c.X << " " << c.Length;
}
