/*
 * Tests the button helpers: the colours of each kind in dark and light themes, the disabled look,
 * fading between states, the dropdown arrow's movement, where the caption, icon and indicator go,
 * the shape of each decoration, and when a toggle changes state.
 */
#include "toolkit/ButtonRules.h"

#include <gtest/gtest.h>

using namespace lumo;
using types::FXLayout;

namespace {

// The theme manager's resolved system colours, with its default accent.
FXButtonPalette DarkPalette() {
    return {0xD47800, 0x202020, 0xFFFFFF, 0x2B2B2B};
}
FXButtonPalette LightPalette() {
    return {0xD47800, 0xF3F3F3, 0x1B1B1A, 0xFBFBFB};
}

} // namespace

// Each look holds three background and three foreground colours, one per control state. In the
// dark theme the accent's second and third entries are 10 and 15 darker per channel, held at 0:
// 0xD4 - 0x0A = 0xCA and 0x78 - 0x0F = 0x69. In the light theme they are 10 and 15 lighter,
// 0xDE820A and 0xE3870F. Link and flat kinds have no border, and only Link shows the hand cursor.
TEST(ButtonRules, StateColoursOfEachKindInBothThemes) {
    struct Case {
        const char* Name;
        FXButtonKind Kind;
        bool Checked;
        bool Dark;
        FXButtonStateColors Expected;
        double Border;
        bool Hand;
    };
    const Case cases[] = {
        {"dark normal",
         FXButtonKind::Normal,
         false,
         true,
         {{0x262626, 0x303030, 0x212121}, {0xFFFFFF, 0xFFFFFF, 0xAAAAAA}},
         1.0,
         false},
        // 0xFBFBFB shifted 5 lighter clamps to white; pressed is the interior shifted 10 lighter.
        {"light normal",
         FXButtonKind::Normal,
         false,
         false,
         {{0xFFFFFF, 0xF5F5F5, 0xFFFFFF}, {0x1B1B1A, 0x1B1B1A, 0x747473}},
         1.0,
         false},
        {"dark dropdown as normal",
         FXButtonKind::Dropdown,
         false,
         true,
         {{0x262626, 0x303030, 0x212121}, {0xFFFFFF, 0xFFFFFF, 0xAAAAAA}},
         1.0,
         false},
        {"dark accent",
         FXButtonKind::Accent,
         false,
         true,
         {{0xD47800, 0xCA6E00, 0xC56900}, {0x202020, 0x202020, 0x664214}},
         1.0,
         false},
        {"light accent",
         FXButtonKind::Accent,
         false,
         false,
         {{0xD47800, 0xDE820A, 0xE3870F}, {0xF3F3F3, 0xF3F3F3, 0xE7C394}},
         1.0,
         false},
        {"dark toggle unchecked is normal",
         FXButtonKind::Toggle,
         false,
         true,
         {{0x262626, 0x303030, 0x212121}, {0xFFFFFF, 0xFFFFFF, 0xAAAAAA}},
         1.0,
         false},
        {"dark toggle checked is accent",
         FXButtonKind::Toggle,
         true,
         true,
         {{0xD47800, 0xCA6E00, 0xC56900}, {0x202020, 0x202020, 0x664214}},
         1.0,
         false},
        {"dark link",
         FXButtonKind::Link,
         false,
         true,
         {{0x202020, 0x2A2A2A, 0x1B1B1B}, {0xD47800, 0xD47800, 0xCA6E00}},
         0.0,
         true},
        {"dark flat",
         FXButtonKind::Flat,
         false,
         true,
         {{0x202020, 0x2A2A2A, 0x212121}, {0xFFFFFF, 0xFFFFFF, 0xA8A8A8}},
         0.0,
         false},
        {"light flat toggle unchecked is flat",
         FXButtonKind::FlatToggle,
         false,
         false,
         {{0xF3F3F3, 0xE9E9E9, 0xFFFFFF}, {0x1B1B1A, 0x1B1B1A, 0x6F6F6F}},
         0.0,
         false},
    };
    // The palette passed in follows the case's theme, so dark and light cases differ only in the
    // colours they start from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const FXButtonLook look =
            ButtonLook(c.Kind, c.Checked, c.Dark, c.Dark ? DarkPalette() : LightPalette());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(look.Colors.Background[i], c.Expected.Background[i]) << "background " << i;
            EXPECT_EQ(look.Colors.Foreground[i], c.Expected.Foreground[i]) << "foreground " << i;
        }
        EXPECT_EQ(look.BorderWidth, c.Border);
        EXPECT_EQ(look.HandCursor, c.Hand);
    }
}

// Disabling greys the accent by averaging its three channels. The background and foreground that
// follow from it must both be grey.
TEST(ButtonRules, DisabledAccentButtonIsGrey) {
    FXButtonLook look = ButtonLook(FXButtonKind::Accent, false, true, DarkPalette());
    ApplyDisabledLook(look);
    // 0xD47800: (0 + 120 + 212) / 3 = 110 per channel.
    EXPECT_EQ(look.DrawAccent, 0x6E6E6E);
    EXPECT_EQ(look.Colors.Background[0], 0x6E6E6E);
    // The resting foreground (the dark background) drawn 100/255 of the way from the grey fill.
    EXPECT_EQ(look.Colors.Foreground[0], ColorBlend(0x6E6E6E, 0x202020, 100));
    for (TColor c : {look.Colors.Background[0], look.Colors.Foreground[0]})
        EXPECT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c));
}

// When not fading, FadeColor returns the target colour. When fading, it blends from the old colour
// by position / 255, so 100 from black to white gives 0x64 per channel, 0 keeps the old colour and
// 255 reaches the new one. FadePosition maps 0 to 1 onto 0 to 255, cutting 127.5 down to 127.
TEST(ButtonRules, FadeBlendsFromThePreviousState) {
    EXPECT_EQ(FadeColor(0x000000, 0xFFFFFF, false, 100), 0xFFFFFF);
    EXPECT_EQ(FadeColor(0x000000, 0xFFFFFF, true, 100), 0x646464);
    EXPECT_EQ(FadeColor(0x262626, 0x303030, true, 0), 0x262626);
    EXPECT_EQ(FadeColor(0x262626, 0x303030, true, 255), 0x303030);
    EXPECT_EQ(FadePosition(0.0), 0);
    EXPECT_EQ(FadePosition(0.5), 127);
    EXPECT_EQ(FadePosition(1.0), 255);
}

// The arrow sinks by the rounded 2.625, that is 3 pixels, as progress moves into Press, and rises
// back as progress moves out of Press. A change between states that does not involve Press does
// not move it.
TEST(ButtonRules, DropdownArrowSinksAndRises) {
    // 21-pixel text: M = 2.625.
    EXPECT_EQ(ArrowOffset(FXControlState::Hover, FXControlState::Press, 1.0, 21), 3);
    EXPECT_EQ(ArrowOffset(FXControlState::Hover, FXControlState::Press, 0.0, 21), 0);
    EXPECT_EQ(ArrowOffset(FXControlState::Press, FXControlState::Hover, 0.0, 21), 3);
    EXPECT_EQ(ArrowOffset(FXControlState::Press, FXControlState::Hover, 1.0, 21), 0);
    EXPECT_EQ(ArrowOffset(FXControlState::None, FXControlState::Hover, 0.5, 21), 0);
}

// Without an icon, the caption sits 8 pixels inside each edge, 140 - 8 = 132 and 35 - 8 = 27, and
// the text fills it.
TEST(ButtonRules, LayoutWithoutIcon) {
    FXButtonLayoutInput in;
    in.MainRect = {0, 0, 140, 35};
    in.TextHeight = 21;
    in.TextWidth = 60;
    const FXButtonLayout out = LayoutButton(in);
    // Line width 3 + margin 0 + 5.
    EXPECT_EQ(out.CaptionRect, (ui::TRect{8, 8, 132, 27}));
    EXPECT_EQ(out.TheTextRect, out.CaptionRect);
    EXPECT_EQ(out.TextFlags,
              (FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter, FXTextFlag::Center}));
}

TEST(ButtonRules, DropdownIndicator) {
    // The indicator is as wide as the text height, but never narrower than 30.
    EXPECT_EQ(DropdownIndicatorWidth(21), 30);
    EXPECT_EQ(DropdownIndicatorWidth(30), 30);
    EXPECT_EQ(DropdownIndicatorWidth(31), 31);
    EXPECT_EQ(DropdownIndicatorWidth(40), 40);

    FXButtonLayoutInput in;
    in.MainRect = {0, 0, 140, 35};
    in.Kind = FXButtonKind::Dropdown;
    in.TextHeight = 21;
    const FXButtonLayout out = LayoutButton(in);
    // The indicator takes the right 30 pixels of the caption, 132 - 30 = 102, and the caption then
    // ends 5 pixels before it, at 97.
    EXPECT_EQ(out.IndicatorRect, (ui::TRect{102, 8, 132, 27}));
    EXPECT_EQ(out.IndicatorRect.Width(), 30);
    EXPECT_EQ(out.CaptionRect.Right, 97);
}

// The icon and the text form one block with 5 pixels between them, 25 + 5 + 80 = 110 wide. Across
// the caption's 34-pixel height, the icon goes to the top (8), the middle (8 + 9 / 2, cut to 12)
// or the bottom (42 - 25 = 17). The text rect always takes the caption's full height, and only its
// vertical flag follows the alignment.
TEST(ButtonRules, IconBesideText) {
    struct Case {
        const char* Name;
        FXDrawLayout ImageLayout;
        FXLayout Horizontal;
        FXLayout Vertical;
        int TextWidth;
        ui::TRect Image;
        ui::TRect Text;
        FXTextFlag VerticalFlag;
    };
    // Caption (8, 8, 192, 42): 184 x 34; icon Round(20 * 1.25) = 25.
    const Case cases[] = {
        {"left, centred",
         FXDrawLayout::Left,
         FXLayout::Center,
         FXLayout::Center,
         80,
         {48, 12, 73, 37},
         {78, 8, 158, 42},
         FXTextFlag::VerticalCenter},
        {"right, centred",
         FXDrawLayout::Right,
         FXLayout::Center,
         FXLayout::Center,
         80,
         {133, 12, 158, 37},
         {48, 8, 128, 42},
         FXTextFlag::VerticalCenter},
        {"left, beginning, top",
         FXDrawLayout::Left,
         FXLayout::Beginning,
         FXLayout::Beginning,
         80,
         {8, 8, 33, 33},
         {38, 8, 118, 42},
         FXTextFlag::Top},
        {"left, ending, bottom",
         FXDrawLayout::Left,
         FXLayout::Ending,
         FXLayout::Ending,
         80,
         {87, 17, 112, 42},
         {117, 8, 197, 42},
         FXTextFlag::Bottom},
        // Too wide: the block starts at the left and the text is cut to the caption minus the icon.
        {"too wide",
         FXDrawLayout::Left,
         FXLayout::Center,
         FXLayout::Center,
         400,
         {8, 12, 33, 37},
         {38, 8, 197, 42},
         FXTextFlag::VerticalCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FXButtonLayoutInput in;
        in.MainRect = {0, 0, 200, 50};
        in.TextHeight = 20;
        in.TextWidth = c.TextWidth;
        in.HasIcon = true;
        in.ImageLayout = c.ImageLayout;
        in.LayoutHorizontal = c.Horizontal;
        in.LayoutVertical = c.Vertical;
        const FXButtonLayout out = LayoutButton(in);
        EXPECT_EQ(out.ImageRect, c.Image);
        EXPECT_EQ(out.TheTextRect, c.Text);
        EXPECT_EQ(out.TextFlags, (FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::Left, c.VerticalFlag}));
    }
}

// Without WordWrap the flags keep only the vertical and horizontal parts. The 25-pixel icon is
// centred across the 84-pixel caption, 8 + 59 / 2, cut to 37, and the text starts 5 pixels below
// it, at 52 + 5 = 57.
TEST(ButtonRules, IconAboveText) {
    FXButtonLayoutInput in;
    in.MainRect = {0, 0, 100, 120};
    in.TextHeight = 20;
    in.TextWidth = 150; // two lines in an 84-pixel caption
    in.HasIcon = true;
    in.WordWrap = false;
    in.ImageLayout = FXDrawLayout::Top;
    FXButtonLayout out = LayoutButton(in);
    // Caption (8, 8, 92, 112); block 25 + 40 centred: top 8 + (104 - 65) / 2 = 27.
    EXPECT_EQ(out.ImageRect, (ui::TRect{37, 27, 62, 52}));
    EXPECT_EQ(out.TheTextRect, (ui::TRect{8, 57, 92, 97}));
    EXPECT_EQ(out.TextFlags, (FXTextFlags{FXTextFlag::Top, FXTextFlag::Center}));

    // Below the text the order turns round: the text comes first, at 27 to 67, and the icon
    // follows 5 pixels lower. With Ending, the icon moves to the caption's right edge.
    in.ImageLayout = FXDrawLayout::Bottom;
    in.LayoutHorizontal = FXLayout::Ending;
    out = LayoutButton(in);
    EXPECT_EQ(out.TheTextRect, (ui::TRect{8, 27, 92, 67}));
    EXPECT_EQ(out.ImageRect, (ui::TRect{67, 72, 92, 97}));
    EXPECT_EQ(out.TextFlags, (FXTextFlags{FXTextFlag::Bottom, FXTextFlag::Right}));
}

// A zero-size dropdown with an icon must still lay out in every icon position without dividing by
// zero, and the caption ends up with no width.
TEST(ButtonRules, ZeroSizeButtonsLayOutWithoutDividing) {
    for (const FXDrawLayout layout :
         {FXDrawLayout::Left, FXDrawLayout::Top, FXDrawLayout::Right, FXDrawLayout::Bottom}) {
        FXButtonLayoutInput in;
        in.MainRect = {0, 0, 0, 0};
        in.TextHeight = 20;
        in.TextWidth = 50;
        in.HasIcon = true;
        in.ImageLayout = layout;
        in.Kind = FXButtonKind::Dropdown;
        const FXButtonLayout out = LayoutButton(in);
        EXPECT_LE(out.CaptionRect.Width(), 0);
    }
}

// With a border, the shape is inset by the border width and narrowed by twice that width (140 - 2
// = 138). Without one, it only loses a pixel at the right and bottom. An underline fills the rect,
// without a pen, ending the line width above the bottom (34 - 3 = 31). An outline is inset by the
// line width and drawn with a pen of that width.
TEST(ButtonRules, ShapeOfEachDecoration) {
    const ui::TRect draw{0, 0, 140, 35};
    FXButtonShape shape = ButtonShape(draw, FXDetailType::None, 1.0, 3.0);
    EXPECT_EQ(shape.Rect, (ui::TRect{1, 1, 138, 33}));
    EXPECT_EQ(shape.PenWidth, 1.0);
    shape = ButtonShape(draw, FXDetailType::None, 0.0, 3.0);
    EXPECT_EQ(shape.Rect, (ui::TRect{0, 0, 139, 34}));
    EXPECT_EQ(shape.PenWidth, 0.0);
    shape = ButtonShape(draw, FXDetailType::Underline, 1.0, 3.0);
    EXPECT_TRUE(shape.UnderlineFill);
    EXPECT_EQ(shape.Rect, (ui::TRect{0, 0, 139, 31}));
    EXPECT_EQ(shape.PenWidth, 0.0);
    shape = ButtonShape(draw, FXDetailType::Outline, 1.0, 3.0);
    EXPECT_EQ(shape.Rect, (ui::TRect{3, 3, 136, 31}));
    EXPECT_EQ(shape.PenWidth, 3.0);
}

// When the second argument is not zero the result is true whatever the state. When it is zero the
// state flips. Key codes 13 and 32 count as presses, but 9 does not.
TEST(ButtonRules, AutoStateToggle) {
    EXPECT_TRUE(StateAfterAutoToggle(false, 1000));
    EXPECT_TRUE(StateAfterAutoToggle(true, 1000));
    EXPECT_TRUE(StateAfterAutoToggle(false, 0));
    EXPECT_FALSE(StateAfterAutoToggle(true, 0));
    EXPECT_TRUE(IsPressKey(13));
    EXPECT_TRUE(IsPressKey(32));
    EXPECT_FALSE(IsPressKey(9));
}
