/*
 * Draws a gallery of buttons, check boxes, progress bars, text boxes and icons in their various
 * states, under a forced light theme and a forced dark theme, and saves each gallery as a
 * screenshot. Gallery puts every control on one client-aligned panel so that the image can be
 * taken of the panel alone. ShowAll forces the theme and sets the hover and press states directly.
 * It moves keyboard focus onto one button by Tab and waits for the fades to finish. Then it forces
 * a full repaint, saves the panel's image and checks a corner pixel against the theme's
 * background.
 */
#include "toolkit/Lumo.Button.h"
#include "toolkit/Lumo.CheckBox.h"
#include "toolkit/Lumo.IconView.h"
#include "toolkit/Lumo.Progress.h"
#include "toolkit/Lumo.TextBox.h"
#include "tests/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace lumo;
using controlstest::FormFixture;
using controlstest::ThemeScope;
using uitest::PumpUntil;

namespace {

// Every control of the area in its states, on one panel of the theme's background.
class Gallery {
public:
    // The panel fills the form's client area. With the 820×400 fixture, the pixel at 810,395 is
    // inside the panel and clear of every control.
    explicit Gallery(ui::TForm& form) : FForm(form) {
        FPanel = new FXContainerWindowsControl(&form);
        FPanel->SetParent(&form);
        FPanel->SetAlign(ui::TAlign::alClient);
    }
    FXContainerWindowsControl& Panel() { return *FPanel; }

    FXButton* Button(int x, int y, const wchar_t* text, FXButtonKind kind = FXButtonKind::Normal) {
        // The form is the owner, but Place puts the button's window on the panel.
        auto* button = Place(new FXButton(&FForm), x, y, 140, 35);
        button->SetText(text);
        button->SetButtonKind(kind);
        return button;
    }
    FXCheckBox* CheckBox(int x, int y, const wchar_t* text, FXCheckBoxState state) {
        auto* box = Place(new FXCheckBox(&FForm), x, y, 180, 30);
        box->SetText(text);
        box->SetState(state);
        return box;
    }
    FXProgress* Progress(int x, int y, int value, FXProgressKind kind = FXProgressKind::Normal) {
        auto* bar = Place(new FXProgress(&FForm), x, y, 140, 20);
        bar->Animations = false;
        bar->SetValue(value);
        bar->SetProgressKind(kind);
        return bar;
    }
    FXTextBox* Text(int x, int y, const wchar_t* text) {
        auto* label = Place(new FXTextBox(&FForm), x, y, 180, 30);
        label->SetText(text);
        return label;
    }
    FXIconView* Icon(int x, int y, const wchar_t* glyphs) {
        auto* icon = Place(new FXIconView(&FForm), x, y, 40, 40);
        icon->Image().SetSelectSegoe(glyphs);
        return icon;
    }

private:
    // Sets bounds relative to the panel and parents the control to it. Every factory method goes
    // through here.
    template <typename T> T* Place(T* control, int x, int y, int width, int height) {
        control->SetBounds(x, y, width, height);
        control->SetParent(FPanel);
        return control;
    }
    // Held by reference, so a Gallery must not outlive the form it was built on.
    ui::TForm& FForm;
    FXContainerWindowsControl* FPanel;
};

// ThemeScope puts the theme back to Auto when ShowAll returns, including the early return of a
// failed ASSERT.
void ShowAll(bool dark) {
    ThemeScope theme(dark);
    FormFixture f(820, 400);
    Gallery g(f.Form);
    FXButton* focused = g.Button(20, 20, L"Next");
    FXButton* hover = g.Button(180, 20, L"Hover");
    FXButton* pressed = g.Button(340, 20, L"Pressed");
    g.Button(500, 20, L"Disabled")->SetEnabled(false);
    FXButton* terminate = g.Button(20, 70, L"Terminate All");
    terminate->Image().SetSelectSegoe(L"\uEA39");
    // The glyph is shown only once the image is enabled.
    terminate->Image().SetEnabled(true);
    g.Button(180, 70, L"Accent", FXButtonKind::Accent);
    FXButton* accentHover = g.Button(340, 70, L"Accent hover", FXButtonKind::Accent);
    g.Button(500, 70, L"Accent off", FXButtonKind::Accent)->SetEnabled(false);
    g.Button(20, 120, L"Toggle on", FXButtonKind::Toggle)->SetChecked(true);
    g.Button(180, 120, L"Options", FXButtonKind::Dropdown);
    g.Button(340, 120, L"Open link", FXButtonKind::Link);
    g.Button(500, 120, L"Flat", FXButtonKind::Flat);
    g.Button(660, 20, L"Outline")->SetDetail(FXDetailType::Outline);
    g.Button(660, 70, L"Underline")->SetDetail(FXDetailType::Underline);

    g.CheckBox(20, 170, L"Unchecked", FXCheckBoxState::Unchecked);
    g.CheckBox(200, 170, L"Checked", FXCheckBoxState::Checked);
    g.CheckBox(380, 170, L"Grayed", FXCheckBoxState::Grayed);
    // This box is checked and disabled, so it shows the disabled look of a checked box.
    g.CheckBox(560, 170, L"Disabled", FXCheckBoxState::Checked)->SetEnabled(false);

    g.Progress(20, 220, 0);
    g.Progress(180, 220, 50);
    g.Progress(340, 220, 100);
    // An Intermediate bar with value 0 shows a running segment rather than a fill.
    g.Progress(500, 220, 0, FXProgressKind::Intermediate);
    g.Progress(20, 250, 60, FXProgressKind::Paused);
    g.Progress(180, 250, 60, FXProgressKind::Error);
    FXProgress* disabledBar = g.Progress(340, 250, 60);
    disabledBar->SetEnabled(false);

    FXTextBox* title = g.Text(20, 285, L"Uninstall Melodeck");
    // The font is copied, changed and set back. Only the name changes; size and style come from
    // the control's font.
    ui::TFont font = title->TextFont();
    font.Name = L"Segoe UI Semibold";
    title->SetTextFont(font);
    FXTextBox* wrapped = g.Text(20, 320, L"");
    // Auto size is turned off before the fixed 360×60 bounds are set, so the bounds hold and word
    // wrap breaks the sentence over lines from the top.
    wrapped->SetAutoSize(false);
    wrapped->SetBounds(20, 320, 360, 60);
    wrapped->SetWordWrap(true);
    wrapped->SetLayoutVertical(types::FXLayout::Beginning);
    wrapped->SetText(L"This removes the program and its shortcuts. Your data can be kept.");
    g.Text(400, 285, L"| Prepare")->SetUseAccentAsForeground(true);
    g.Icon(400, 320, L"\uE107");
    g.Icon(450, 320, L"\uF259");
    g.Icon(500, 320, L"\uEA39");
    g.Icon(550, 320, L"\uEA3A\uE73E")->SetUseAccentAsForeground(true);

    // Interaction states are set directly, so no real mouse pointer is needed.
    hover->SetInteractionState(FXControlState::Hover);
    accentHover->SetInteractionState(FXControlState::Hover);
    // Press is set after Hover, the order a real pointer takes.
    pressed->SetInteractionState(FXControlState::Hover);
    pressed->SetInteractionState(FXControlState::Press);
    ::SetFocus(f.Form.Handle());
    controlstest::PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), focused->Handle());
    // Waits up to 3000 ms for the hover and press fades to reach their final frames.
    PumpUntil([&] { return !hover->AnimationRunning() && !pressed->AnimationRunning(); }, 3000);
    // Let the running segment move a little into the bar.
    PumpUntil([] { return false; }, 300);
    // The panel is redrawn first, then RedrawWindow paints the form and all of its children at
    // once.
    g.Panel().Redraw();
    ::RedrawWindow(f.Form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // A short pump lets the paints finish before the image is taken.
    PumpUntil([] { return false; }, 100);

    const std::wstring path =
        uitest::ScreenshotPath(dark ? L"toolkit-controls-dark.png" : L"toolkit-controls-light.png");
    // If saving fails, the test stops here and skips the pixel check.
    ASSERT_TRUE(ui::SaveWindowImage(g.Panel().Handle(), path));
    // The panel's background is the theme's (a corner clear of every control).
    EXPECT_EQ(uitest::PixelAt(g.Panel().Handle(), 810, 395),
              static_cast<COLORREF>(ThemeManager().SystemColor().BackGround()));
}

} // namespace

// Both tests go through ShowAll and differ only in the forced theme and the file name.
TEST(ControlsScreenshot, LightTheme) {
    ShowAll(false);
}

TEST(ControlsScreenshot, DarkTheme) {
    ShowAll(true);
}
