/*
 * These tests check FXButton drawing and behaviour on a FormFixture form, under a light or dark
 * theme set by ThemeScope. Colours are read at one interior point of the finished drawing buffer.
 * After a change of interaction state, WaitForFade lets the fade end before the pixel is read.
 * Other tests drive clicks, window messages, state text, scaling and margins, and check state,
 * events and geometry.
 */
#include "toolkit/Lumo.Button.h"
#include "tests/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

using namespace lumo;
using controlstest::FormFixture;
using controlstest::ThemeScope;
using uitest::PumpUntil;

namespace {

FXButton* MakeButton(ui::TForm& form, FXButtonKind kind = FXButtonKind::Normal) {
    // The button is owned by the form, which frees it, and parented to it so that it has a window
    // and draws.
    auto* button = new FXButton(&form);
    button->SetBounds(20, 20, 140, 35);
    button->SetButtonKind(kind);
    button->SetParent(&form);
    return button;
}

// A point inside the rounded shape, clear of its border, corners and caption.
TColor FillPixel(FXButton& button) {
    // The point (14, 6) lies on the face of a 140 by 35 button; the margin test below shifts it by
    // 12.
    return button.FinishedBuffer().Pixel(14, 6);
}

TColor Shown(FXButton& button, FXControlState state) {
    button.SetInteractionState(state);
    // A fade that does not finish fails the test, but a pixel is still returned.
    EXPECT_TRUE(controlstest::WaitForFade(button));
    return FillPixel(button);
}

} // namespace

TEST(Button, NormalButtonColoursInBothThemes) {
    struct Case {
        const char* Name;
        bool Dark;
        TColor None, Hover, Press;
    };
    const Case cases[] = {
        {"dark", true, 0x262626, 0x303030, 0x212121},
        {"light: white at rest clamps", false, 0xFFFFFF, 0xF5F5F5, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ThemeScope theme(c.Dark);
        FormFixture f;
        FXButton* button = MakeButton(f.Form);
        EXPECT_EQ(FillPixel(*button), c.None);
        EXPECT_EQ(Shown(*button, FXControlState::Hover), c.Hover);
        EXPECT_EQ(Shown(*button, FXControlState::Press), c.Press);
        // Going back to None must end the fade on the same colour as at rest.
        EXPECT_EQ(Shown(*button, FXControlState::None), c.None);
        if (c.Dark) {
            EXPECT_EQ(button->ButtonColors().Colors.ForegroundOf(FXControlState::Press), 0xAAAAAA);
        }
    }
}

TEST(Button, DisabledAccentButtonDrawsGrey) {
    ThemeScope theme(true);
    FormFixture f;
    FXButton* button = MakeButton(f.Form, FXButtonKind::Accent);
    EXPECT_EQ(FillPixel(*button), ThemeManager().SystemColor().Accent());
    button->SetEnabled(false);
    const TColor grey = FillPixel(*button);
    // A disabled accent button draws the grayscale of the accent colour, so its three channels are
    // equal.
    EXPECT_EQ(grey, ColorGrayscale(ThemeManager().SystemColor().Accent()));
    EXPECT_TRUE(RedOf(grey) == GreenOf(grey) && GreenOf(grey) == BlueOf(grey));
}

TEST(Button, ToggleFlipsCheckedAndItsColours) {
    ThemeScope theme(false);
    FormFixture f;
    FXButton* button = MakeButton(f.Form, FXButtonKind::Toggle);
    int checks = 0;
    button->OnCheck = [&] { ++checks; };
    EXPECT_EQ(FillPixel(*button), 0xFFFFFF);
    button->Click();
    EXPECT_TRUE(button->Checked());
    EXPECT_EQ(FillPixel(*button), ThemeManager().SystemColor().Accent());
    button->Click();
    EXPECT_FALSE(button->Checked());
    EXPECT_EQ(FillPixel(*button), 0xFFFFFF);
    EXPECT_EQ(checks, 2);

    // With AutomaticCheck off, Click no longer toggles Checked.
    button->AutomaticCheck = false;
    button->Click();
    EXPECT_FALSE(button->Checked());
}

TEST(Button, ModalResultCanBeVetoed) {
    FormFixture f;
    FXButton* button = MakeButton(f.Form);
    button->ModalResult = ui::mrOk;
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    // The veto stops only the modal result: OnClick still runs.
    button->OnBeforeModalResult = [](FXButton*, bool& sendModal) { sendModal = false; };
    button->Click();
    EXPECT_EQ(f.Form.ModalResult, ui::mrNone);
    EXPECT_EQ(clicks, 1);

    button->OnBeforeModalResult = nullptr;
    button->Click();
    EXPECT_EQ(f.Form.ModalResult, ui::mrOk);
    EXPECT_EQ(clicks, 2);
}

TEST(Button, CheckedTagOfAGroup) {
    FormFixture f;
    FXButton* a = MakeButton(f.Form, FXButtonKind::Toggle);
    FXButton* b = MakeButton(f.Form, FXButtonKind::Toggle);
    a->Tag = 1;
    b->Tag = 2;
    // With no toggle checked, GetCheckedTag returns the button's own tag; once b is checked, it
    // returns b's tag.
    EXPECT_EQ(a->GetCheckedTag(), 1); // none checked: its own
    b->SetChecked(true);
    EXPECT_EQ(a->GetCheckedTag(), 2);
}

TEST(Button, DropdownIndicatorBesideTheCaption) {
    FormFixture f;
    FXButton* button = MakeButton(f.Form, FXButtonKind::Dropdown);
    ui::TFont font = button->TextFont();
    font.Size = 21;
    button->SetTextFont(font);
    // At font size 21 the indicator is 30 wide and the caption ends 5 pixels before it.
    EXPECT_EQ(button->IndicatorRect().Width(), 30);
    EXPECT_EQ(button->CaptionRect().Right, button->IndicatorRect().Left - 5);
    int drops = 0;
    button->OnDropDown = [&] { ++drops; };
    button->Click(); // no menu: the event still fires
    EXPECT_EQ(drops, 1);
}

TEST(Button, StateTextShowsForItsDuration) {
    FormFixture f;
    FXButton* button = MakeButton(f.Form);
    button->SetText(L"Copy");
    button->SetStateText(L"Copied");
    button->SetStateDuration(300);
    button->AutoStateToggle = true;
    button->Click();
    EXPECT_TRUE(button->StateEnabled());
    // While the state is on, accessibility reports the state text as the name; after 300 ms the
    // caption returns.
    EXPECT_EQ(controlstest::ReadAccessible(button->Handle()).Name, L"Copied");
    EXPECT_TRUE(PumpUntil([&] { return !button->StateEnabled(); }, 5000));
    EXPECT_EQ(controlstest::ReadAccessible(button->Handle()).Name, L"Copy");

    // Without a duration a click toggles the state.
    button->SetStateDuration(0);
    button->Click();
    EXPECT_TRUE(button->StateEnabled());
    button->Click();
    EXPECT_FALSE(button->StateEnabled());
}

TEST(Button, RepeatsWhileHeld) {
    FormFixture f;
    FXButton* button = MakeButton(f.Form);
    button->RepeatWhenPressed = true;
    button->Animation = false;
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    const HWND window = button->Handle();
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // Holding the left button must keep producing clicks without any further message.
    EXPECT_TRUE(PumpUntil([&] { return clicks >= 3; }, 5000));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    const int held = clicks;
    // Released: the repeat has stopped (the release itself clicks once more).
    PumpUntil([] { return false; }, 200);
    // The release itself may add one click, but no more may follow.
    EXPECT_LE(clicks, held + 1);
}

TEST(Button, ScalingKeepsItsBorderThroughThemeChanges) {
    FormFixture f;
    FXButton* button = MakeButton(f.Form);
    button->SetMargin(3);
    // Scaling by 3/2 takes the width from 140 to 210 and the margin from 3 to 4.5, kept as 4. The
    // border width of 1.5 must survive UpdateTheme.
    button->ScaleBy(3, 2);
    EXPECT_DOUBLE_EQ(button->LineWidth(), 4.5);
    EXPECT_EQ(button->Margin(), 4); // Round(4.5) to even
    EXPECT_DOUBLE_EQ(button->ButtonColors().BorderWidth, 1.5);
    button->UpdateTheme(false);
    EXPECT_DOUBLE_EQ(button->ButtonColors().BorderWidth, 1.5);
    EXPECT_EQ(button->Width(), 210);
}

TEST(Button, ZeroSizeButtonsDrawWithoutFault) {
    FormFixture f;
    for (const FXButtonKind kind : {FXButtonKind::Normal, FXButtonKind::Dropdown, FXButtonKind::Link}) {
        FXButton* button = MakeButton(f.Form, kind);
        button->Image().SetEnabled(true);
        // Sizes of zero and three by two, with an image enabled, must still draw, and a hover fade
        // must still finish.
        button->SetBounds(0, 0, 0, 0);
        button->Redraw();
        button->SetBounds(0, 0, 3, 2);
        button->SetInteractionState(FXControlState::Hover);
        EXPECT_TRUE(controlstest::WaitForFade(*button));
    }
}

TEST(Button, InnerMarginsMoveTheFaceWithTheCaption) {
    ThemeScope theme(true);
    FormFixture f;
    FXButton* button = MakeButton(f.Form);
    button->SetBounds(20, 20, 160, 60);
    const TColor face = FillPixel(*button);
    // With 12 pixels of margin all round, (6, 30) lies in the margin and matches the background at
    // (80, 4). The original face point moves to (26, 18).
    button->InnerMarginsFill().SetAround(12);
    button->Redraw();
    // The margin is left to the background; the face starts inside it.
    EXPECT_NE(button->FinishedBuffer().Pixel(6, 30), face);
    EXPECT_EQ(button->FinishedBuffer().Pixel(6, 30), button->FinishedBuffer().Pixel(80, 4));
    EXPECT_EQ(button->FinishedBuffer().Pixel(26, 18), face);
}
