/*
 * Checks rules applied to forms: title bar colours derived from a background and a foreground,
 * centring a dialog over its parent, and a default minimum size.
 */
#include "toolkit/FormRules.h"

#include <gtest/gtest.h>

using namespace lumo;

// In the dark case the inactive foreground 0xE1E1E1 is each channel of 0xFFFFFF less 30. The light
// case states its inactive foreground as ColorShift of the foreground by 30.
TEST(FormRules, TitleBarColoursInBothThemes) {
    const FXTitleBarColors dark = TitleBarColors(0x202020, 0xFFFFFF);
    EXPECT_EQ(dark.Background, 0x202020);
    EXPECT_EQ(dark.ButtonInactiveBackground, 0x202020);
    EXPECT_EQ(dark.ButtonHoverBackground, 0x111111);
    EXPECT_EQ(dark.ButtonPressedBackground, 0x3E3E3E);
    EXPECT_EQ(dark.InactiveForeground, 0xE1E1E1);
    EXPECT_EQ(dark.ButtonPressedForeground, 0xE1E1E1);
    EXPECT_EQ(dark.ButtonHoverForeground, 0xF0F0F0);
    EXPECT_EQ(dark.Foreground, 0xFFFFFF);

    const FXTitleBarColors light = TitleBarColors(0xF3F3F3, 0x1B1B1A);
    EXPECT_EQ(light.ButtonHoverBackground, 0xFFFFFF);
    EXPECT_EQ(light.ButtonPressedBackground, 0xD5D5D5);
    EXPECT_EQ(light.InactiveForeground, ColorShift(0x1B1B1A, 30));
}

// Odd remainders truncate: (801 - 400) / 2 = 200 and (600 - 201) / 2 = 199. ParentFollowing undoes
// CenterOver, so centring over the moved parent returns the dragged rectangle.
TEST(FormRules, DialogCentresOnItsParentAndTheParentFollows) {
    const ui::TRect parent = ui::Bounds(100, 50, 801, 600);
    const ui::TRect dialog = CenterOver(parent, 400, 201);
    EXPECT_EQ(dialog, ui::Bounds(100 + 200, 50 + 199, 400, 201));
    // Dragged by (37, -12): the parent moves by the same amount, its size unchanged.
    const ui::TRect dragged = ui::Bounds(dialog.Left + 37, dialog.Top - 12, 400, 201);
    EXPECT_EQ(ParentFollowing(dragged, parent), ui::Bounds(137, 38, 801, 600));
    EXPECT_EQ(CenterOver(ParentFollowing(dragged, parent), 400, 201), dragged);
    // A dialog larger than its parent still centres (negative halves truncate toward zero).
    EXPECT_EQ(CenterOver(ui::Bounds(0, 0, 100, 100), 301, 100), ui::Bounds(-100, 0, 301, 100));
}

// The 500x325 default is filled in only when all four fields are zero; any non-zero field leaves
// the constraints as given.
TEST(FormRules, DefaultMinimumSizeOnlyWithoutConstraints) {
    EXPECT_EQ(DefaultFormConstraints({}), (FXSizeConstraints{500, 325, 0, 0}));
    EXPECT_EQ(DefaultFormConstraints({0, 0, 900, 0}), (FXSizeConstraints{0, 0, 900, 0}));
    EXPECT_EQ(DefaultFormConstraints({200, 0, 0, 0}), (FXSizeConstraints{200, 0, 0, 0}));
}
