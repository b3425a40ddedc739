/*
 * Tests the colour arithmetic helpers and the theme rules that turn raw settings into values.
 * Shift, blend, grey and contrast work on RGB channels after a system colour has been resolved
 * through a resolver that can be installed. The remaining tests cover the dark-theme and accent
 * settings, wheel-scroll lines and distances, theme modes and the timing of measured updates.
 * SystemColors installs the fake resolver for the scope of one test and removes it in its
 * destructor, so other tests run without a resolver.
 */
#include "toolkit/Lumo.Colors.h"
#include "toolkit/ThemeRules.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// A system colour whose low byte is 8 resolves to (10, 20, 30); any other system colour resolves
// to 0x7F7F7F.
TColor FakeSystemColor(TColor systemColor) noexcept {
    return (systemColor & 0xFF) == 8 ? ColorFromRGB(10, 20, 30) : 0x7F7F7F;
}

// Installs a resolver for one test and takes it away again.
struct SystemColors {
    SystemColors() { SetSystemColorResolver(FakeSystemColor); }
    // Passing nullptr restores the state without a resolver, in which a system colour behaves as
    // black.
    ~SystemColors() { SetSystemColorResolver(nullptr); }
};

} // namespace

TEST(Colors, ShiftClampsEachChannel) {
    struct Case {
        TColor Color;
        int Amount;
        TColor Expected;
    } cases[] = {
        {ColorFromRGB(250, 10, 128), 25, ColorFromRGB(255, 35, 153)},
        {ColorFromRGB(250, 10, 128), -25, ColorFromRGB(225, 0, 103)},
        {0xD77800, 50, 0xFFAA32},
        {0x000000, -1, 0x000000},
        {0xFFFFFF, 1000000, 0xFFFFFF},
        {0x808080, -1000000, 0x000000},
        {0x123456, 0, 0x123456},
    };
    // Each channel is shifted and clamped to 0..255: 0xD77800 by 50 gives 0xD7 + 0x32 = 0x109,
    // clamped to 0xFF, then 0x78 + 0x32 = 0xAA and 0x00 + 0x32 = 0x32, so 0xFFAA32.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Color << " by " << std::dec << c.Amount);
        EXPECT_EQ(ColorShift(c.Color, c.Amount), c.Expected);
    }
}

TEST(Colors, BlendTruncatesTowardsTheFirstColour) {
    struct Case {
        TColor A, B;
        int Alpha;
        TColor Expected;
    } cases[] = {
        {0x000000, 0xFFFFFF, 100, 0x646464},
        {0x000000, 0xFFFFFF, 0, 0x000000},
        {0x123456, 0xABCDEF, 0, 0x123456},
        {0x123456, 0xABCDEF, 255, 0xABCDEF},
        // 200 + trunc(1 * -100 / 255) = 200 - 0, not 199: truncation, not floor
        {ColorFromRGB(200, 0, 0), ColorFromRGB(100, 0, 0), 1, ColorFromRGB(200, 0, 0)},
        {ColorFromRGB(200, 0, 0), ColorFromRGB(100, 0, 0), 128, ColorFromRGB(150, 0, 0)},
    };
    // Each channel becomes A + trunc(alpha * (B - A) / 255): alpha 128 from 200 to 100 gives 200 +
    // trunc(-50.2) = 150, and alpha 100 from 0 to 255 gives 100 = 0x64.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.A << "/" << c.B << std::dec << " alpha " << c.Alpha);
        EXPECT_EQ(ColorBlend(c.A, c.B, static_cast<std::uint8_t>(c.Alpha)), c.Expected);
    }
}

TEST(Colors, LuminanceGreyAndContrast) {
    // Luminance is the integer mean of the three channels, (10 + 20 + 31) / 3 = 20, and the grey
    // puts that 20 (0x14) into every channel.
    EXPECT_EQ(ColorLuminance(ColorFromRGB(10, 20, 31)), 20);
    EXPECT_EQ(ColorGrayscale(ColorFromRGB(10, 20, 31)), 0x141414);
    // The contrast background is one of the two default theme backgrounds, chosen by luminance.
    EXPECT_EQ(ContrastBackground(ColorFromRGB(150, 150, 150)), 0xF3F3F3); // at most 150: light
    EXPECT_EQ(ContrastBackground(ColorFromRGB(151, 151, 151)), 0x202020);
    EXPECT_EQ(ContrastBackground(0x000000), 0xF3F3F3);
}

TEST(Colors, SystemColoursAreResolvedBeforeArithmetic) {
    constexpr TColor windowText = static_cast<TColor>(0xFF000008);
    // Without a resolver a system colour is black, never its bit pattern.
    EXPECT_EQ(ColorShift(windowText, 10), 0x0A0A0A);
    SystemColors resolver;
    EXPECT_EQ(ColorToRGB(windowText), ColorFromRGB(10, 20, 30));
    // The shift applies to the resolved (10, 20, 30), giving (20, 30, 40).
    EXPECT_EQ(ColorShift(windowText, 10), ColorFromRGB(20, 30, 40));
    EXPECT_EQ(ColorBlend(windowText, 0x000000, 0), ColorFromRGB(10, 20, 30));
    // The grey of the resolved colour is the mean 20 in every channel, not a grey of the stored
    // bytes.
    EXPECT_EQ(ColorGrayscale(windowText), 0x141414);
    // The luminance reads the stored bytes as they are.
    EXPECT_EQ(ColorLuminance(windowText), (8 + 0 + 0) / 3);
}

TEST(ThemeRules, DarkThemeSetting) {
    // Only the values 1 and a missing setting give the light theme; 0 and 2 both give dark.
    EXPECT_FALSE(DarkThemeFromSetting(std::nullopt));
    EXPECT_FALSE(DarkThemeFromSetting(1u));
    EXPECT_TRUE(DarkThemeFromSetting(0u));
    EXPECT_TRUE(DarkThemeFromSetting(2u));
}

TEST(ThemeRules, AccentFromDwm) {
    struct Case {
        std::optional<std::uint32_t> Value;
        bool Lighten;
        TColor Expected;
    } cases[] = {
        {0xFFD77800u, true, ColorFromRGB(50, 170, 255)},
        {0xFFD77800u, false, 0xD77800},
        {0x00D77800u, false, 0xD77800}, // no opaque alpha byte: used unchanged
        // A partly transparent accent is still a colour, not a system-colour constant.
        {0x80D77800u, false, 0xD77800},
        {0x80D77800u, true, ColorFromRGB(50, 170, 255)},
        {0xFF000000u, false, 0},
        {std::nullopt, false, 0xD77800},
        {std::nullopt, true, ColorFromRGB(50, 170, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Value.value_or(0) << " lighten " << c.Lighten);
        // The alpha byte never makes the value a system colour. A missing value falls back to
        // 0xD77800, and Lighten turns that accent into (50, 170, 255).
        EXPECT_EQ(AccentFromSetting(c.Value, c.Lighten), c.Expected);
    }
}

TEST(ThemeRules, WheelScrolling) {
    // Missing, empty, non-numeric or out-of-range text all give the default of 3 lines; -1 parses
    // as it stands.
    EXPECT_EQ(WheelScrollLinesFromText(std::nullopt), 3);
    EXPECT_EQ(WheelScrollLinesFromText(L""), 3);
    EXPECT_EQ(WheelScrollLinesFromText(L"abc"), 3);
    EXPECT_EQ(WheelScrollLinesFromText(L"7"), 7);
    EXPECT_EQ(WheelScrollLinesFromText(L"-1"), -1);
    EXPECT_EQ(WheelScrollLinesFromText(L"99999999999"), 3);
    // The distance has the opposite sign to the wheel delta, zero delta gives zero, and -1 lines
    // scrolls by the whole third argument, 400.
    EXPECT_EQ(WheelScrollDistance(120, 3, 400), -75);
    EXPECT_EQ(WheelScrollDistance(-240, 3, 400), 75);
    EXPECT_EQ(WheelScrollDistance(120, -1, 400), -400);
    EXPECT_EQ(WheelScrollDistance(0, 3, 400), 0);
}

TEST(ThemeRules, ModesAndMeasuredUpdates) {
    EXPECT_TRUE(WantedDarkTheme(FXDarkSetting::ForceDark, false));
    EXPECT_FALSE(WantedDarkTheme(FXDarkSetting::ForceLight, true));
    EXPECT_TRUE(WantedDarkTheme(FXDarkSetting::Auto, true)); // Auto keeps what is in force until the poll
    // An update is due once the two times are at least 1000 apart: 999 is not enough and 1000 is.
    EXPECT_FALSE(MeasuredUpdateDue(5000, 5999));
    EXPECT_TRUE(MeasuredUpdateDue(5000, 6000));
    EXPECT_EQ(GetThemePrimaryColor(true), 0x000000);
    EXPECT_EQ(GetThemePrimaryColor(false), 0xFFFFFF);
}
