/*
 * Tests the check box helpers: the order of states a click goes through, when the check mark
 * animates and how fast, the colours of the box, where the box, icon and text go, and the strokes
 * of the check mark and the grayed dash.
 */
#include "toolkit/CheckBoxRules.h"

#include <gtest/gtest.h>

using namespace lumo;

// With the grayed state allowed, clicks cycle from Unchecked to Checked to Grayed and back to
// Unchecked. Without it, a click toggles, and Grayed goes to Unchecked. IsChecked counts Grayed as
// checked.
TEST(CheckBoxRules, ClicksCycleThroughTheStates) {
    FXCheckBoxState state = FXCheckBoxState::Unchecked;
    const FXCheckBoxState withGrayed[] = {FXCheckBoxState::Checked, FXCheckBoxState::Grayed,
                                          FXCheckBoxState::Unchecked, FXCheckBoxState::Checked};
    for (const FXCheckBoxState expected : withGrayed) {
        state = NextCheckBoxState(state, true);
        EXPECT_EQ(state, expected);
    }
    EXPECT_EQ(NextCheckBoxState(FXCheckBoxState::Checked, false), FXCheckBoxState::Unchecked);
    EXPECT_EQ(NextCheckBoxState(FXCheckBoxState::Unchecked, false), FXCheckBoxState::Checked);
    EXPECT_EQ(NextCheckBoxState(FXCheckBoxState::Grayed, false), FXCheckBoxState::Unchecked);
    EXPECT_TRUE(IsChecked(FXCheckBoxState::Grayed));
    EXPECT_TRUE(IsChecked(FXCheckBoxState::Checked));
    EXPECT_FALSE(IsChecked(FXCheckBoxState::Unchecked));
}

// Only a change from Unchecked to Checked animates, and only while animation is on and nothing is
// loading.
TEST(CheckBoxRules, OnlyAUserOrProgramCheckAnimates) {
    struct Case {
        const char* Name;
        FXCheckBoxState From, To;
        bool Enabled, Loading, Animates;
    };
    const Case cases[] = {
        {"checked by the program", FXCheckBoxState::Unchecked, FXCheckBoxState::Checked, true, false, true},
        {"checked while loading", FXCheckBoxState::Unchecked, FXCheckBoxState::Checked, true, true, false},
        {"animation off", FXCheckBoxState::Unchecked, FXCheckBoxState::Checked, false, false, false},
        {"unchecked", FXCheckBoxState::Checked, FXCheckBoxState::Unchecked, true, false, false},
        {"grayed to checked", FXCheckBoxState::Grayed, FXCheckBoxState::Checked, true, false, false},
        {"to grayed", FXCheckBoxState::Unchecked, FXCheckBoxState::Grayed, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AnimatesCheckMark(c.From, c.To, c.Enabled, c.Loading), c.Animates);
    }
    // From 0, the status reaches CheckMarkComplete in 20 ticks, and from 98 the next status is
    // held at 100.
    int status = 0, ticks = 0;
    while (status < CheckMarkComplete) {
        status = NextCheckMarkStatus(status);
        ++ticks;
    }
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(NextCheckMarkStatus(98), 100);
}

TEST(CheckBoxRules, GlyphColours) {
    // The second and third colours are the base made 0x19 lighter and 0x19 darker per channel,
    // held to 0 and 0xFF: 0xAA + 0x19 = 0xC3 and 0xFF - 0x19 = 0xE6. When disabled, the base is
    // 0x808080, which gives 0x999999 and 0x676767.
    EXPECT_EQ(CheckBoxGlyphColors(0xFFAA32, true), (FXGlyphStateColors{0xFFAA32, 0xFFC34B, 0xE69119}));
    EXPECT_EQ(CheckBoxGlyphColors(0xFFAA32, false), (FXGlyphStateColors{0x808080, 0x999999, 0x676767}));
}

// On the left, the text starts the spacing past the box area, 32 + 6 = 38, and an icon is fitted
// in between with its own spacing of 6. On top, the 20-pixel glyph is centred, (180 - 20) / 2 =
// 80, and the text starts 6 below it. At the bottom, the text ends 6 above the glyph, 10 - 6 = 4.
// Text beside the box starts at the beginning, and text above or below it is centred.
TEST(CheckBoxRules, LayoutPerSide) {
    struct Case {
        const char* Name;
        FXDrawLayout Layout;
        bool Icon;
        ui::TRect IconRect, TextRect, ImageRect;
        types::FXLayout Alignment;
    };
    // 180 x 30, box glyph 20 wide, spacing 6, icon 30.
    const Case cases[] = {
        {"left", FXDrawLayout::Left, false, {0, 0, 32, 30}, {38, 0, 180, 30}, {}, types::FXLayout::Beginning},
        {"left with icon",
         FXDrawLayout::Left,
         true,
         {0, 0, 32, 30},
         {74, 0, 180, 30},
         {38, 0, 68, 30},
         types::FXLayout::Beginning},
        {"right",
         FXDrawLayout::Right,
         false,
         {154, 0, 180, 30},
         {0, 0, 142, 30},
         {},
         types::FXLayout::Beginning},
        {"top", FXDrawLayout::Top, false, {80, 0, 100, 20}, {0, 26, 180, 30}, {}, types::FXLayout::Center},
        {"bottom",
         FXDrawLayout::Bottom,
         false,
         {80, 10, 100, 30},
         {0, 0, 180, 4},
         {},
         types::FXLayout::Center},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const FXCheckBoxLayout out = LayoutCheckBox({0, 0, 180, 30}, c.Layout, 20, 6, c.Icon, 30);
        EXPECT_EQ(out.IconRect, c.IconRect);
        EXPECT_EQ(out.TextRect, c.TextRect);
        if (c.Icon) {
            EXPECT_EQ(out.ImageRect, c.ImageRect);
        }
        EXPECT_EQ(out.TextAlignment, c.Alignment);
    }
}

// The status picks how much of the mark is drawn: 25 draws half of the first stroke, 50 the whole
// first stroke, and 100 adds the second stroke, which rises from the corner (14, 18) to (16 + 5,
// 15 - 4).
TEST(CheckBoxRules, CheckMarkGrowsStrokeByStroke) {
    // A 32 x 30 box becomes 32 x 32 one pixel higher: centre (16, 15).
    const ui::TRect icon{0, 0, 32, 30};
    FXCheckMark mark = CheckMarkStrokes(icon, 0);
    EXPECT_EQ(mark.Box, (ui::TRect{0, -1, 32, 31}));
    EXPECT_EQ(mark.StrokeCount, 0);

    mark = CheckMarkStrokes(icon, 25);
    ASSERT_EQ(mark.StrokeCount, 1);
    // (16 - 5, 15 - 1) to (16 - 2, 15 + 3), half of it.
    EXPECT_EQ(mark.Strokes[0].From, (FXPointF{11, 14}));
    EXPECT_EQ(mark.Strokes[0].To, (FXPointF{12.5, 16}));

    mark = CheckMarkStrokes(icon, 50);
    ASSERT_EQ(mark.StrokeCount, 1);
    EXPECT_EQ(mark.Strokes[0].To, (FXPointF{14, 18}));

    mark = CheckMarkStrokes(icon, 100);
    ASSERT_EQ(mark.StrokeCount, 2);
    EXPECT_EQ(mark.Strokes[0].To, (FXPointF{14, 18}));
    EXPECT_EQ(mark.Strokes[1].From, (FXPointF{14, 18}));
    EXPECT_EQ(mark.Strokes[1].To, (FXPointF{21, 11}));
}

// In a 30 by 30 box the dash is level at y = 15. A zero-size box stays empty and draws nothing,
// while the layout still gives the icon rect the full glyph width of 20.
TEST(CheckBoxRules, GrayedDashAndZeroSizeBox) {
    const FXStroke dash = GrayedDash({0, 0, 30, 30});
    EXPECT_EQ(dash.From, (FXPointF{9, 15}));
    EXPECT_EQ(dash.To, (FXPointF{20, 15}));

    const FXCheckMark empty = CheckMarkStrokes({0, 0, 0, 0}, 100);
    EXPECT_EQ(empty.Box, (ui::TRect{0, 0, 0, 0}));
    const FXCheckBoxLayout layout = LayoutCheckBox({0, 0, 0, 0}, FXDrawLayout::Top, 20, 6, true, 30);
    EXPECT_EQ(layout.IconRect.Width(), 20);
}
