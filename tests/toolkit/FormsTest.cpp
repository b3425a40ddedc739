/*
 * Drives real top-level forms on the GUI thread and checks their theming, title bar, size limits,
 * modal dialog behaviour, blur materials and full-screen switching against the toolkit's theme
 * manager. Each test forces a theme mode where it needs one, builds an FXForm and shows it. It
 * then reads back properties or screen pixels, using PumpUntil to process messages until painting
 * has caught up. TThemedChild sits among a form's children and records when and how the form's
 * theme update reached it. The theme manager is process-wide, so ThemeModeScope restores its mode
 * and dark flag and keeps one test's theme from leaking into the next.
 */
#include "toolkit/Lumo.BlurMaterial.h"
#include "toolkit/Lumo.Forms.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Application.h"
#include "ui/Timers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;
using uitest::PumpUntil;

namespace {

// Puts the theme mode back after a test that forces one.
class ThemeModeScope {
public:
    // Saves both the mode and the resolved dark flag before changing the mode, so the destructor
    // can put each back.
    explicit ThemeModeScope(FXDarkSetting mode)
        : FOld(ThemeManager().DarkThemeMode()), FOldDark(ThemeManager().DarkTheme()) {
        ThemeManager().SetDarkThemeMode(mode);
    }
    // Restores the mode first and the dark flag last, so the saved flag wins over whatever the
    // restored mode would set it to.
    ~ThemeModeScope() {
        ThemeManager().SetDarkThemeMode(FOld);
        ThemeManager().SetDarkTheme(FOldDark);
    }

private:
    FXDarkSetting FOld;
    bool FOldDark;
};

// A themed control standing in for the toolkit's: it records what the form's update told it.
class TThemedChild : public ui::TCustomControl, public IFXComponent {
public:
    using ui::TCustomControl::TCustomControl;
    // Called by the form when the theme changes. It counts the calls, notes whether the form had
    // window updates locked at that moment and keeps the UpdateChildren flag, so tests can check
    // the fan-out without drawing anything.
    void UpdateTheme(bool UpdateChildren) override {
        ++Updates;
        LockedDuringUpdate = Form && Form->WindowUpdateLocked();
        LastChildren = UpdateChildren;
    }
    // Stays null unless a test sets it; while it is null, LockedDuringUpdate is always recorded as
    // false.
    FXCustomForm* Form = nullptr;
    int Updates = 0;
    bool LockedDuringUpdate = false;
    bool LastChildren = false;
};

class FormsTest : public testing::Test {
protected:
    void SetUp() override { ui::InitializeGuiThread(); }
};

RECT WindowRect(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

} // namespace

// Pairs each forced mode with the background, hover and pressed colours expected on both the form
// and its title bar panel.
TEST_F(FormsTest, ThemeColoursReachTheFormAndItsTitleBar) {
    struct Case {
        FXDarkSetting Mode;
        TColor Background, Hover, Pressed;
    } cases[] = {{FXDarkSetting::ForceDark, 0x202020, 0x111111, 0x3E3E3E},
                 {FXDarkSetting::ForceLight, 0xF3F3F3, 0xFFFFFF, 0xD5D5D5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        // Declared inside the loop so that each case's mode is restored before the next case
        // forces its own.
        ThemeModeScope mode(c.Mode);
        FXForm form(nullptr);
        form.SetCaption(L"Themed");
        form.Show();
        ASSERT_NE(form.TitleBarControl(), nullptr);
        EXPECT_NE(dynamic_cast<FXTitleBarPanel*>(form.TitleBarControl()), nullptr);
        EXPECT_EQ(static_cast<TColor>(form.Color()), c.Background);
        const FXTitleBarColors& bar = form.TitleBarControl()->TitleBarColors();
        EXPECT_EQ(bar.Background, c.Background);
        EXPECT_EQ(bar.ButtonHoverBackground, c.Hover);
        EXPECT_EQ(bar.ButtonPressedBackground, c.Pressed);
        // What the screen shows inside the title bar and below it.
        ASSERT_TRUE(PumpUntil(
            [&] { return uitest::PixelAt(form.Handle(), 200, 40) == static_cast<COLORREF>(c.Background); }));
        // Once the pump has seen the colour below the bar, the title bar pixel is read a single
        // time without waiting again.
        EXPECT_EQ(uitest::PixelAt(form.Handle(), 200, 5), static_cast<COLORREF>(c.Background));
    }
}

TEST_F(FormsTest, TheTitleBarPanelPaintsItsOwnColoursAndADisabledGrey) {
    ThemeModeScope mode(FXDarkSetting::ForceLight);
    FXForm form(nullptr);
    form.SetCaption(L"Panel colours");
    form.Show();
    auto* panel = dynamic_cast<FXTitleBarPanel*>(form.TitleBarControl());
    ASSERT_NE(panel, nullptr);
    // middle is the panel's vertical centre; together with an x half a caption button width in
    // from the right edge, it lands on the close button's centre.
    const int width = panel->Width(), middle = panel->Height() / 2;
    // The crossing of the close button's X, away from the caption text.
    const auto closeMark = [&] {
        ::UpdateWindow(panel->Handle());
        // UpdateWindow flushes any pending paint of the panel before sampling, so each read
        // reflects the latest enabled state.
        return uitest::PixelAt(form.Handle(), width - TTitleBarPanel::CaptionButtonWidth / 2, middle);
    };
    const COLORREF enabled = closeMark();
    panel->SetEnabled(false);
    ASSERT_TRUE(PumpUntil([&] { return closeMark() != enabled; }));
    const COLORREF disabled = closeMark();
    // The disabled mark must be more than 40 lighter in green yet stay below 0xE0, which keeps it
    // visibly grey against the light background.
    EXPECT_GT(GetGValue(disabled), GetGValue(enabled) + 40);
    EXPECT_LT(GetGValue(disabled), 0xE0);
    panel->SetEnabled(true);
    constexpr TColor Custom = 0x3050A0;
    // The test sets index 1, enables the custom colours and calls UpdateTheme before looking for
    // that colour in the title bar pixel.
    panel->CustomColors().SetColor(1, Custom);
    panel->CustomColors().SetEnabled(true);
    panel->UpdateTheme(false);
    EXPECT_TRUE(
        PumpUntil([&] { return uitest::PixelAt(form.Handle(), 200, 5) == static_cast<COLORREF>(Custom); }));
}

// Switching the mode must raise OnThemeChange exactly once with dark set. It must also reach the
// child with UpdateChildren true while the form's window updates are locked, and release the lock
// afterwards.
TEST_F(FormsTest, ThemeSwitchFansOutWithPaintingLocked) {
    ThemeModeScope mode(FXDarkSetting::ForceLight);
    FXForm form(nullptr);
    // Created with the form as owner and never deleted by the test.
    auto* child = new TThemedChild(&form);
    child->Form = &form;
    child->SetParent(&form);
    form.Show();
    int themeChanges = 0;
    form.OnThemeChange = [&](ui::TComponent*, FXThemeType, bool dark, TColor) {
        ++themeChanges;
        EXPECT_TRUE(dark);
    };
    // Showing the form may already have updated the child, so the counter is reset to count only
    // the switch.
    child->Updates = 0;
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    EXPECT_EQ(themeChanges, 1);
    EXPECT_GE(child->Updates, 1);
    EXPECT_TRUE(child->LockedDuringUpdate);
    EXPECT_TRUE(child->LastChildren);
    EXPECT_FALSE(form.WindowUpdateLocked());
    EXPECT_EQ(static_cast<TColor>(form.Color()), 0x202020);
}

// A TTitleBarPanel the caller places on the form is used instead of a built one, and its 22-pixel
// height sets both the title bar height and the client area's top.
TEST_F(FormsTest, TitleBarPanelOfTheFormIsUsed) {
    FXForm form(nullptr);
    auto* own = new TTitleBarPanel(&form);
    own->SetHeight(22);
    own->SetParent(&form);
    form.Show();
    EXPECT_EQ(form.TitleBarControl(), own);
    EXPECT_EQ(form.GetTitlebarHeight(), 22);
    // Content aligns below the title bar.
    EXPECT_EQ(form.ClientRect().Top, 22);
}

// MinWidth and MinHeight default to 500 x 325. Even after bounds of 300 x 200 are asked for,
// WM_GETMINMAXINFO still reports that minimum.
TEST_F(FormsTest, FormWithoutConstraintsGetsTheDefaultMinimum) {
    FXForm form(nullptr);
    EXPECT_EQ(form.MinWidth, 500);
    EXPECT_EQ(form.MinHeight, 325);
    form.SetBounds(100, 100, 300, 200);
    form.Show();
    MINMAXINFO info{};
    ::SendMessageW(form.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 500);
    EXPECT_EQ(info.ptMinTrackSize.y, 325);
}

// ShowModal blocks, so the checks run from a 50 ms timer inside the modal loop. The timer works
// once, only after the dialog is visible, and ends the loop by setting ModalResult.
TEST_F(FormsTest, DialogCentresDimsAndDragsItsParent) {
    FXForm parent(nullptr);
    parent.SetBounds(100, 80, 700, 500);
    parent.Show();
    auto* dialog = new FXDialogForm(&parent);
    dialog->SetBounds(0, 0, 300, 200);
    ui::TModalResult result = -1;
    bool checked = false;
    ui::TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.OnTimer = [&] {
        if (checked || !dialog->Visible())
            return;
        checked = true;
        const RECT d = WindowRect(dialog->Handle());
        // Centred over the parent: left = 100 + (700 - 300) / 2 = 300 and top = 80 + (500 - 200) /
        // 2 = 230.
        EXPECT_EQ(d.left, 100 + (700 - 300) / 2);
        EXPECT_EQ(d.top, 80 + (500 - 200) / 2);
        EXPECT_TRUE(parent.SmokeEffect());
        EXPECT_TRUE(parent.SmokeVisible());
        // The dimmed parent cannot be resized.
        MINMAXINFO info{};
        ::SendMessageW(parent.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        // While dimmed, the parent reports its current size as both the maximum width (700) and
        // the minimum height (500).
        EXPECT_EQ(info.ptMaxTrackSize.x, 700);
        EXPECT_EQ(info.ptMinTrackSize.y, 500);
        // Dragging the dialog by (30, -20) takes the parent along.
        ::SetWindowPos(dialog->Handle(), nullptr, d.left + 30, d.top - 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        const RECT p = WindowRect(parent.Handle());
        // The parent moves by the dialog's delta: 100 + 30 = 130 and 80 - 20 = 60.
        EXPECT_EQ(p.left, 130);
        EXPECT_EQ(p.top, 60);
        dialog->ModalResult = ui::mrOk;
    };
    timer.SetEnabled(true);
    result = dialog->ShowModal();
    timer.SetEnabled(false);
    EXPECT_TRUE(checked);
    EXPECT_EQ(result, ui::mrOk);
    // The smoke effect is off as soon as ShowModal returns, but the overlay stays visible during
    // its fade, so the last check pumps for up to 3000 ms.
    EXPECT_FALSE(parent.SmokeEffect());
    // The overlay fades out and hides.
    EXPECT_TRUE(PumpUntil([&] { return !parent.SmokeVisible(); }, 3000));
}

// Two materials sit side by side, one wallpaper-based and one screenshot-based. The test checks
// the theme-colour fallback and limits how often screenshots are taken.
TEST_F(FormsTest, BlurMaterialFallsBackToTheThemeColourAndCapturesSparingly) {
    ThemeModeScope mode(FXDarkSetting::ForceLight);
    FXForm form(nullptr);
    form.SetBounds(120, 100, 600, 400);
    auto* wallpaper = new FXBlurMaterial(&form);
    wallpaper->SetBounds(20, 60, 150, 200);
    wallpaper->SetParent(&form);
    auto* screen = new FXBlurMaterial(&form);
    screen->SetVersion(FXBlurVersion::Screenshot);
    screen->SetBounds(200, 60, 150, 200);
    screen->SetParent(&form);
    form.Show();
    // No desktop window to copy here: the wallpaper material is the light theme's white.
    if (!FXBlurMaterial::HasImage(FXBlurVersion::WallpaperBlurred)) {
        EXPECT_TRUE(PumpUntil([&] { return uitest::PixelAt(wallpaper->Handle(), 75, 100) == 0xFFFFFF; }));
    }
    ASSERT_TRUE(FXBlurMaterial::HasImage(FXBlurVersion::Screenshot));
    // Asked to resync twice within a second, the screenshot material captures once at most.
    const int before = FXBlurMaterial::ScreenshotCount();
    screen->SyncroniseImage();
    screen->SyncroniseImage();
    EXPECT_LE(FXBlurMaterial::ScreenshotCount(), before + 1);
    // After RebuildImage, the count is taken again; a SyncroniseImage straight after it must take
    // no further screenshot.
    screen->RebuildImage();
    const int rebuilt = FXBlurMaterial::ScreenshotCount();
    screen->SyncroniseImage();
    EXPECT_EQ(FXBlurMaterial::ScreenshotCount(), rebuilt);
    // The picture under a wash of white (alpha 200) stays light.
    const COLORREF pixel = uitest::PixelAt(screen->Handle(), 75, 100);
    // A red channel of at least 150 is what the white wash leaves, whatever the screenshot under
    // it held.
    EXPECT_GE(GetRValue(pixel), 150);
}

// Full screen must match the monitor's left, right and bottom edges and hide the title bar.
// Leaving it must restore the earlier left, top and width and show the bar again.
TEST_F(FormsTest, FullScreenCoversTheMonitorAndComesBack) {
    FXForm form(nullptr);
    form.SetBounds(100, 90, 640, 420);
    form.Show();
    form.SetFullScreen(true);
    MONITORINFO info{};
    // GetMonitorInfoW requires cbSize to be filled in before the call.
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromWindow(form.Handle(), MONITOR_DEFAULTTONEAREST), &info);
    const RECT full = WindowRect(form.Handle());
    EXPECT_EQ(full.left, info.rcMonitor.left);
    EXPECT_EQ(full.right, info.rcMonitor.right);
    EXPECT_EQ(full.bottom, info.rcMonitor.bottom);
    EXPECT_FALSE(form.TitleBarControl()->Visible());
    form.SetFullScreen(false);
    const RECT back = WindowRect(form.Handle());
    EXPECT_EQ(back.left, 100);
    EXPECT_EQ(back.top, 90);
    EXPECT_EQ(back.right - back.left, 640);
    EXPECT_TRUE(form.TitleBarControl()->Visible());
}

// With AllowThemeChangeAnimation on, the whole fade is expected to run before SetDarkThemeMode
// returns. OnThemeChange then fires once, already at the final colour, while the child has been
// updated several times.
TEST_F(FormsTest, ThemeChangeFadesToTheNewColour) {
    ThemeModeScope mode(FXDarkSetting::ForceLight);
    FXForm form(nullptr);
    form.AllowThemeChangeAnimation = true;
    form.Show();
    std::vector<TColor> seen;
    auto* child = new TThemedChild(&form);
    child->SetParent(&form);
    form.OnThemeChange = [&](ui::TComponent*, FXThemeType type, bool, TColor) {
        EXPECT_EQ(type, FXThemeType::AppTheme);
        // Records the form's colour at the moment the event fires, which shows whether the fade
        // was complete by then.
        seen.push_back(static_cast<TColor>(form.Color()));
    };
    child->Updates = 0;
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    // The fade ran inside the update: the children were told at each of its steps.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 0x202020);
    // More than two updates means the child was told at intermediate fade steps, not only once at
    // the end.
    EXPECT_GT(child->Updates, 2);
    EXPECT_EQ(form.TitleBarControl()->TitleBarColors().Background, 0x202020);
}
