/*
 * Exercises the check box control through its public calls and through mouse messages sent
 * straight to its window. Each test builds a fresh form fixture and puts one box on it with
 * MakeCheckBox. The tests then check state cycling, change events, the check-mark animation, glyph
 * colours, scaling and a zero-size layout. Animation checks pump the message loop with PumpUntil
 * until the status reaches 100 or five seconds pass.
 */
#include "toolkit/Lumo.CheckBox.h"
#include "tests/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace lumo;
using controlstest::FormFixture;
using uitest::PumpUntil;

namespace {

// Passes the form as both owner and parent. SetBounds takes left, top, width and height, so the
// mouse point (12, 12) lies inside the box and x = 500 lies beyond its 220 pixel width.
FXCheckBox* MakeCheckBox(ui::TForm& form) {
    auto* box = new FXCheckBox(&form);
    box->SetBounds(20, 20, 220, 30);
    box->SetParent(&form);
    return box;
}

} // namespace

// With grayed allowed, three clicks from Unchecked step through Checked, Grayed and back to
// Unchecked. Each click fires OnChange and OnChangeValue once.
TEST(CheckBox, ClicksCycleWithGrayed) {
    FormFixture f;
    FXCheckBox* box = MakeCheckBox(f.Form);
    box->SetAllowGrayed(true);
    int changes = 0, values = 0;
    box->OnChange = [&] { ++changes; };
    box->OnChangeValue = [&] { ++values; };
    std::vector<FXCheckBoxState> seen;
    for (int i = 0; i < 3; ++i) {
        box->Click();
        seen.push_back(box->State());
    }
    EXPECT_EQ(seen, (std::vector<FXCheckBoxState>{FXCheckBoxState::Checked, FXCheckBoxState::Grayed,
                                                  FXCheckBoxState::Unchecked}));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(values, 3);

    // Grayed counts as checked, and turning grayed off drops a grayed box to Unchecked.
    box->SetState(FXCheckBoxState::Grayed);
    EXPECT_TRUE(box->Checked());
    box->SetAllowGrayed(false);
    EXPECT_EQ(box->State(), FXCheckBoxState::Unchecked);

    // A disabled box ignores Click, so the state stays Unchecked.
    box->SetEnabled(false);
    box->Click();
    EXPECT_EQ(box->State(), FXCheckBoxState::Unchecked);
}

// Move, press and release at one inside point give Hover, then Press, then exactly one click that
// checks the box.
TEST(CheckBox, MouseClickToggles) {
    FormFixture f;
    FXCheckBox* box = MakeCheckBox(f.Form);
    int changes = 0;
    box->OnChange = [&] { ++changes; };
    const HWND window = box->Handle();
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(12, 12));
    EXPECT_EQ(box->InteractionState(), FXControlState::Hover);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
    EXPECT_EQ(box->InteractionState(), FXControlState::Press);
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(12, 12));
    EXPECT_EQ(box->State(), FXCheckBoxState::Checked);
    EXPECT_EQ(changes, 1);
    // Released outside: no click.
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(500, 12));
    EXPECT_EQ(box->State(), FXCheckBoxState::Checked);
    EXPECT_EQ(changes, 1);
}

// Checking starts the mark animation below 100 and the message loop must carry it to 100.
// Unchecking shows the final frame at once, and so does checking while the box is loading.
TEST(CheckBox, CheckMarkAnimatesUnlessLoading) {
    FormFixture f;
    FXCheckBox* box = MakeCheckBox(f.Form);
    box->SetChecked(true);
    EXPECT_LT(box->AnimationStatus(), 100);
    EXPECT_TRUE(PumpUntil([&] { return box->AnimationStatus() == 100; }, 5000));

    box->SetChecked(false);
    EXPECT_EQ(box->AnimationStatus(), 100);

    // Read from a stored form: shown checked at once.
    box->SetLoading(true);
    box->SetChecked(true);
    box->SetLoading(false);
    EXPECT_EQ(box->AnimationStatus(), 100);
}

// The glyph takes the theme accent, and hover shifts it by 25. Disabling greys both glyph and text
// to 0x808080.
TEST(CheckBox, GlyphColoursFollowTheAccentAndGreyWhenDisabled) {
    FormFixture f;
    FXCheckBox* box = MakeCheckBox(f.Form);
    const TColor accent = ThemeManager().SystemColor().Accent();
    EXPECT_EQ(box->IconAccentColors().None, accent);
    EXPECT_EQ(box->IconAccentColors().Hover, ColorShift(accent, 25));
    box->SetEnabled(false);
    EXPECT_EQ(box->IconAccentColors().None, 0x808080);
    EXPECT_EQ(box->DrawColors().ForeGround(), 0x808080);
}

// ScaleBy(3, 2) scales by 1.5. The test pins spacing 9 and image scale 2.25, and the icon font
// size rounded with nearbyint; the icon rectangle stays at the left edge.
TEST(CheckBox, ScalingGrowsItsMetrics) {
    FormFixture f;
    FXCheckBox* box = MakeCheckBox(f.Form);
    const int iconSize = box->IconFont().Size;
    box->ScaleBy(3, 2);
    EXPECT_EQ(box->TextSpacing(), 9);
    EXPECT_DOUBLE_EQ(box->ImageScale(), 2.25);
    EXPECT_EQ(box->IconFont().Size, static_cast<int>(std::nearbyint(iconSize * 1.5)));
    EXPECT_EQ(box->IconRect().Left, 0);
}

// A box with no area, checked, with its image on top, must still draw every animation frame until
// the status reaches 100.
TEST(CheckBox, ZeroSizeBoxDrawsWithoutFault) {
    FormFixture f;
    FXCheckBox* box = MakeCheckBox(f.Form);
    box->SetBounds(0, 0, 0, 0);
    box->SetChecked(true);
    box->SetLayout(FXDrawLayout::Top);
    box->Image().SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return box->AnimationStatus() == 100; }, 5000));
}
