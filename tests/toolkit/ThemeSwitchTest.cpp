// A toolkit form on screen follows the Windows theme setting, unless a mode is forced.
#include "tests/toolkit/SavedRegistryValue.h"
#include "tests/ui/UiTestSupport.h"
#include "toolkit/Lumo.Forms.h"
#include "toolkit/Lumo.Layouts.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Timers.h"

#include <gtest/gtest.h>

using namespace lumo;
using uitest::PumpUntil;

namespace {

class ThemeSwitch : public testing::Test {
protected:
    void SetUp() override {
        ui::InitializeGuiThread();
        FLight.Set(1);
        ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto);
        ThemeManager().UpdateThemeInformation();
        Form.SetClientSize(300, 200);
        Panel->SetAlign(ui::TAlign::alClient);
        Panel->SetParent(&Form);
        Form.Show();
    }
    void TearDown() override { ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto); }

    // What the panel shows, read from its finished frame.
    TColor Shown() { return Panel->FinishedBuffer().Pixel(150, 100); }
    bool ShowsTheme(bool dark) {
        return ThemeManager().DarkTheme() == dark && Shown() == ThemeManager().SystemColor().BackGround();
    }

    toolkittest::SavedDword FLight{toolkittest::PersonalizeKey, L"AppsUseLightTheme"};
    FXForm Form{nullptr};
    FXLayout* Panel = new FXLayout(&Form);
};

} // namespace

TEST_F(ThemeSwitch, AShownFormIsRepaintedInTheOtherThemeWithinAFewPolls) {
    ASSERT_TRUE(PumpUntil([&] { return ShowsTheme(false); }, 3000));
    const TColor light = Shown();

    FLight.Set(0);
    ASSERT_TRUE(PumpUntil([&] { return ShowsTheme(true); }, 3000));
    EXPECT_NE(Shown(), light);

    FLight.Set(1);
    EXPECT_TRUE(PumpUntil([&] { return ShowsTheme(false); }, 3000));
    EXPECT_EQ(Shown(), light);
}

TEST_F(ThemeSwitch, AForcedModeIgnoresTheWindowsSetting) {
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    ASSERT_TRUE(PumpUntil([&] { return ShowsTheme(true); }, 3000));
    const TColor dark = Shown();
    FLight.Set(1);
    PumpUntil([] { return false; }, 500); // five polls
    EXPECT_TRUE(ThemeManager().DarkTheme());
    EXPECT_EQ(Shown(), dark);
}
