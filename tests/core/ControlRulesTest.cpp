/*
 * Tests side values, such as margins made of per-side, horizontal, vertical and all-around parts,
 * together with their change callback, scaling and copying. It also tests control rules: opacity
 * combined through parent chains and turned into a byte, which keys the focus flags catch, the
 * focus rectangle, centring, and fitting an icon font to a box through a glyph-measure callback.
 */
#include "toolkit/ControlRules.h"
#include "toolkit/FXSideValues.h"

#include <gtest/gtest.h>

using namespace lumo;

TEST(SideValues, AbsoluteSidesAndRectangles) {
    FXSideValues margins;
    margins.SetAround(10);
    margins.SetHorizontal(20);
    // Align margins: 30 left and right, 10 top and bottom.
    EXPECT_EQ(margins.AbsoluteLeft(), 30);
    EXPECT_EQ(margins.AbsoluteRight(), 30);
    EXPECT_EQ(margins.AbsoluteTop(), 10);
    EXPECT_EQ(margins.AbsoluteBottom(), 10);
    margins.SetLeft(1);
    margins.SetBottom(2);
    EXPECT_EQ(margins.AbsoluteHorizontal(), 1 + 0 + 20 + 10); // shared parts once
    // Vertical: top 0 + bottom 2 + vertical 0 + around 10 = 12.
    EXPECT_EQ(margins.AbsoluteVertical(), 0 + 2 + 0 + 10);

    FXSideValues inner;
    inner.SetAround(5);
    const ui::TRect control{0, 0, 100, 40};
    // Inflate moves each edge inwards by its side value and Expand moves it outwards.
    EXPECT_EQ(inner.RectangleInflate(control), (ui::TRect{5, 5, 95, 35}));
    EXPECT_EQ(inner.RectangleExpand(control), (ui::TRect{-5, -5, 105, 45}));
}

TEST(SideValues, ChangesAreReportedOnce) {
    FXSideValues values;
    int changes = 0;
    values.OnChange = [&] { ++changes; };
    values.SetTop(3);
    values.SetTop(3);
    // The second SetTop stores an equal value, so OnChange fires only once.
    EXPECT_EQ(changes, 1);

    values.SetLeft(1);
    values.SetRight(5);
    changes = 0;
    values.ScaleChanged(1.5f); // truncates: 1 -> 1, 3 -> 4, 5 -> 7
    // A rescale fires one OnChange for all sides, not one per side; 3 * 1.5 = 4.5 truncates to 4
    // and 5 * 1.5 = 7.5 to 7.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(values.Left(), 1);
    EXPECT_EQ(values.Top(), 4);
    EXPECT_EQ(values.Right(), 7);
    EXPECT_EQ(values.Bottom(), 0);

    FXSideValues copy;
    int copyChanges = 0;
    copy.OnChange = [&] { ++copyChanges; };
    copy.Assign(values);
    EXPECT_EQ(copyChanges, 1);
    EXPECT_EQ(copy.Right(), 7);
    copy.Assign(values);
    // Assigning equal values again does not fire.
    EXPECT_EQ(copyChanges, 1);
}

TEST(ControlRules, OpacityThroughParents) {
    struct Case {
        const char* Name;
        int Opacity;
        std::vector<FXParentOpacity> Parents;
        int Byte;
    } cases[] = {
        {"alone", 100, {}, 255},
        {"half in a transparent half", 50, {{50, true}}, 64},
        {"opaque parent stops the chain", 100, {{50, false}, {10, true}}, 128},
        {"transparent parents multiply", 100, {{50, true}, {50, true}, {100, false}}, 64},
        {"invisible", 0, {{100, true}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each parent's opacity is multiplied in until a parent whose flag is false, which is the
        // last one applied. The byte is percent * 255 / 100, rounded: 25% gives 63.75, which
        // becomes 64, and 50% gives 127.5, which becomes 128.
        EXPECT_EQ(OpacityByte(EffectiveOpacity(c.Opacity, c.Parents)), c.Byte);
    }
    // Byte values are clamped to 0..255; only percentages 0..100 are accepted.
    EXPECT_EQ(OpacityByte(150), 255);
    EXPECT_EQ(OpacityByte(-3), 0);
    EXPECT_TRUE(AcceptOpacity(0));
    EXPECT_TRUE(AcceptOpacity(100));
    EXPECT_FALSE(AcceptOpacity(101));
    EXPECT_FALSE(AcceptOpacity(-1));
}

TEST(ControlRules, FocusFlagsAndGeometry) {
    FXFocusFlags flags;
    flags.CatchLeft = true;
    // With only CatchLeft set, one key code is caught and the other three are not.
    EXPECT_TRUE(CatchesKey(flags, 37));
    EXPECT_FALSE(CatchesKey(flags, 39));
    EXPECT_FALSE(CatchesKey(flags, 9));
    EXPECT_FALSE(CatchesKey(flags, 13));
    EXPECT_EQ(FocusRect({2, 2, 50, 30}), (ui::TRect{2, 2, 48, 28}));
    // The origin is (outer - inner) / 2 with integer division: (734 - 100) / 2 = 317 and (461 -
    // 51) / 2 = 205. A zero outer size gives a negative origin.
    EXPECT_EQ(CenterIn(734, 461, 100, 51), ui::Bounds(317, 205, 100, 51));
    EXPECT_EQ(CenterIn(0, 0, 10, 10), ui::Bounds(-5, -5, 10, 10));
}

TEST(ControlRules, IconFontHeight) {
    // Glyph extent follows the font height: square, as tall as the font.
    const FXMeasureGlyph square = [](std::wstring_view, int h) { return FXGlyphExtent{h, h}; };
    EXPECT_EQ(FitIconFontHeight(L"\uE73E", 24, 30, square), 24); // grows to the box's narrow side
    EXPECT_EQ(FitIconFontHeight(L"\uE73E", 6, 30, square), 6);   // shrinks from 10
    EXPECT_EQ(FitIconFontHeight(L"\uE73E", 0, 0, square), 1);    // zero box: never below 1
    EXPECT_EQ(FitIconFontHeight(L"", 24, 24, square), std::nullopt);

    // Only the first glyph is measured.
    std::wstring measured;
    const FXMeasureGlyph record = [&](std::wstring_view g, int h) {
        measured = g;
        return FXGlyphExtent{h, h};
    };
    (void)FitIconFontHeight(L"\uEA3A\uE73E", 20, 20, record);
    // Only the first code unit of the text is passed to the measurer.
    EXPECT_EQ(measured, L"\uEA3A");

    // A glyph the font cannot measure stops growing at the box.
    const FXMeasureGlyph nothing = [](std::wstring_view, int) { return FXGlyphExtent{}; };
    // When the measurer reports no extent, the result is 41, one past the larger argument.
    EXPECT_EQ(FitIconFontHeight(L"\uE73E", 40, 20, nothing), 41);
}
