/*
 * Tests the progress-bar arithmetic in lumo. FilledLength turns a percentage plus an animation
 * offset into filled pixels, and ValueAddAt gives that offset for each of ValueAnimationSteps
 * frames. LayoutProgress places the filled and track rectangles, and NextIntermediateStep advances
 * the indeterminate segment. The colour helpers pick a fill for each kind. AcceptProgressValue
 * decides whether a new value is taken at all; it refuses values outside 0 to 100 and repeats of
 * the current one.
 */
#include "toolkit/ProgressRules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumo;

TEST(ProgressRules, FilledWidths) {
    struct Case {
        const char* Name;
        int Value;
        double Add;
        int Length;
        int Expected;
    };
    // The expected widths are (Value + Add) percent of Length minus one, rounded to nearest. For
    // example, 33 * 422 / 100 = 139.26 gives 139, 67 * 422 / 100 = 282.74 gives 283, and a full
    // bar of 200 fills 199. A length of one or less fills nothing.
    const Case cases[] = {
        {"0 percent", 0, 0, 423, 0},
        {"33 percent of 423", 33, 0, 423, 139},
        {"67 percent of 423", 67, 0, 423, 283},
        {"50 percent of 200", 50, 0, 200, 100}, // 99.5 rounds to even
        {"100 percent", 100, 0, 200, 199},
        {"sliding: 67 shown as 33", 67, -34, 423, 139},
        {"zero length", 50, 0, 0, 0},
        {"one pixel", 100, 0, 1, 0},
        {"negative length", 50, 0, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FilledLength(c.Value, c.Add, c.Length), c.Expected);
    }
    EXPECT_FALSE(AcceptProgressValue(0, 101));
    EXPECT_FALSE(AcceptProgressValue(0, -1));
    EXPECT_FALSE(AcceptProgressValue(33, 33));
    EXPECT_TRUE(AcceptProgressValue(33, 67));
    EXPECT_TRUE(AcceptProgressValue(33, 100));
}

TEST(ProgressRules, SlideFrom33To67InTwentyFiveSteps) {
    // The offset range is the old value minus the new one, -34. The first frame draws like 33
    // percent, at 139 pixels, and the frames then climb to 283 without any step going back or
    // standing still.
    const double max = 33 - 67;
    std::vector<int> widths;
    for (int position = 0; position < ValueAnimationSteps; ++position)
        widths.push_back(FilledLength(67, ValueAddAt(position, max), 423));
    widths.push_back(FilledLength(67, 0, 423));
    ASSERT_EQ(widths.size(), 26u);
    EXPECT_EQ(widths.front(), 139);
    EXPECT_EQ(widths.back(), 283);
    for (size_t i = 1; i < widths.size(); ++i)
        EXPECT_GT(widths[i], widths[i - 1]) << i;
}

TEST(ProgressRules, LayoutHorizontalAndVertical) {
    FXProgressGeometry g;
    g.Value = 50;
    // On a bar 20 pixels high, the fill is 4 pixels tall (rows 8 to 12) and the track 2 pixels
    // (rows 9 to 11), centred across the bar. The vertical case mirrors this on the other axis.
    FXProgressLayout out = LayoutProgress({0, 0, 200, 20}, g);
    EXPECT_EQ(out.FilledRect, (ui::TRect{0, 8, 100, 12}));
    EXPECT_EQ(out.LineRect, (ui::TRect{0, 9, 200, 11}));

    g.Orientation = FXOrientation::Vertical;
    out = LayoutProgress({0, 0, 20, 200}, g);
    EXPECT_EQ(out.FilledRect, (ui::TRect{8, 0, 12, 100}));
    EXPECT_EQ(out.LineRect, (ui::TRect{9, 0, 11, 200}));

    g.Orientation = FXOrientation::Horizontal;
    g.Kind = FXProgressKind::Intermediate;
    // An intermediate segment is drawn at Offset with width InterSize and may start left of the
    // bar, here from -20 to 47.
    g.Offset = -20;
    g.InterSize = 67;
    out = LayoutProgress({0, 0, 200, 20}, g);
    EXPECT_EQ(out.FilledRect, (ui::TRect{-20, 8, 47, 12}));
}

TEST(ProgressRules, IntermediateSegmentOn300Pixels) {
    FXIntermediateState state;
    // From the default state, the first step on 300 pixels gives a 100-pixel segment at offset 10.
    // Each later step in phase 0 adds 10 until the segment runs past the end.
    state = NextIntermediateStep(state, 300);
    EXPECT_EQ(state, (FXIntermediateState{10, 100, 0}));
    int steps = 1;
    while (state.Phase == 0) {
        const int before = state.Offset;
        state = NextIntermediateStep(state, 300);
        ++steps;
        if (state.Phase == 0) {
            EXPECT_EQ(state.Offset - before, 10);
        }
    }
    EXPECT_EQ(steps, 30);
    // Past the end it re-enters from the left as a 137-pixel segment moving 15 per step.
    EXPECT_EQ(state, (FXIntermediateState{-137, 137, 1}));
    state = NextIntermediateStep(state, 300);
    EXPECT_EQ(state, (FXIntermediateState{-122, 137, 1}));
    while (state.Phase == 1)
        state = NextIntermediateStep(state, 300);
    EXPECT_EQ(state, (FXIntermediateState{-100, 100, 0}));
}

TEST(ProgressRules, ZeroLengthBarDoesNotDivideOrRunAway) {
    FXIntermediateState state;
    for (int i = 0; i < 4; ++i) {
        // A zero or negative length keeps the segment at zero size and zero offset instead of
        // dividing by the length.
        state = NextIntermediateStep(state, 0);
        EXPECT_EQ(state.InterSize, 0);
        EXPECT_EQ(state.Offset, 0);
    }
    state = NextIntermediateStep({}, -10);
    EXPECT_EQ(state.InterSize, 0);
    const FXProgressLayout out = LayoutProgress({0, 0, 0, 0}, FXProgressGeometry{});
    EXPECT_EQ(out.FilledRect.Width(), 0);
}

TEST(ProgressRules, ColoursOfEachKind) {
    const FXProgressOtherColors dark = DefaultProgressOtherColors(true);
    const FXProgressOtherColors light = DefaultProgressOtherColors(false);
    EXPECT_EQ(dark.BackGround, 0xA499FF);
    EXPECT_EQ(dark.ForeGround, 0x00E1FC);
    EXPECT_EQ(light.BackGround, 0x1C2BC4);
    EXPECT_EQ(light.ForeGround, 0x005D9D);
    EXPECT_EQ(DefaultProgressTrackColor(true), 0xFBFBFB);
    EXPECT_EQ(DefaultProgressTrackColor(false), 0x2B2B2B);
    // Normal and Intermediate fill with the colour passed in. Paused takes ForeGround and Error
    // takes BackGround from the other-colours set.
    EXPECT_EQ(ProgressFillColor(FXProgressKind::Normal, 0xD47800, dark), 0xD47800);
    EXPECT_EQ(ProgressFillColor(FXProgressKind::Intermediate, 0xD47800, dark), 0xD47800);
    EXPECT_EQ(ProgressFillColor(FXProgressKind::Paused, 0xD47800, dark), 0x00E1FC);
    EXPECT_EQ(ProgressFillColor(FXProgressKind::Error, 0xD47800, light), 0x1C2BC4);
}
