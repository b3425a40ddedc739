#include "TestForm.h"

#include "tests/common/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Timers.h"

#include <gtest/gtest.h>

using namespace lumo;
using toolkittest::TToolkitTestForm;

namespace {

// Forces a theme for one test and gives the Windows setting back afterwards.
class ForcedTheme {
public:
    explicit ForcedTheme(FXDarkSetting mode) { ThemeManager().SetDarkThemeMode(mode); }
    ~ForcedTheme() { ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto); }
};

bool Near(TColor a, TColor b, int tolerance) {
    return std::abs(RedOf(a) - RedOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

// What GDI+ gives for colour laid over background with alpha (0..255).
TColor Over(TColor background, TColor colour, int alpha) {
    const auto mix = [&](int b, int c) { return b + (c - b) * alpha / 255; };
    return ColorFromRGB(mix(RedOf(background), RedOf(colour)), mix(GreenOf(background), GreenOf(colour)),
                        mix(BlueOf(background), BlueOf(colour)));
}

// Pixels of the control's finished frame that differ clearly from its background.
int DrawnPixels(FXWindowsControl& control, TColor background) {
    int drawn = 0;
    for (int y = 0; y < control.Height(); ++y)
        for (int x = 0; x < control.Width(); ++x)
            if (!Near(control.FinishedBuffer().Pixel(x, y), background, 40))
                ++drawn;
    return drawn;
}

// The lowest row of the frame with a pixel that differs clearly from the background.
int LowestDrawnRow(FXWindowsControl& control, TColor background) {
    for (int y = control.Height() - 1; y >= 0; --y)
        for (int x = 0; x < control.Width(); ++x)
            if (!Near(control.FinishedBuffer().Pixel(x, y), background, 60))
                return y;
    return -1;
}

struct ThemeCase {
    FXDarkSetting Mode;
    const wchar_t* Picture;
    TColor Background, Interior;
};

class TestFormTest : public testing::TestWithParam<ThemeCase> {
protected:
    void SetUp() override { ui::InitializeGuiThread(); }
    testsupport::ScratchFolder FFolder;
};

} // namespace

TEST_P(TestFormTest, RendersInTheTheme) {
    const ThemeCase& theme = GetParam();
    ForcedTheme forced(theme.Mode);
    TToolkitTestForm f(FFolder.Path());
    HWND root = f.Root->Handle();
    const TColor accent = ThemeManager().SystemColor().Accent();
    const TColor foreground = ThemeManager().SystemColor().ForeGround();

    // The background and the card, as the screen shows them.
    ASSERT_TRUE(uitest::PumpUntil([&] { return Near(uitest::PixelAt(root, 362, 300), theme.Background, 2); }))
        << std::hex << uitest::PixelAt(root, 362, 300);
    EXPECT_TRUE(Near(uitest::PixelAt(root, 336, 60), theme.Interior, 2));

    // The transparent control shows the card under one part and the background under another.
    const TColor overCard = f.Overlay->FinishedBuffer().Pixel(14, 10);
    const TColor overBackground = f.Overlay->FinishedBuffer().Pixel(134, 50);
    EXPECT_TRUE(Near(overCard, Over(theme.Interior, accent, 70), 4)) << std::hex << overCard;
    EXPECT_TRUE(Near(overBackground, Over(theme.Background, accent, 70), 4)) << std::hex << overBackground;

    // Every icon glyph draws a picture, neither nothing nor a filled block.
    for (FXWindowsControl* icon : f.Icons) {
        const int drawn = DrawnPixels(*icon, theme.Interior);
        EXPECT_GT(drawn, 36 * 36 / 12);
        EXPECT_LT(drawn, 36 * 36 * 2 / 3);
    }

    // The long text wraps down the box; one line would stay near the top.
    EXPECT_GT(LowestDrawnRow(*f.Wrapped, theme.Background), 90);
    EXPECT_GT(DrawnPixels(*f.Wrapped, theme.Background), 300);
    EXPECT_TRUE(Near(foreground, theme.Mode == FXDarkSetting::ForceDark ? 0xFFFFFF : 0x1A1B1B, 1));

    // Each draw mode shows the scene's sky (blue at its top).
    for (CImage* image : f.Pictures) {
        int sky = 0;
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x) {
                const TColor c = image->FinishedBuffer().Pixel(x, y);
                if (BlueOf(c) > 150 && RedOf(c) < 120)
                    ++sky;
            }
        EXPECT_GT(sky, 30) << static_cast<int>(image->DrawMode());
    }

    ASSERT_TRUE(ui::SaveWindowImage(f.Form.Handle(), uitest::ScreenshotPath(theme.Picture)));
}

INSTANTIATE_TEST_SUITE_P(
    Themes, TestFormTest,
    testing::Values(ThemeCase{FXDarkSetting::ForceLight, L"toolkit-light.png", 0xF3F3F3, 0xFBFBFB},
                    ThemeCase{FXDarkSetting::ForceDark, L"toolkit-dark.png", 0x202020, 0x2B2B2B}),
    [](const testing::TestParamInfo<ThemeCase>& info) {
        return info.param.Mode == FXDarkSetting::ForceDark ? "Dark" : "Light";
    });
