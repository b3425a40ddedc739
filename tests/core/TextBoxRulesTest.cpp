/*
 * Checks the text box rules: turning the box options into drawing flags, the size an auto-sized
 * box takes for each alignment, and the square icon view rectangle placed inside a drawing
 * rectangle.
 */
#include "toolkit/TextBoxRules.h"

#include <gtest/gtest.h>

using namespace lumo;
using types::FXLayout;

TEST(TextBoxRules, FlagsFromOptions) {
    FXTextBoxOptions o;
    EXPECT_EQ(TextBoxFlags(o), (FXTextFlags{FXTextFlag::Left, FXTextFlag::VerticalCenter}));
    o.WordWrap = true;
    o.Elipsis = true;
    o.ShowAccelChar = true;
    o.LayoutHorizontal = FXLayout::Ending;
    o.LayoutVertical = FXLayout::Beginning;
    // Word wrap brings NoClip with it, Elipsis maps to TrimCutoff, and the Ending and Beginning
    // layouts map to Right and Top.
    EXPECT_EQ(TextBoxFlags(o), (FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::NoClip, FXTextFlag::TrimCutoff,
                                            FXTextFlag::ShowAccelChar, FXTextFlag::Right, FXTextFlag::Top}));
    o = {};
    o.LayoutHorizontal = FXLayout::Center;
    o.LayoutVertical = FXLayout::Ending;
    EXPECT_EQ(TextBoxFlags(o), (FXTextFlags{FXTextFlag::Center, FXTextFlag::Bottom}));
}

TEST(TextBoxRules, AutoSizeKeepsTheAlignedSide) {
    struct Case {
        const char* Name;
        ui::TAlign Align;
        FXSize Expected;
    };
    const FXSize current{180, 30}, text{300, 60}, chrome{10, 4};
    const Case cases[] = {
        {"none", ui::TAlign::alNone, {310, 64}},     {"top: only the height", ui::TAlign::alTop, {180, 64}},
        {"bottom", ui::TAlign::alBottom, {180, 64}}, {"left: only the width", ui::TAlign::alLeft, {310, 30}},
        {"right", ui::TAlign::alRight, {310, 30}},   {"client: unchanged", ui::TAlign::alClient, {180, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The wanted size is text plus chrome, 310 by 64. Top and bottom alignment take only its
        // height, left and right only its width, and client alignment keeps the current size.
        EXPECT_EQ(AutoSizeFor(c.Align, current, text, chrome), c.Expected);
    }
}

TEST(TextBoxRules, IconViewSquare) {
    struct Case {
        const char* Name;
        ui::TRect Draw;
        double Scale;
        FXLayout Horizontal, Vertical;
        ui::TRect Expected;
    };
    const Case cases[] = {
        {"45 x 50 centred", {0, 0, 45, 50}, 1.0, FXLayout::Center, FXLayout::Center, {0, 2, 45, 47}},
        {"60 x 60 at half", {0, 0, 60, 60}, 0.5, FXLayout::Center, FXLayout::Center, {15, 15, 45, 45}},
        {"wide, at the end", {0, 0, 100, 40}, 1.0, FXLayout::Ending, FXLayout::Beginning, {60, 0, 100, 40}},
        {"zero size", {0, 0, 0, 0}, 1.0, FXLayout::Center, FXLayout::Center, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The square's side is the shorter side times the scale, and the layouts then place it. 45
        // x 50 leaves 5 pixels, and centring puts 2 of them above; 60 at half scale gives 30, with
        // 15 on each side.
        EXPECT_EQ(IconViewRect(c.Draw, c.Scale, c.Horizontal, c.Vertical), c.Expected);
    }
}
